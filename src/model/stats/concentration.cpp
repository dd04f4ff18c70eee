// Salt concentration statistics (CONCENT, WRITECONC).
#include "model/stats/concentration.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "io/channels.h"
#include "model/stats/stats_detail.h"

namespace brimot {
namespace {

// Compares predicted with observed salt concentration at each salt site and sends the scores to
// output channels or, under FITMODE, to result arrays. write_concentration_statistics passes the
// model's tables to WRITECONC, which pairs each salt site with a water site and calls
// concentration_statistics. That routine loads daily loads and flows into a ConcWork, lets CONCENT
// divide them, then scores the quotients by day, month, year and recession. One ConcWork serves
// all sites in turn, so whatever a site reads there must first be overwritten or cleared.
constexpr std::string_view kLine = "(I3,A7,I6,4F9.4,3F8.3,TR1,6F8.3)";
constexpr std::string_view kRow = "(A5,I6,4F9.4,3F8.3,TR1,6F8.3)";
constexpr std::string_view kRowRec = "(A5,I6,4F9.4,3F8.3,TR1,6F9.3)";
constexpr std::string_view kHeading = "salt concentration";

}  // namespace

void CONCENT(int32_t JSTART, int32_t JEND, std::span<const double> SQPRE,
             std::span<const double> SQOBS, std::span<const double> QWPRE,
             std::span<const double> QWOB, std::span<double> CSPRE, std::span<double> CSOB) {
  // Only the difference of the two day numbers matters, since the spans start at index 0: JSTART
  // 100 and JEND 102 give entries 0 to 2. The 64-bit width keeps the subtraction from overflowing,
  // and JEND below JSTART gives no passes.
  const int64_t n = static_cast<int64_t>(JEND) - JSTART + 1;
  for (int64_t k = 0; k < n; ++k) {
    const auto i = static_cast<std::size_t>(k);
    // An observed load of 6 over a flow of 2 gives 3. A day whose predicted flow is 0 still
    // counts, with a predicted concentration of 0.
    if (QWOB[i] > 0.0 && SQOBS[i] >= 0.0) {
      CSOB[i] = SQOBS[i] / QWOB[i];
      CSPRE[i] = QWPRE[i] > 0.0 ? SQPRE[i] / QWPRE[i] : 0.0;
    } else {
      CSOB[i] = -1.0;
    }
  }
}

ConcWork::ConcWork(const Model& m) {
  // A negative NDAY would turn into a huge size in the casts below, so it is raised to 0.
  const int32_t nday = std::max(m.d.NDAY, 0);
  for (std::vector<double>* v : {&QWP, &QWO, &QPRED, &QOBSV, &CSPRED, &CSOBS}) {
    v->assign(static_cast<std::size_t>(nday), 0.0);
  }
  CONCP.alloc(1, nday, 0.0f);
  CONCM.alloc(1, nday, 0.0f);
  ROW.alloc(1, 1);  // the one row, column 1
  for (Array<float>* a : {&OBSM, &PREDM, &JDM}) a->alloc(m.d.NMONTHS);
  for (Array<float>* a : {&OBSY, &PREDY, &JDY}) a->alloc(m.d.NYEARS);
  terms.reserve(static_cast<std::size_t>(nday));
}

int32_t concentration_flow_site(const Model& m, const Array<int32_t>& OSSUB, int32_t L) {
  const Array<int32_t>& OFSUB = m.d.OFSUB;
  for (int32_t j = 1; j <= OFSUB.size(); ++j) {
    if (OFSUB(j) == OSSUB(L)) return j;
  }
  // Sites count from 1, so 0 cannot be mistaken for a match.
  return 0;
}

ConcStats concentration_statistics(const Model& m, ConcWork& w, const Array2<float>& QP,
                                   const Array2<float>& QM, const Array2<float>& QWPRED,
                                   const Array2<float>& QWOBS, const Array<int32_t>& IFSUB,
                                   int32_t L, int32_t flow_site) {
  const DECLAR& d = m.d;
  // The arrays in w hold NDAY days, so QP may have no more days than that.
  const int32_t nday = QP.size2();
  const int32_t N = IFSUB(L);
  const stats_detail::Power pw(d);
  ConcStats s;
  // Without an observation column there is no valid N for the QM reads below.
  if (N < 1) return s;

  // The flows of the water site at the salt site's subcatchment.
  const bool predicted_flow = flow_site >= 1 && flow_site <= QWPRED.size1();
  // Predicted flow is stored by water site, observed flow by observation column, hence the second
  // lookup: site 2 with IFSUB(2) = 5 reads QWPRED(2, day) and QWOBS(5, day).
  const int32_t flow_column =
      flow_site >= 1 && flow_site <= d.IFSUB.size() ? d.IFSUB(flow_site) : 0;
  const bool observed_flow = flow_column >= 1 && flow_column <= QWOBS.size1();

  // Days with a present salt observation after the warm-up; the others enter as 0.
  int32_t NOBSL = 0;
  for (int32_t day = 1; day <= nday; ++day) {
    const auto i = static_cast<std::size_t>(day - 1);
    const bool present = day > d.NWARM && QM(N, day) > kPresent;
    NOBSL += present ? 1 : 0;
    w.QWP[i] = present && predicted_flow ? static_cast<double>(QWPRED(flow_site, day)) : 0.0;
    // A flow of 0 makes CONCENT mark the day as having no observed concentration.
    w.QWO[i] = present && observed_flow ? static_cast<double>(QWOBS(flow_column, day)) : 0.0;
    w.QPRED[i] = present ? static_cast<double>(QP(L, day)) : 0.0;
    w.QOBSV[i] = present ? static_cast<double>(QM(N, day)) : 0.0;
    // CONCENT skips this entry on rejected days, so without the reset the previous site's value
    // would remain.
    w.CSPRED[i] = 0.0;
    w.CSOBS[i] = 0.0;
  }
  if (NOBSL < 1) return s;
  // Set before any concentration is formed: a site with salt observations but no usable flow is
  // still reported, with NCONC 0 and the other statistics at their initial values.
  s.handled = true;

  const int32_t jend = d.JSTART + nday - 1;
  CONCENT(d.JSTART, jend, w.QPRED, w.QOBSV, w.QWP, w.QWO, w.CSPRED, w.CSOBS);
  int32_t NCONC = 0;
  for (int32_t day = 1; day <= nday; ++day) {
    const auto i = static_cast<std::size_t>(day - 1);
    // The one-row tables let the period routines treat this site as site 1, with ROW giving
    // observation column 1.
    w.CONCM(1, day) = day <= d.NWARM ? kMissing : static_cast<float>(w.CSOBS[i]);
    w.CONCP(1, day) = static_cast<float>(w.CSPRED[i]);
    NCONC += w.CONCM(1, day) > kPresent ? 1 : 0;
  }
  s.NCONC = NCONC;
  if (NCONC < 1) return s;

  RecessionResult r;
  RECESSION(m, d.JSTART, jend, w.CSPRED, w.CSOBS, r);

  // Monthly and annual totals over the days with an observed concentration.
  w.OBSM.fill(0.0f);
  w.PREDM.fill(0.0f);
  // NOBSL counts salt observations, not concentrations, but the period routines only test whether
  // it is above 0.
  CUMULATEMONTH(m, w.CONCP, w.CONCM, NOBSL, w.OBSM, w.PREDM, w.JDM, w.ROW, 1);
  s.EFFMO = stats_detail::period_efficiency(pw, w.OBSM, w.PREDM, w.JDM, d.NMONTHS, d.NWARM,
                                            stats_detail::kConcWarmStart, w.terms);
  w.OBSY.fill(0.0f);
  w.PREDY.fill(0.0f);
  CUMULATEYEAR(m, w.CONCP, w.CONCM, NOBSL, w.OBSY, w.PREDY, w.JDY, w.ROW, 1);
  s.EFFAN = stats_detail::period_efficiency(pw, w.OBSY, w.PREDY, w.JDY, d.NYEARS, d.NWARM,
                                            stats_detail::kConcWarmStart, w.terms);

  // Daily sums in day order, single precision; the predicted values as they are.
  float SO1 = 0.0f, SP1 = 0.0f, SAE = 0.0f, SSE = 0.0f;
  // The period efficiencies were handed the same scratch vector, so it is emptied before the daily
  // values go in.
  w.terms.clear();
  for (int32_t day = 1; day <= nday; ++day) {
    const float o = w.CONCM(1, day);
    // Written as a negation so that a NaN is skipped too.
    if (!(o > kPresent)) continue;
    const float po = pw(o);
    const float pp = pw(w.CONCP(1, day));
    SO1 += po;
    SP1 += pp;
    SAE += std::fabs(pp - po);
    SSE += (pp - po) * (pp - po);
    w.terms.push_back(static_cast<double>(po));
  }
  stats_detail::set_daily_fit(s, SO1, SAE, SSE, NCONC, w.terms);

  if (!d.RECSTAT) return s;
  stats_detail::set_recession_fit(s, r);
  s.EFFBAL = stats_detail::balance_closeness(SO1, SP1);
  return s;
}

void WRITECONC(Model& m, const Array2<float>& QP, const Array2<float>& QM,
               const Array2<float>& QWPRED, const Array2<float>& QWOBS, const ConcOutputs& out,
               const Array<int32_t>& OFSUB, const Array<int32_t>& IFSUB,
               const Array<int32_t>& SXFSUB, std::string_view TYPE) {
  const DECLAR& d = m.d;
  // Cut to five characters, then padded with blanks to fill the A5 field: "salt" becomes "salt"
  // plus one blank.
  std::string label(TYPE.substr(0, std::min<std::size_t>(TYPE.size(), 5)));
  label.resize(5, ' ');
  ConcWork w(m);
  for (int32_t L = 1; L <= OFSUB.size(); ++L) {
    // OFSUB here lists the sites being reported; the flow site is searched for in the model's own
    // d.OFSUB.
    const ConcStats s = concentration_statistics(m, w, QP, QM, QWPRED, QWOBS, IFSUB, L,
                                                 concentration_flow_site(m, OFSUB, L));
    if (!s.handled) continue;
    if (d.FITMODE) {
      // A handled site has N of at least 1, so it is a usable index for the result arrays.
      const int32_t N = IFSUB(L);
      out.EFFICIENCY(N) = s.EFF;
      out.EFFICMEA(N) = s.EFFMEAN;
      out.EFFICMED(N) = s.EFFMED;
      out.EFFICVAR(N) = s.EFFVAR;
      out.EFFICKUR(N) = s.EFFKUR;
      out.EFFICWT(N) = s.EFFBAL;
      out.EFFICN(N) = s.EFFNPT;
      out.EFFICMO(N) = s.EFFMO;
      out.EFFICAN(N) = s.EFFAN;
      continue;
    }
    const int32_t j = SXFSUB(L);
    // With RECSTAT off, a site without a water site gets no output at all; with it on, it still
    // gets the report line and only the annual row is dropped.
    if (!d.RECSTAT && j < 1) continue;
    // The order must match the formats: I6 takes NCONC, 4F9.4 the next four, 3F8.3 the three
    // efficiencies EFF, EFFMO and EFFAN, and the last group the remaining six.
    const std::initializer_list<io::Out> stats = {s.NCONC,  s.OMEAN,  s.OVAR,   s.MAE,     s.RMSE,
                                                  s.EFF,    s.EFFMO,  s.EFFAN,  s.EFFMEAN, s.EFFMED,
                                                  s.EFFVAR, s.EFFKUR, s.EFFBAL, s.EFFNPT};
    std::vector<io::Out> line{OFSUB(L), std::string_view(label)};
    line.insert(line.end(), stats.begin(), stats.end());
    std::vector<io::Out> row{std::string_view(label)};
    row.insert(row.end(), stats.begin(), stats.end());
    if (d.RECSTAT) m.ch.write_list(d.LUOUT, {kHeading});
    m.ch.write(d.LUOUT, kLine, line);
    if (j < 1) continue;
    // Successive water sites lie three units apart: with UFLOW 20, site 1 gives unit 24 and site 2
    // gives 27.
    const int32_t annual = 3 * j + d.UFLOW + 1;
    if (d.RECSTAT) m.ch.write_list(annual, {kHeading});
    m.ch.write(annual, d.RECSTAT ? kRowRec : kRow, row);
  }
}

void write_concentration_statistics(Model& m) {
  DECLAR& d = m.d;
  TRANS& t = m.t;
  if (!d.SPECSTAT || d.NOS < 1) return;
  // ConcOutputs is filled by position and its members share one type, so a swapped pair would
  // compile and store results in the wrong arrays.
  WRITECONC(m, t.SQP, t.SQM, t.QWPRED, t.QWOBS,
            ConcOutputs{t.EFFICSC, t.EFFIRECMX, t.EFFIRECMDX, t.EFFIRECVX, t.EFFIRECKX, t.EFFICWTSC,
                        t.EFFICNSC, t.EFFICMOSC, t.EFFICANSC},
            d.OSSUB, d.ISSUB, d.SXFSUB, "salt ");
}

}  // namespace brimot
