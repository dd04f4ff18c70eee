// The stores of every subcatchment, link, sub-link and lake at the start of a run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "io/channels.h"
#include "model/input/finddata.h"
#include "model/input/load.h"
#include "model/input/messages.h"
#include "model/state.h"

namespace brimot {
namespace {

using input_detail::show;

constexpr int kPhosUnit = 14;
constexpr int kNitrUnit = 15;

// Ends the run with "FATAL DATA ERROR:" and its detail lines, on the console and, when that is
// a file, on the report channel as well.
[[noreturn]] void fatal_data_error(Model& m, const std::vector<std::string>& details) {
  std::string report = "\nFATAL DATA ERROR:";
  for (const std::string& line : details) report += "\n  " + line;
  if (m.d.LUOUT != io::kConsoleOut) {
    m.ch.write(m.d.LUOUT, "(/,'FATAL DATA ERROR:')", {});
    for (const std::string& line : details) m.ch.write(m.d.LUOUT, "('  ',A)", {line});
  }
  m.ch.flush_all();
  m.ch.console().fail(report);
}

// One power term of the regressions, x^p for every subcatchment (in double precision), with what
// a report needs when a term is not a finite number.
struct PowerTerm {
  const char* what;  // the quantity raised
  std::string file;  // where it comes from
  const char* name;  // the exponent's parameter
  double exponent;
  std::vector<double> v;  // v[i - 1] for subcatchment i
};

[[noreturn]] void term_not_finite(Model& m, int32_t i, const PowerTerm& term, double x,
                                  std::string_view result) {
  fatal_data_error(
      m, {"The initial stores of subcatchment " + std::to_string(i) + " cannot be formed: its " +
              term.what + ", " + show(x) + ",",
          "raised to the power " + std::string(term.name) + " = " + show(term.exponent) +
              " gives " + std::string(result) + " (" + term.file + ")."});
}

// Fills term.v; `finite` asks every term to be a finite number, as the terms that enter a
// catchment mean must be: a negative value to a fractional power, or 0 to a negative one, would
// start every store of the run from NaN or infinity.
template <class Values>
void raise(Model& m, PowerTerm& term, const Values& x, bool finite = true) {
  const int32_t nsub = m.d.NSUB;
  term.v.resize(static_cast<std::size_t>(nsub));
  for (int32_t i = 1; i <= nsub; ++i) {
    const double xi = static_cast<double>(x(i));
    const double y = std::pow(xi, term.exponent);
    if (finite && !std::isfinite(y)) term_not_finite(m, i, term, xi, "no finite number");
    term.v[static_cast<std::size_t>(i - 1)] = y;
  }
}

// The area-weighted mean of a power term over all subcatchments, live or not.
float area_mean(const Model& m, const PowerTerm& term, float CATAREA) {
  double sum = 0.0;
  for (int32_t i = 1; i <= m.d.NSUB; ++i)
    sum += m.d.AREA(i) * term.v[static_cast<std::size_t>(i - 1)];
  return static_cast<float>(sum / CATAREA);
}

// The mean of a water store over the live area. Only live subcatchments count: their stores
// are the only ones a run moves (the fixed start values can give one that is not live water).
float live_mean(const Model& m, const Array<double>& store, float LIVEAREA) {
  double sum = 0.0;
  for (int32_t i = 1; i <= m.d.NSUB; ++i) {
    if (m.d.LIVESUB(i) > 0) sum += store(i) * m.d.AREA(i);
  }
  return static_cast<float>(sum / LIVEAREA);
}

// An initial-store file of the shared archive: a header line, then (TR4,2F8.2) per subcatchment
// in subcatchment order, stored as read.
void read_initial_store_file(Model& m, int unit, std::string_view dir, Array<double>& upland,
                             Array<double>& near_stream) {
  m.ch.open(unit, archive_file(m, dir, ".ini"), io::OpenStatus::Old);
  m.ch.read_list(unit, {});
  for (int32_t k = 1; k <= m.d.NSUB; ++k)
    m.ch.read(unit, "(TR4,2F8.2)", {upland(k), near_stream(k)});
  m.ch.close(unit);
}

}  // namespace

void set_store_means(Model& m, float LIVEAREA) {
  STOR& s = m.s;
  s.AMEAN0 = live_mean(m, s.A, LIVEAREA);
  s.BMEAN0 = live_mean(m, s.B, LIVEAREA);
  s.FMEAN0 = live_mean(m, s.F, LIVEAREA);
  s.DMEAN0 = live_mean(m, s.D, LIVEAREA);
}

void INITSTORES(Model& m, float LIVEAREA, float CATAREA) {
  DECLAR& d = m.d;
  const PARS& p = m.p;
  STOR& s = m.s;
  TRANS& t = m.t;
  const int32_t nsub = d.NSUB;
  const bool salt = d.NOS > 0;

  // The means below divide by both areas; the set-up refuses catchments without them.
  if (!(LIVEAREA > 0.0f) || !(CATAREA > 0.0f)) {
    fatal_data_error(m, {"The initial stores are means over the area of the live subcatchments (" +
                             show(LIVEAREA) + ") and over the",
                         "area upstream of link 1 (" + show(CATAREA) +
                             "); the subcatchment data file must give both above 0."});
  }

  for (int32_t i = 1; i <= nsub; ++i) {
    if (!(d.GRN0(i) > 0.0f)) d.GRN0(i) = 1.0E-8f;
  }
  // Mean daily rainfall, mm.
  Array<float> RAIND;
  RAIND.alloc(nsub);
  for (int32_t i = 1; i <= nsub; ++i) RAIND(i) = static_cast<float>(d.ANNRAIN(i)) / 365.0f;

  const std::string grn_file = archive_file(m, "grnsdata\\", ".grn");
  const std::string rai_file = archive_file(m, "climdata\\", ".rai");
  PowerTerm grnb{"greenness", grn_file, "alphagrnb", p.alphagrnb, {}};
  PowerTerm rainb{"mean daily rainfall", rai_file, "alpharainb", p.alpharainb, {}};
  raise(m, grnb, d.GRN0);
  raise(m, rainb, RAIND);
  const float GRNBMEAN = area_mean(m, grnb, CATAREA);
  const float RAINBMEAN = area_mean(m, rainb, CATAREA);

  PowerTerm grnsb{"greenness", grn_file, "alphaclsb", p.alphaclsb, {}};
  PowerTerm grnsp{"greenness", grn_file, "alphaclsp", p.alphaclsp, {}};
  PowerTerm rainsp{"mean daily rainfall", rai_file, "alpharainsp", p.alpharainsp, {}};
  PowerTerm grnmax{
      "maximum greenness", archive_file(m, "grnsdata\\", ".max"), "alphagrnb", p.alphagrnb, {}};
  float GRNSBMEAN = 0.0f, GRNSPMEAN = 0.0f, RAINSPMEAN = 0.0f;
  if (salt) {
    raise(m, grnsb, d.GRN0);
    raise(m, grnsp, d.GRN0);
    raise(m, rainsp, RAIND);
    // An infinite term only drives MAXB to one of its limits; a NaN is refused below.
    raise(m, grnmax, d.GRNMAX, false);
    GRNSBMEAN = area_mean(m, grnsb, CATAREA);
    GRNSPMEAN = area_mean(m, grnsp, CATAREA);
    RAINSPMEAN = area_mean(m, rainsp, CATAREA);
  }

  for (int32_t i = 1; i <= nsub; ++i) {
    const std::size_t n = static_cast<std::size_t>(i - 1);
    const double live = d.LIVESUB(i);
    s.A(i) = std::max(std::min(p.A_bar, static_cast<double>(d.AMAXV(i))), 0.0) * live;
    s.D(i) = std::max(std::min(p.D_bar, static_cast<double>(d.DMAXV(i))), 0.0) * live;
    // The groundwater store departs from its catchment mean by a greenness and a rainfall term.
    const double rain_term = p.betarainb * (rainb.v[n] - static_cast<double>(RAINBMEAN));
    const double b = p.B_bar - p.betagrnb * (grnb.v[n] - static_cast<double>(GRNBMEAN)) + rain_term;
    // The depth to the water table takes B before its limit, so a negative B lies deeper.
    s.DWT(i) = std::max(static_cast<double>(d.DWTMAXV(i)) - b / static_cast<double>(d.POROB(i)) -
                            static_cast<double>(d.PSIFC(i)),
                        0.0) *
               live;
    s.B(i) = std::max(b, 0.0) * live;
    s.F(i) = std::max(p.F_bar, 0.0) * live;
    if (salt) {
      s.SA(i) = std::max(p.SA_bar, 0.0) * live;
      s.SD(i) = std::max(p.SD_bar, 0.0) * live;
      // A concentration times the groundwater store; the rainfall term of B with its sign turned.
      s.SB(i) = std::max(p.SB_bar - p.betaclsb * (grnsb.v[n] - static_cast<double>(GRNSBMEAN)) -
                             rain_term,
                         0.0) *
                s.B(i);
      s.SF(i) = std::max(p.SF_bar, 0.0) * live;
      s.SP(i) = std::max(p.SP_bar - p.betaclsp * (grnsp.v[n] - static_cast<double>(GRNSPMEAN)) +
                             p.betarainsp * (rainsp.v[n] - static_cast<double>(RAINSPMEAN)),
                         0.0) *
                live;
      // The groundwater store at maximum greenness, within the groundwater zone's capacity.
      const auto maxb = static_cast<float>(
          p.B_bar - p.betagrnb * (grnmax.v[n] - static_cast<double>(GRNBMEAN)) + rain_term);
      if (std::isnan(maxb)) {
        term_not_finite(m, i, grnmax, static_cast<double>(d.GRNMAX(i)), "no groundwater level");
      }
      d.MAXB(i) = std::max(std::min(maxb, d.DWTMAXV(i) * d.POROB(i)), 0.0f) *
                  static_cast<float>(d.LIVESUB(i));
    } else {
      s.SA(i) = s.SB(i) = s.SF(i) = s.SP(i) = s.SD(i) = 0.0;
    }
  }

  set_store_means(m, LIVEAREA);

  // Routing carry-overs; the arrays of a switched-off quantity are empty.
  for (Array<double>* a : {&s.QAVE, &s.QIN, &s.SQIN, &s.PSQIN, &s.NO3QIN, &s.NH4QIN, &t.QYES,
                           &t.SQYES, &t.PSQYES, &t.NO3QYES, &t.NH4QYES}) {
    a->fill(0.0);
  }
  for (Array<float>* a : {&s.DRYSALTMOB, &s.DRYSALTDEP, &s.SEDSTOR, &s.PCHSTOR, &s.NCHSTOR}) {
    a->fill(0.0f);
  }

  for (int32_t i = 1; i <= nsub; ++i) d.GRN0(i) = d.GRN0(i) * static_cast<float>(d.LIVESUB(i));

  for (Array<double>* a : {&s.LSTOR, &s.SLSTOR, &s.PSLSTOR, &s.NO3LSTOR, &s.NH4LSTOR}) a->fill(0.0);

  if (d.NPSITE > 0) {
    read_initial_store_file(m, kPhosUnit, "/phosdata/", s.PUS, s.PAS);
    s.PUB.fill(0.0);
    s.PAB.fill(0.0);
  }
  if (d.NNSITE > 0) {
    read_initial_store_file(m, kNitrUnit, "/nitrdata/", s.NUO, s.NAO);
    for (Array<double>* a : {&s.NO3U, &s.NO3A, &s.NH4U, &s.NH4A, &s.NUB, &s.NAB}) a->fill(0.0);
  }

  // The rainfall factor of the balances, from the annual rainfall again.
  for (int32_t i = 1; i <= nsub; ++i) {
    const float R = 365.0f * RAIND(i);
    if (R < p.dMu2) {
      const double mu = 1.0 - p.dMu1 * std::pow(1.0 - R / p.dMu2, p.dMu3);
      d.MU(i) = static_cast<float>(std::min(std::max(mu, 0.0), 1.0));
    } else {
      d.MU(i) = 1.0f;
    }
  }
}

}  // namespace brimot
