// The model-parameter block: its 44 lines in five groups, and the range tests of its parameters.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "io/channels.h"
#include "model/input/finddata.h"
#include "model/input/messages.h"
#include "model/state.h"

namespace brimot {
namespace {

using input_detail::current_line;
using input_detail::input_error;
using input_detail::kParUnit;

constexpr int kConsole = io::kConsoleOut;
// Only the kAboveBound and kBelowBound messages print the name of a bound; the bounds tested here
// are plain numbers, so the name stays blank.
constexpr std::string_view kNoBoundName = " ";

using Param = double PARS::*;

// One line of the block: the parameters it gives, in order.
struct BlockLine {
  // Entries 0 to n - 1 of p and name are in use; the rest are null, so a loop over them must stop
  // at n.
  int n;
  std::array<Param, 4> p;
  std::array<const char*, 4> name;
};

enum Group { kGeneral, kSalt, kSediment, kPhosphorus, kNitrogen };

// Line k of the block belongs to the group whose range holds it: 18, 8, 3, 6 and 9 lines.
constexpr std::array<int, 5> kGroupLines = {18, 8, 3, 6, 9};

// P1 to P4 make the pointer and the text from the same member name, so a message cannot name
// another parameter than the one stored. The digit becomes n and must match the number of
// arguments.
#define P1(a)             \
  {                       \
    1, {&PARS::a}, { #a } \
  }
#define P2(a, b)                        \
  {                                     \
    2, {&PARS::a, &PARS::b}, { #a, #b } \
  }
#define P3(a, b, c)                                   \
  {                                                   \
    3, {&PARS::a, &PARS::b, &PARS::c}, { #a, #b, #c } \
  }
#define P4(a, b, c, e)                                              \
  {                                                                 \
    4, {&PARS::a, &PARS::b, &PARS::c, &PARS::e}, { #a, #b, #c, #e } \
  }
// Position alone links a line of the file to its parameters: READPARS reads line k + 1 of the
// block into entry k. The entries must therefore keep the file's order, and kGroupLines must add
// up to their number: 18 + 8 + 3 + 6 + 9 = 44.
const std::array<BlockLine, 44> kBlock = {{
    // General.
    P4(A_bar, B_bar, F_bar, D_bar),
    P2(alphagrnb, betagrnb),
    P2(alpharainb, betarainb),
    P1(Beta_d),
    P1(Betaw_A),
    P1(Ks_A),
    P1(Ks_F),
    P2(K_mcr, Beta_mcr),
    P2(Alpha_g, Beta_g),
    P2(Alpha_b, Beta_b),
    P1(Gamma_a),
    P2(dGamma_d, Delta_d),
    P2(dGamma_b, Delta_b),
    P2(dGamma_f, Delta_f),
    P2(f_s0, df_s),
    P2(Vel_0, dVel),
    P1(Omega),
    P3(dMu1, dMu2, dMu3),
    // Salt.
    P3(SA_bar, SB_bar, SF_bar),
    P2(SP_bar, SD_bar),
    P2(alphaclsb, betaclsb),
    P2(alphaclsp, betaclsp),
    P2(alpharainsp, betarainsp),
    P1(c_p),
    P2(B_ref, r_ref),
    P2(bkr, bkb),
    // Sediment.
    P2(erosa, erosb),
    P2(sedcapa, sedcapb),
    P2(delivr, seddeg),
    // Phosphorus.
    P1(cpp),
    P1(kup),
    P3(krp, ktp, kyp),
    P3(kop, zop, kep),
    P2(zrp, zdp),
    P1(kbp),
    // Nitrogen.
    P2(cpno3, cpnh4),
    P2(kmn, kvn),
    P2(knn, kdn),
    P2(kfn, kun),
    P2(krn, kyn),
    P2(kln, ktn),
    P3(kon, zon, ken),
    P2(zrn, zdn),
    P1(kbn),
}};
#undef P1
#undef P2
#undef P3
#undef P4

// One range test of the list.
struct Test {
  Param p;
  const char* name;
  int32_t kind;
  // Limit for the kinds that compare with one; T sets it to 0, and kFraction ignores it for its
  // fixed range of 0 to 1.
  double bound;
};
#define T(a, kind) \
  { &PARS::a, #a, kind, 0.0 }
#define TB(a, kind, bound) \
  { &PARS::a, #a, kind, bound }

// List order is also the order of the messages. A parameter held on both sides stands here twice:
// Alpha_b must lie above 0.00024 and below 100000, both limits excluded, so 100000 itself is
// refused.
const std::vector<Test> kGeneralTests = {
    T(Ks_A, kNotNegative),
    T(Ks_F, kNotNegative),
    T(Betaw_A, kNotNegative),
    T(K_mcr, kNotNegative),
    T(Beta_mcr, kNotNegative),
    T(Beta_g, kFraction),
    TB(Alpha_b, kAboveBound, 0.00024),
    TB(Alpha_b, kBelowBound, 100000.0),
    TB(Beta_b, kAboveBound, 1.0),
    TB(Beta_b, kBelowBound, 10000.0),
    T(Gamma_a, kHeadingOnly),
    T(dGamma_d, kPositive),
    T(dGamma_b, kPositive),
    T(dGamma_f, kPositive),
    T(Delta_d, kNotNegative),
    T(Delta_b, kNotNegative),
    T(Delta_f, kNotNegative),
    T(f_s0, kNotNegative),
    T(df_s, kNotNegative),
    T(Vel_0, kNotNegative),
    T(dVel, kNotNegative),
    T(Omega, kNotNegative),
    T(dMu1, kNotNegative),
    T(dMu2, kPositive),
    T(dMu3, kNotNegative),
    T(Ks_A, kNotNegative),
};
const std::vector<Test> kSaltTests = {
    T(SA_bar, kNotNegative),    T(SB_bar, kNotNegative),    T(SF_bar, kNotNegative),
    T(SP_bar, kNotNegative),    T(alphaclsb, kNotNegative), T(betaclsb, kNotNegative),
    T(alphaclsp, kNotNegative), T(betaclsp, kNotNegative),  T(c_p, kPositive),
    T(B_ref, kNotNegative),     T(r_ref, kNotNegative),     T(bkr, kNotNegative),
    T(bkb, kNotNegative),
};
const std::vector<Test> kSedimentTests = {
    T(erosa, kNotNegative),   T(erosb, kNotNegative),  T(sedcapa, kNotNegative),
    T(sedcapb, kNotNegative), T(delivr, kNotNegative), T(seddeg, kNotNegative),
};
const std::vector<Test> kPhosphorusTests = {
    T(cpp, kNotNegative), T(kup, kNotNegative), T(krp, kNotNegative), T(ktp, kNotNegative),
    T(kop, kNotNegative), T(zop, kFraction),    T(kep, kNotNegative), T(zrp, kFraction),
    T(zdp, kFraction),    T(kbp, kNotNegative), T(kyp, kFraction),
};
const std::vector<Test> kNitrogenTests = {
    T(cpno3, kNotNegative), T(cpnh4, kNotNegative), T(kmn, kFraction),    T(kvn, kFraction),
    T(knn, kFraction),      T(kdn, kFraction),      T(kfn, kNotNegative), T(kun, kFraction),
    T(krn, kNotNegative),   T(kln, kNotNegative),   T(ktn, kNotNegative), T(kon, kNotNegative),
    T(zon, kFraction),      T(ken, kNotNegative),   T(zrn, kFraction),    T(zdn, kFraction),
    T(kbn, kNotNegative),   T(kyn, kFraction),
};
#undef T
#undef TB

// Parameters of lines that could not be read: their values are not the file's, so they are
// not tested.
using Unread = std::vector<Param>;

// Goes through the whole list even after a failure, so one run reports all the parameters that
// fail. PARCHECK can only clear INPUTOK, so a later pass does not hide an earlier failure.
void run_tests(Model& m, const std::vector<Test>& tests, const Unread& unread) {
  for (const Test& t : tests) {
    if (std::find(unread.begin(), unread.end(), t.p) != unread.end()) continue;
    PARCHECK(m, m.p.*t.p, t.bound, t.kind, t.name, kNoBoundName, m.d.INPUTOK);
    // The sub-link count divides by Vel_0 and the stream evaporation by its square root, so 0
    // is refused as well; a negative value has its own line just above.
    if (t.p == &PARS::Vel_0 && m.p.Vel_0 >= 0.0)
      PARCHECK(m, m.p.Vel_0, 0.0, kPositive, "Vel_0", kNoBoundName, m.d.INPUTOK);
  }
}

// "line 63 of the parameter file, <path>" (or of "simplex.fit") for the line just read.
std::string block_source(Model& m) {
  // The name and the line number come from the present state of the channel, so this has to be
  // called before anything else is read from the unit.
  const std::string name(m.ch.name(kParUnit));
  const std::string line = "line " + std::to_string(current_line(m, kParUnit));
  if (name == "simplex.fit") return line + " of the optimisation parameter file, simplex.fit";
  return line + " of the parameter file, " + name;
}

// Puts commas between the names and "and" before the last, as in dMu1, dMu2 and dMu3.
std::string names_of(const BlockLine& l) {
  std::string s;
  for (int i = 0; i < l.n; ++i) {
    if (i > 0) s += i + 1 == l.n ? " and " : ", ";
    s += l.name[static_cast<std::size_t>(i)];
  }
  return s;
}

}  // namespace

// On failure writes the message and sets flag to false; on success flag keeps what it had, so
// several tests can share one flag. The switch states the condition to pass, so a NaN, for which
// these comparisons are false, fails under any kind.
void PARCHECK(Model& m, double value, double bound, int32_t kind, std::string_view name,
              std::string_view bound_name, L4& flag) {
  bool pass = false;
  switch (kind) {
    case kNotNegative:
      pass = value >= bound;
      break;
    case kFraction:
      pass = value >= 0.0 && value <= 1.0;
      break;
    case kBelowBound:
      pass = value < bound;
      break;
    // kPositive, kAboveBound and kHeadingOnly share this strict test. For kPositive the caller has
    // to give a bound of 0, or its message about zero would not fit.
    default:
      pass = value > bound;
      break;
  }
  if (pass) return;
  const int32_t lu = m.d.LUOUT;
  m.ch.write(kConsole, "(/,'INPUT ERROR:')", {});
  switch (kind) {
    case kNotNegative:
      m.ch.write(lu, "('  ',A,' (=',F7.2,') is less than zero.')", {name, value});
      break;
    case kPositive:
      m.ch.write(lu, "('  ',A,' (=',F7.2,') is not greater than zero.')", {name, value});
      break;
    case kFraction:
      // Three decimals, because 1.004 printed with two would read 1.00 and seem to be in range.
      m.ch.write(lu, "('  ',A,' (=',F7.3,') is not in the range 0.0 to 1.0.')", {name, value});
      break;
    case kAboveBound:
      m.ch.write(lu, "('  ',A,' (=',F7.2,') is less than ',A,' (=',F7.2,').')",
                 {name, value, bound_name, bound});
      break;
    case kBelowBound:
      // Values refused here are at least as large as the bound, and 100000.00 takes nine
      // characters, more than F7.2 has.
      m.ch.write(lu, "('  ',A,' (=',F9.2,') is greater than ',A,' (=',F9.2,').')",
                 {name, value, bound_name, bound});
      break;
    // kHeadingOnly ends up here: the heading is its whole message, and flag is still cleared.
    default:
      break;
  }
  flag = false;
}

// Reads the block line by line, passes over the groups that the requested outputs do not need, and
// tests the ranges only when the whole block is in. An unreadable line is reported and reading
// goes on; a block that ends early is reported once and nothing is tested.
void READPARS(Model& m) {
  DECLAR& d = m.d;
  // Indexed like kGroupLines. The sediment lines are read for phosphorus and nitrogen sites too.
  const std::array<bool, 5> read_group = {
      true,
      d.NOS > 0,
      d.NOD + d.NOPS + d.NOPT + d.NONO + d.NONH + d.NONT > 0,
      d.NOPS + d.NOPT > 0,
      d.NONO + d.NONH + d.NONT > 0,
  };
  bool ended = false;
  Unread unread;
  std::size_t k = 0;
  for (std::size_t g = 0; g < kGroupLines.size(); ++g) {
    // k runs on over the groups while i starts afresh, so the first salt line is k = 18. It is
    // raised in the loop header so that the continues below still move on to the next entry.
    for (int i = 0; i < kGroupLines[g]; ++i, ++k) {
      // A block cut short fails every read after its end: one message says so below.
      if (ended) continue;
      const BlockLine& line = kBlock[k];
      if (!read_group[g]) {
        // The empty read takes the line without storing anything, which keeps the later lines in
        // step with kBlock.
        ended = m.ch.try_read_list(kParUnit, {}) == io::IoStat::End;
        continue;
      }
      // The values go into v first, so a line that fails part of the way through leaves the
      // parameters in m.p as they were.
      std::array<double, 4> v{};
      std::vector<io::In> items(v.begin(), v.begin() + line.n);
      const io::IoStat st = m.ch.try_read_list(kParUnit, items);
      if (st == io::IoStat::Ok) {
        for (int j = 0; j < line.n; ++j) m.p.*line.p[j] = v[static_cast<std::size_t>(j)];
      } else if (st == io::IoStat::End) {
        ended = true;
      } else {
        unread.insert(unread.end(), line.p.begin(), line.p.begin() + line.n);
        input_error(m, {"A value on " + block_source(m) + ", cannot be read as a number:",
                        "line " + std::to_string(k + 1) + " of the model-parameter block gives " +
                            names_of(line) + "."});
      }
      if (k == 0) m.ch.write_list(kConsole, {m.p.B_bar});
    }
  }
  if (ended) {
    m.ch.write(d.LUOUT,
               "(/,'INPUT ERROR:',/,'  Failed to find sufficient parameters in parameter file, "
               "brimot.par.')",
               {});
    d.INPUTOK = false;
    return;
  }
  if (d.FITMODE) {
    // No range tests in an optimisation run, but the sub-links cannot be cut without Vel_0.
    if (std::find(unread.begin(), unread.end(), &PARS::Vel_0) == unread.end())
      PARCHECK(m, m.p.Vel_0, 0.0, kPositive, "Vel_0", kNoBoundName, d.INPUTOK);
    return;
  }
  // The conditions below hold only when the matching entry of read_group does, so no test meets a
  // parameter whose line was passed over.
  run_tests(m, kGeneralTests, unread);
  if (d.NOS > 0) run_tests(m, kSaltTests, unread);
  if (d.NOD > 0) run_tests(m, kSedimentTests, unread);
  if (d.NOPS + d.NOPT > 0) run_tests(m, kPhosphorusTests, unread);
  if (d.NONO + d.NONH + d.NONT > 0) run_tests(m, kNitrogenTests, unread);
}

}  // namespace brimot
