// Period totals, balance lines and the annual balances.
#include "model/out/balances.h"

#include <span>

#include "io/channels.h"
#include "io/format.h"

namespace brimot {
namespace {

constexpr int32_t kConsole = io::kConsoleOut;

// An observed value is greater than this (single precision; the missing marker is -99.99).
constexpr float kObservedAbove = -1.0E-4f;

// LAI is the thirteenth item of the annual line. The TOTAL line keeps its columns under those of
// the annual line: the five characters of TOTAL match I4,1X, and 6X fills the place of LAI.
constexpr const char* kAnnualLine = "(I4,1X,I6,2F8.1,2F7.1,2F8.1,4F8.1,F6.2,I6,2F8.2)";
constexpr const char* kTotalLine = "('TOTAL',I6,2F8.1,2F7.1,2F8.1,4F8.1,6X,I6,2F8.1)";
constexpr const char* kSiteLine = "(I3,I6,2F8.1,2F7.1,2F8.1,4F8.1,I6,2F8.2)";

// A volume over an area as a depth; 0 over an area of 0 (no live subcatchment).
float per_area(float sum, float area) { return area != 0.0f ? sum / area : 0.0f; }

}  // namespace

void CUMULATE(const Array2<float>& P, int32_t row, const Array2<float>& QM,
              const Array<int32_t>& IFSUB, int32_t I, int32_t first, int32_t n, int32_t& N,
              float& OBS, float& PRED) {
  const int32_t K = IFSUB(I);
  N = 0;
  OBS = 0.0f;
  float all = 0.0f;
  // Predictions 1, 2 and 3 against observations 1.5, -99.99 and 2.5 give N = 2, OBS = 4 and PRED =
  // 4; with none observed PRED would be 6.
  for (int32_t j = 0; j < n; ++j) all += P(row, first + j);
  PRED = all;
  // K indexes QM, so a site without a column must leave before the loop below.
  if (K <= 0) return;
  float pred = 0.0f;
  for (int32_t j = 0; j < n; ++j) {
    const float q = QM(K, first + j);
    // An observed 0 counts, since the limit lies just below it.
    if (q > kObservedAbove) {
      ++N;
      OBS += q;
      pred += P(row, first + j);
    }
  }
  if (N > 0) PRED = pred;
}

void ANNWRITE(Model& m, int32_t SUBC, int32_t Q, int32_t UNIT, int32_t YEAR, const BalanceValues& v,
              float LAI, bool SUBFLAG) {
  float error = 0.0f;
  float percent = 0.0f;
  // Without an observed day PRED covers the whole period and has nothing to be compared with, so
  // both figures stay 0. Otherwise 230 predicted against 200 observed gives 30 and 15 percent.
  if (v.N > 0) error = v.PRED - v.OBS;
  if (v.OBS > 0.0f) percent = error / v.OBS * 100.0f;
  const float dA = v.AEND - v.ASTART;
  const float dD = v.DEND - v.DSTART;
  const float dB = v.BEND - v.BSTART;
  const float dF = v.FEND - v.FSTART;
  const bool other = Q > 0;

  if (YEAR != 0) {
    const io::Out items[] = {YEAR, v.N, v.OBS, v.PRED, error, percent, v.EVAP, v.RAIN,
                             dA,   dD,  dB,    dF,     LAI,   v.SN,    v.SOBS, v.SPRED};
    // The other quantity's three items stand last, so leaving them out only shortens the span; the
    // same holds for the two lines below.
    m.ch.write(UNIT, kAnnualLine, std::span<const io::Out>(items, other ? 16 : 13));
    return;
  }
  // The site summary line leads with SUBC; the TOTAL line starts with the count.
  const io::Out line[] = {SUBC, v.N, v.OBS, v.PRED, error, percent, v.EVAP, v.RAIN,
                          dA,   dD,  dB,    dF,     v.SN,  v.SOBS,  v.SPRED};
  // SUBC is not counted: the TOTAL line steps over it and takes 11 or 14 items, the site line
  // takes 12 or 15.
  const std::size_t count = other ? 14 : 11;
  if (UNIT > 0 && m.d.LUOUT == kConsole) {
    m.ch.write(UNIT, kTotalLine, std::span<const io::Out>(line + 1, count));
  }
  if (SUBFLAG && UNIT != kConsole) {
    m.ch.write(m.d.LUOUT, kSiteLine, std::span<const io::Out>(line, count + 1));
  }
}

// The entries point into m and hold no tables of their own, so they must not outlive it.
std::array<OtherKind, 7> other_kinds(const Model& m) {
  const DECLAR& d = m.d;
  const TRANS& t = m.t;
  return {{
      {d.NOS, &d.OSSUB, &d.ISSUB, &d.FXSSUB, &t.SQP, &t.SQM, 1.0f},
      {d.NOD, &d.ODSUB, &d.IDSUB, &d.FXDSUB, &t.DQP, &t.DQM, 1.0f},
      {d.NOPT, &d.OPTSUB, &d.IPTSUB, &d.FXPTSUB, &t.PTQP, &t.PTQM, 1000.0f},
      {d.NONT, &d.ONTSUB, &d.INTSUB, &d.FXNTSUB, &t.NTQP, &t.NTQM, 1000.0f},
      {d.NOPS, &d.OPSSUB, &d.IPSSUB, &d.FXPSSUB, &t.PSQP, &t.PSQM, 1000.0f},
      {d.NONO, &d.ONOSUB, &d.INOSUB, &d.FXNOSUB, &t.NO3QP, &t.NO3QM, 1000.0f},
      {d.NONH, &d.ONHSUB, &d.INHSUB, &d.FXNHSUB, &t.NH4QP, &t.NH4QM, 1000.0f},
  }};
}

void set_end_stores(const STOR& s, int32_t sc, BalanceValues& v) {
  v.AEND = static_cast<float>(s.A(sc));
  v.DEND = static_cast<float>(s.D(sc));
  v.BEND = static_cast<float>(s.B(sc));
  v.FEND = static_cast<float>(s.F(sc));
}

void kind_totals(const OtherKind& k, int32_t i, int32_t first, int32_t n, BalanceValues& v) {
  CUMULATE(*k.pred, i, *k.obs, *k.columns, i, first, n, v.SN, v.SOBS, v.SPRED);
  v.SOBS = v.SOBS * k.scale;
  v.SPRED = v.SPRED * k.scale;
}

BalanceValues with_site_totals(BalanceValues catchment, const BalanceValues& site) {
  catchment.N = site.N;
  catchment.OBS = site.OBS;
  catchment.PRED = site.PRED;
  catchment.SN = site.SN;
  catchment.SOBS = site.SOBS;
  catchment.SPRED = site.SPRED;
  return catchment;
}

int32_t other_quantity(const Model& m, int32_t i, int32_t first, int32_t n, BalanceValues& v) {
  v.SN = 0;
  v.SOBS = 0.0f;
  v.SPRED = 0.0f;
  for (const OtherKind& k : other_kinds(m)) {
    if (k.count <= 0) continue;
    const int32_t K = (*k.from_water)(i);
    if (K <= 0) continue;
    // K, not i, is passed on, because the kind's tables are laid out by its own sites.
    kind_totals(k, K, first, n, v);
    return K;
  }
  return 0;
}

void ANNOUT(Model& m, float TOTAREA0, float ASUM0, float DSUM0, float BSUM0, float FSUM0,
            int32_t IFIRST, int32_t NDY) {
  DECLAR& d = m.d;
  STOR& s = m.s;
  TRANS& t = m.t;
  const bool fit = d.FITMODE;
  // A line written with IYEAR at 1991 is for 1990, except at the end of the run, when the year
  // closed is IYEAR itself.
  const int32_t year = d.ENDRUN ? d.IYEAR : d.IYEAR - 1;

  // Catchment means of the year, from the volumes.
  float et_sum = 0.0f;
  float rain_sum = 0.0f;
  for (int32_t k = 1; k <= d.NSUB; ++k) {
    et_sum += t.ANNET(k);
    rain_sum += t.ANNPREC(k);
  }
  // Taken before the loop below turns the volumes into depths: volumes can be summed over
  // subcatchments, depths cannot.
  const float ETM = per_area(et_sum, TOTAREA0);
  const float RAINM = per_area(rain_sum, TOTAREA0);
  // The year's volumes become depths; a subcatchment without area has none.
  for (int32_t k = 1; k <= d.NSUB; ++k) {
    const double area = d.AREA(k);
    t.ANNET(k) = area != 0.0 ? static_cast<float>(static_cast<double>(t.ANNET(k)) / area) : 0.0f;
    t.ANNPREC(k) =
        area != 0.0 ? static_cast<float>(static_cast<double>(t.ANNPREC(k)) / area) : 0.0f;
  }
  // Weighted by area over the live subcatchments: 2.0 on 10 and 4.0 on 30, with a TOTAREA0 of 40,
  // give 140 / 40 = 3.5.
  double green = 0.0;
  for (int32_t k = 1; k <= d.NSUB; ++k) {
    if (d.LIVESUB(k) > 0) green += static_cast<double>(d.GRN0(k)) * d.AREA(k);
  }
  const float LAIM =
      TOTAREA0 != 0.0f ? static_cast<float>(green / static_cast<double>(TOTAREA0)) : 0.0f;

  BalanceValues catchment;
  catchment.EVAP = ETM;
  catchment.RAIN = RAINM;
  catchment.AEND = ASUM0;
  catchment.DEND = DSUM0;
  catchment.BEND = BSUM0;
  catchment.FEND = FSUM0;
  catchment.ASTART = s.ALAST(0);
  catchment.DSTART = s.DLAST(0);
  catchment.BSTART = s.BLAST(0);
  catchment.FSTART = s.FLAST(0);

  // A fit run handles water site 1 only and writes just the catchment line.
  const int32_t sites = fit ? (d.NOF > 0 ? 1 : 0) : d.NOF;
  for (int32_t i = 1; i <= sites; ++i) {
    BalanceValues v;
    CUMULATE(t.QP, i, t.QM, d.IFSUB, i, IFIRST, NDY, v.N, v.OBS, v.PRED);
    const int32_t q = other_quantity(m, i, IFIRST, NDY, v);
    if (i == 1) {
      const BalanceValues c = with_site_totals(catchment, v);
      ANNWRITE(m, 0, q, d.LUOUT, year, c, LAIM, false);
    }
    if (fit) continue;
    // ANNET and the current stores are held by subcatchment, sc, but the year-start stores by
    // site, i.
    const int32_t sc = d.OFSUB(i);
    v.EVAP = t.ANNET(sc);
    v.RAIN = t.ANNPREC(sc);
    set_end_stores(s, sc, v);
    v.ASTART = s.ALAST(i);
    v.DSTART = s.DLAST(i);
    v.BSTART = s.BLAST(i);
    v.FSTART = s.FLAST(i);
    // The channel must be the one OPENOUTF gives the annual file: with a base UFLOW of 50, site 2
    // has 50 + 6 + 1 = 57.
    ANNWRITE(m, sc, q, d.UFLOW + 3 * i + 1, year, v, d.GRN0(sc), false);
  }

  if (d.NOF == 0) {
    // No water site: the first kind with sites gives the other quantity of the line; with no
    // site of any kind its values stay 0.
    BalanceValues c = catchment;
    int32_t q = 0;
    for (const OtherKind& k : other_kinds(m)) {
      if (k.count <= 0) continue;
      kind_totals(k, 1, IFIRST, NDY, c);
      // The water totals keep their zeros here, and q only has to be above 0 for the three extra
      // columns to appear.
      q = k.count;
      break;
    }
    ANNWRITE(m, 0, q, d.LUOUT, year, c, LAIM, false);
  }

  for (int32_t k = 1; k <= d.NSUB; ++k) {
    // Adds depths, so it comes after the conversion, and before the sums are cleared.
    t.CUMET(k) += t.ANNET(k);
    t.CUMRAIN(k) += t.ANNPREC(k);
  }

  if (d.ENDRUN) return;
  t.ANNET.fill(0.0f);
  t.ANNPREC.fill(0.0f);
  if (!fit) {
    for (int32_t i = 1; i <= d.NOF; ++i) {
      const int32_t sc = d.OFSUB(i);
      // The stores as they stand now start the next year. They are renewed only after the lines
      // above have used the old values for the year's changes.
      s.ALAST(i) = static_cast<float>(s.A(sc));
      s.BLAST(i) = static_cast<float>(s.B(sc));
      s.FLAST(i) = static_cast<float>(s.F(sc));
      s.DLAST(i) = static_cast<float>(s.D(sc));
    }
  }
  s.ALAST(0) = ASUM0;
  s.BLAST(0) = BSUM0;
  s.FLAST(0) = FSUM0;
  s.DLAST(0) = DSUM0;
}

}  // namespace brimot
