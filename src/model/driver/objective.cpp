// The objective of an optimisation run and the file "objfun.tmp".
#include "model/driver/objective.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "io/channels.h"
#include "io/platform.h"
#include "io/program_end.h"
#include "model/state.h"

namespace brimot {
namespace {

constexpr int kObjectiveUnit = 7;
constexpr float kLeftOut = -99.0f;        // a further term counts a statistic above this
constexpr float kNotFinite = -9999.999f;  // a listed statistic that is not a number
// This is the lowest finite float; numeric_limits::min() would be the smallest positive one.
constexpr float kEmptyMax = -std::numeric_limits<float>::max();

// The largest entry; an array without entries gives the most negative float.
float largest(const Array<float>& a) {
  float best = kEmptyMax;
  // A NaN entry is passed over: std::max keeps its first argument when the comparison is false.
  for (int32_t i = 1; i <= a.size(); ++i) best = std::max(best, a(i));
  return best;
}

int32_t truncated_max(std::initializer_list<const Array<float>*> arrays) {
  float best = kEmptyMax;
  for (const Array<float>* a : arrays) best = std::max(best, largest(*a));
  // The largest value is found in float and truncated once; if the arrays hold no entries, the
  // result is the most negative 32-bit value.
  return truncated(best);
}

struct Sums {
  float value = 0.0f;   // sum of S x W over the counted entries, in site order
  float weight = 0.0f;  // sum of W over the same entries
};

// One term of the objective over the sites of one kind: the statistic of site k is S at its
// observation column, its weight W(k); a site without a column, or without a weight, adds
// nothing, and neither does an entry whose test fails.
template <class Counts>
Sums term(const Array<float>& S, const Array<float>& W, const Array<int32_t>& column,
          Counts counts) {
  Sums s;
  for (int32_t k = 1; k <= column.size(); ++k) {
    const int32_t N = column(k);
    // The statistic is looked up by observation column and the weight by site position: if site 2
    // has column 5, S(5) goes with W(2). The bounds of N are tested before counts(N), which itself
    // indexes with N.
    if (N < 1 || N > S.size() || k > W.size() || !counts(N)) continue;
    s.value += S(N) * W(k);
    s.weight += W(k);
  }
  return s;
}

Sums base_term(const Array<float>& S, const Array<float>& W, const Array<int32_t>& column,
               const Array<int32_t>& NOBS) {
  // A base term goes by the number of observations, not by the statistic's value, so a NaN at an
  // observed site does reach the sums.
  return term(S, W, column, [&NOBS](int32_t N) { return N <= NOBS.size() && NOBS(N) > 0; });
}

Sums further_term(const Array<float>& S, const Array<float>& W, const Array<int32_t>& column) {
  // The test is strict, so exactly -99 is left out, and so is a NaN, for which the comparison is
  // false. Positive infinity passes and is caught later by finite().
  return term(S, W, column, [&S](int32_t N) { return S(N) > kLeftOut; });
}

// Checking the two totals is enough, because an infinity or NaN that is added in cannot turn
// finite again.
bool finite(const Sums& s) { return std::isfinite(s.value) && std::isfinite(s.weight); }

}  // namespace

int32_t truncated(float x) {
  constexpr float kLow = -2147483648.0f;  // -2^31
  constexpr float kHigh = 2147483648.0f;  // 2^31
  // The negated form also sends a NaN to the fallback, and it must come before the cast, which is
  // undefined outside the range. The upper bound is exclusive because 2^31 itself does not fit an
  // int32_t.
  if (!(x >= kLow && x < kHigh)) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(x);
}

Objective objective_value(const Model& m) {
  const DECLAR& d = m.d;
  const TRANS& t = m.t;
  Objective r;

  // The best daily efficiency, as the statistics of each kind leave it.
  r.MAXEFF = d.NOF < 1 ? -99 : truncated_max({&t.EFFICF});
  const struct {
    int32_t sites;
    const Array<float>& EFFIC;
  } kinds[] = {{d.NOS, t.EFFICS},   {d.NOD, t.EFFICD},   {d.NOPT, t.EFFICPT}, {d.NOPS, t.EFFICPS},
               {d.NONT, t.EFFICNT}, {d.NONO, t.EFFICNO}, {d.NONH, t.EFFICNH}};
  for (const auto& k : kinds) {
    // Kinds without sites are skipped, so whatever their arrays hold cannot raise the maximum.
    if (k.sites > 0) r.MAXEFF = std::max(r.MAXEFF, truncated_max({&k.EFFIC}));
  }
  if (d.RECSTAT) {
    r.MAXRECF =
        truncated_max({&t.EFFIRECMF, &t.EFFIRECVF, &t.EFFIRECKF, &t.EFFIRECWTF, &t.EFFIRECMDF});
    r.MAXRECX = truncated_max({&t.EFFIXF, &t.EFFIXS});
    r.MAXCONC = truncated_max({&t.EFFICSC, &t.EFFICWTSC, &t.EFFICNSC});
    r.MAXMAF = truncated_max({&t.EFFIMONTHF, &t.EFFIANNUF});
    r.MAXMAS = truncated_max({&t.EFFIMONTHS, &t.EFFIANNUS});
  }

  const bool REC = d.RECSTAT, OBJ = d.OBJSTAT, SPEC = d.SPECSTAT;
  const Sums base[] = {
      base_term(t.EFFICF, d.IWGTF, d.IFSUB, t.NOBSF),
      base_term(t.EFFICS, d.IWGTS, d.ISSUB, t.NOBSS),
      base_term(t.EFFICD, d.IWGTD, d.IDSUB, t.NOBSD),
      base_term(t.EFFICPS, d.IWGTPS, d.IPSSUB, t.NOBSPS),
      base_term(t.EFFICPT, d.IWGTPT, d.IPTSUB, t.NOBSPT),
      base_term(t.EFFICNO, d.IWGTNO, d.INOSUB, t.NOBSNO),
      base_term(t.EFFICNH, d.IWGTNH, d.INHSUB, t.NOBSNH),
      base_term(t.EFFICNT, d.IWGTNT, d.INTSUB, t.NOBSNT),
  };
  struct Further {
    bool selected;
    const Array<float>& S;
    const Array<float>& W;
    const Array<int32_t>& column;
  };
  // Each row pairs a statistic with its weights and site columns under the switch that selects it.
  // A weight array can serve several rows, so changing one such as IWGT5 shifts more than one
  // term.
  const Further further[] = {
      {REC, t.EFFIRECMF, d.IWGT1, d.IFSUB},
      {REC, t.EFFIRECMDF, d.IWGT2, d.IFSUB},
      {REC, t.EFFIRECVF, d.IWGT3, d.IFSUB},
      {REC, t.EFFIRECKF, d.IWGT4, d.IFSUB},
      {REC, t.EFFIRECWTF, d.IWGT5, d.IFSUB},
      {REC, t.EFFIRECNF, d.IWGT6, d.IFSUB},
      {REC, t.EFFIXF, d.IWGT5, d.IFSUB},
      {REC, t.EFFIXS, d.IWGT6, d.ISSUB},
      {OBJ, t.EFFIMONTHF, d.IWGT7, d.IFSUB},
      {OBJ, t.EFFIANNUF, d.IWGT8, d.IFSUB},
      {OBJ, t.EFFIMONTHS, d.IWGT7, d.ISSUB},
      {OBJ, t.EFFIANNUS, d.IWGT8, d.ISSUB},
      {SPEC, t.EFFICSC, d.IWGTS, d.ISSUB},
      {SPEC, t.EFFICNSC, d.IWGT6, d.ISSUB},
      {SPEC, t.EFFICWTSC, d.IWGT5, d.ISSUB},
      {SPEC && OBJ, t.EFFICMOSC, d.IWGT7, d.ISSUB},
      {SPEC && OBJ, t.EFFICANSC, d.IWGT8, d.ISSUB},
  };

  // Every efficiency of the failure test at -100 or below: the fit failed.
  const int32_t best = std::max({r.MAXEFF, r.MAXRECF, r.MAXRECX, r.MAXCONC, r.MAXMAF, r.MAXMAS});
  // The eight base terms count whether or not they have sites, and the total is set before the
  // first return so that a failed result carries it too.
  r.terms = 8;
  for (const Further& f : further) r.terms += f.selected ? 1 : 0;
  // The maxima are whole numbers by now: -99.6 has become -99 and goes on, while -100 stops here
  // with the failure value that r started with.
  if (static_cast<float>(best) < kLeftOut) return r;

  bool finite_terms = true;
  float value = 0.0f, weight = 0.0f;
  for (const Sums& s : base) {
    finite_terms = finite_terms && finite(s);
    value += s.value;
    weight += s.weight;
  }
  // The base terms are added up in float and only then widened, while the further terms are added
  // in double. Changing either precision can alter the last digits of the objective.
  double numerator = value;
  for (const Further& f : further) {
    if (!f.selected) continue;
    const Sums s = further_term(f.S, f.W, f.column);
    finite_terms = finite_terms && finite(s);
    numerator += static_cast<double>(s.value);
    weight += s.weight;
  }
  const double denominator = weight;
  // Zero total weight would mean a division by zero; r still holds the failure value here.
  if (!finite_terms || denominator == 0.0 || !std::isfinite(denominator)) return r;
  // Efficiencies 0.8 with weight 2 and 0.5 with weight 1 give 2.1 / 3 = 0.7.
  const double OBJFUN = numerator / denominator;
  if (!std::isfinite(OBJFUN)) return r;
  r.OBJFUN = OBJFUN;
  r.failed = false;
  return r;
}

std::string objective_text(const Model& m, double OBJFUN) {
  const DECLAR& d = m.d;
  const TRANS& t = m.t;
  std::vector<const Array<float>*> arrays = {&t.EFFICF,  &t.EFFICS,  &t.EFFICD,  &t.EFFICPS,
                                             &t.EFFICPT, &t.EFFICNO, &t.EFFICNH, &t.EFFICNT};
  // Any one of the three switches adds the same further arrays, so the file has two layouts. The
  // values carry no labels, and a reader must rely on their order.
  if (d.RECSTAT || d.OBJSTAT || d.SPECSTAT) {
    arrays.insert(arrays.end(),
                  {&t.EFFIRECMF, &t.EFFIRECMDF, &t.EFFIRECVF, &t.EFFIRECKF, &t.EFFIRECWTF,
                   &t.EFFIRECNF, &t.EFFIXF, &t.EFFICS, &t.EFFICNSC, &t.EFFICWTSC, &t.EFFICSC,
                   &t.EFFIMONTHF, &t.EFFIANNUF, &t.EFFIMONTHS, &t.EFFIANNUS});
  }
  std::vector<io::Out> values;
  // The count starts at 1 for the objective, which comes before the statistics.
  std::size_t n = 1;
  for (const Array<float>* a : arrays) n += static_cast<std::size_t>(a->size());
  values.reserve(n);
  values.emplace_back(OBJFUN);
  for (const Array<float>* a : arrays) {
    for (int32_t i = 1; i <= a->size(); ++i) {
      const float v = (*a)(i);
      // The replacement keeps an entry's place in the list, so the values after it do not shift.
      values.emplace_back(std::isfinite(v) ? v : kNotFinite);
    }
  }
  std::string text;
  io::list_to(text, values);
  return text;
}

void replace_objective_file(Model& m, std::string_view path, std::string_view text) {
  const std::string target(path);
  // The process number keeps runs that share a directory from writing to the same temporary file.
  // Staying beside the target lets a plain rename put it in place.
  const std::string temp = target + "." + std::to_string(::getpid()) + ".new";
  const auto fail = [&](const std::string& why) {
    // The temporary file is deleted first because the report on the next line ends the run.
    io::platform::remove_file(temp);
    m.ch.console().fail("I/O error on channel " + std::to_string(kObjectiveUnit) + ", file " +
                        target + ": " + why);
  };
  if (m.ch.try_open(kObjectiveUnit, temp, io::OpenStatus::Replace) != io::IoStat::Ok) {
    fail(m.ch.open_error());
  }
  io::TextFile& f = m.ch.text(kObjectiveUnit);
  f.write(text);
  // Flushing brings out errors from buffered data before good() is asked.
  f.flush();
  if (!f.good()) {
    // The reason is copied before the channel that owns f is closed.
    const std::string why = f.error();
    m.ch.close(kObjectiveUnit, true);
    fail(why);
  }
  try {
    m.ch.close(kObjectiveUnit);
  } catch (const io::ProgramEnd&) {
    // Closing can itself end the run by throwing; the temporary file is removed and the same
    // exception passed on.
    io::platform::remove_file(temp);
    throw;
  }
  // The rename waits until the file is written and closed, so a failure up to here leaves the old
  // target as it was.
  if (!io::platform::rename_file(temp, target)) fail("cannot put " + temp + " in its place");
}

void write_objective(Model& m) {
  if (!m.d.FITMODE) return;
  const Objective r = objective_value(m);
  // A failed fit also writes the file, with the failure value in first place.
  replace_objective_file(m, kObjectiveFileName, objective_text(m, r.OBJFUN));
}

}  // namespace brimot
