// Fit statistics of one output site: daily, monthly and annual efficiencies, the balance
// efficiency and, for water, the recession efficiencies.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "model/stats/stats.h"
#include "model/stats/stats_detail.h"

namespace brimot {

// Scores one site's predicted series against its observations, using a population variance that
// divides by n: values 1 and 3 have mean 2 and variance 1, and an empty list gives 0.
// site_statistics first marks the counting days in the mask, and the daily sums and recession
// input both follow that mask. Monthly and yearly totals come from the period routines, and
// RECSTAT adds the balance and, for water, the recession scores. FitWork carries the buffers from
// site to site.
double population_variance(std::span<const double> values) {
  if (values.empty()) return 0.0;
  const double n = static_cast<double>(values.size());
  double s = 0.0;
  for (double v : values) s += v;
  const double mean = s / n;
  double ss = 0.0;
  for (double v : values) ss += (v - mean) * (v - mean);
  return ss / n;
}

FitWork::FitWork(const Model& m) {
  const auto nday = static_cast<std::size_t>(std::max(m.d.NDAY, 0));
  mask.assign(nday, 0);
  QPRED.assign(nday, 0.0);
  QOBSV.assign(nday, 0.0);
  for (Array<float>* a : {&OBSM, &PREDM, &JDM}) a->alloc(m.d.NMONTHS);
  for (Array<float>* a : {&OBSY, &PREDY, &JDY}) a->alloc(m.d.NYEARS);
  terms.reserve(nday);
}

SiteStats site_statistics(const Model& m, FitWork& w, const Array2<float>& QP,
                          const Array2<float>& QM, const Array<int32_t>& IFSUB, int32_t L,
                          bool water) {
  const DECLAR& d = m.d;
  const int32_t nday = QP.size2();
  const int32_t N = IFSUB(L);
  const stats_detail::Power pw(d);
  SiteStats s;

  // Days that count: after the warm-up, with a present observation.
  int32_t NOBSL = 0;
  for (int32_t day = 1; day <= nday; ++day) {
    // The test of N comes first because QM has no column to read when N is 0.
    const bool counts = N != 0 && day > d.NWARM && QM(N, day) > kPresent;
    w.mask[static_cast<std::size_t>(day - 1)] = counts ? 1 : 0;
    NOBSL += counts ? 1 : 0;
  }
  s.NOBSL = NOBSL;
  // A site without counting days leaves here with NOBSL 0 and no scores computed.
  if (NOBSL < 1) return s;

  // Daily sums, single precision, in day order, over the days that count.
  float SO1 = 0.0f, SP1 = 0.0f, SAE = 0.0f, SSE = 0.0f;
  w.terms.clear();
  for (int32_t day = 1; day <= nday; ++day) {
    if (!w.mask[static_cast<std::size_t>(day - 1)]) continue;
    const float o = QM(N, day);
    const float p = QP(L, day);
    if (pw.fit) {
      // Only the squared error uses the floored value: a prediction of -2 enters SSE as 0, while
      // SP1 and SAE take it unchanged.
      const float q = p < 1.0E-10f ? 0.0f : p;
      SO1 += pw(o);
      SP1 += pw(p);
      SAE += std::fabs(pw(p) - pw(o));
      const float e = pw(q) - pw(o);
      SSE += e * e;
    } else {
      SO1 += o;
      SP1 += p;
      SAE += std::fabs(p - o);
      SSE += (p - o) * (p - o);
    }
    w.terms.push_back(static_cast<double>(pw(o)));
  }
  // Must precede the period efficiencies, which receive the same terms vector; at this point it
  // holds exactly NOBSL values.
  stats_detail::set_daily_fit(s, SO1, SAE, SSE, NOBSL, w.terms);

  // Monthly and annual totals.
  w.OBSM.fill(0.0f);
  w.PREDM.fill(0.0f);
  CUMULATEMONTH(m, QP, QM, NOBSL, w.OBSM, w.PREDM, w.JDM, IFSUB, L);
  s.EFFMO = stats_detail::period_efficiency(pw, w.OBSM, w.PREDM, w.JDM, d.NMONTHS, d.NWARM,
                                            stats_detail::kSiteWarmStart, w.terms);
  w.OBSY.fill(0.0f);
  w.PREDY.fill(0.0f);
  CUMULATEYEAR(m, QP, QM, NOBSL, w.OBSY, w.PREDY, w.JDY, IFSUB, L);
  s.EFFAN = stats_detail::period_efficiency(pw, w.OBSY, w.PREDY, w.JDY, d.NYEARS, d.NWARM,
                                            stats_detail::kSiteWarmStart, w.terms);

  if (!d.RECSTAT) return s;
  s.EFFBAL = stats_detail::balance_closeness(SO1, SP1);
  if (!water) return s;

  // Recession ratios of the days that count; the other days enter as 0.
  for (int32_t day = 1; day <= nday; ++day) {
    const auto i = static_cast<std::size_t>(day - 1);
    // Zeroing the other days keeps warm-up values and missing-value marks out of the recession
    // input.
    w.QPRED[i] = w.mask[i] ? static_cast<double>(QP(L, day)) : 0.0;
    w.QOBSV[i] = w.mask[i] ? static_cast<double>(QM(N, day)) : 0.0;
  }
  RecessionResult r;
  RECESSION(m, d.JSTART, d.JSTART + nday - 1, w.QPRED, w.QOBSV, r);
  stats_detail::set_recession_fit(s, r);
  return s;
}

}  // namespace brimot
