// Fit statistics of one output site: daily, monthly and annual efficiencies, the balance
// efficiency and, for water, the recession efficiencies.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "model/stats/stats.h"

namespace brimot {
namespace {

// x^F as the optimisation sums take it (single precision); x itself outside an optimisation run.
struct Power {
  bool fit;
  float F;
  float operator()(float x) const { return fit ? std::pow(x, F) : x; }
};

// 1 - |o - p| / o, or the marker when either statistic was not formed or o is 0.
float closeness(float o, float p) {
  if (o == kNotFormed || p == kNotFormed || o == 0.0f) return kNoRecession;
  return 1.0f - std::fabs(o - p) / o;
}

// Efficiency of the period totals (months or years) over the counted periods: the first and
// each whose day position lies less than NWARM days after the first one's are left out (their
// observed totals become -99.99), as is every period whose observed total is absent.
float period_efficiency(const Power& pw, Array<float>& obs, const Array<float>& pred,
                        const Array<float>& JD, int32_t periods, int32_t nwarm,
                        std::vector<double>& terms) {
  int32_t warm = std::min(1, periods);
  for (int32_t k = 2; k <= periods; ++k) {
    if (JD(k) - JD(1) < static_cast<float>(nwarm)) ++warm;
  }
  for (int32_t k = 1; k <= warm; ++k) obs(k) = kMissing;
  terms.clear();
  float SSE = 0.0f;
  for (int32_t k = 1; k <= periods; ++k) {
    const float O = obs(k);
    if (!(O > kPresent)) continue;
    const float e = pw(pred(k)) - pw(O);
    SSE += e * e;
    terms.push_back(static_cast<double>(pw(O)));
  }
  const int32_t n = static_cast<int32_t>(terms.size());
  if (n < 1) return kNoVariance;
  const float VAR = static_cast<float>(population_variance(terms));
  const float RMSE = static_cast<float>(std::sqrt(static_cast<double>(SSE) / n));
  return VAR > 0.0f ? 1.0f - RMSE * RMSE / VAR : kNoVariance;
}

}  // namespace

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
                          const Array2<float>& QM, const Array<int32_t>& OFSUB,
                          const Array<int32_t>& IFSUB, int32_t L, bool water) {
  const DECLAR& d = m.d;
  const int32_t nday = QP.size2();
  const int32_t N = IFSUB(L);
  const Power pw{static_cast<bool>(d.FITMODE), d.FITEXP};
  SiteStats s;

  // Days that count: after the warm-up, with a present observation.
  int32_t NOBSL = 0;
  for (int32_t day = 1; day <= nday; ++day) {
    const bool counts = N != 0 && day > d.NWARM && QM(N, day) > kPresent;
    w.mask[static_cast<std::size_t>(day - 1)] = counts ? 1 : 0;
    NOBSL += counts ? 1 : 0;
  }
  s.NOBSL = NOBSL;
  if (NOBSL < 1) return s;

  // Daily sums, single precision, in day order, over the days that count.
  float SO1 = 0.0f, SP1 = 0.0f, SAE = 0.0f, SSE = 0.0f;
  w.terms.clear();
  for (int32_t day = 1; day <= nday; ++day) {
    if (!w.mask[static_cast<std::size_t>(day - 1)]) continue;
    const float o = QM(N, day);
    const float p = QP(L, day);
    if (pw.fit) {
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
  const double n = NOBSL;
  s.OMEAN = static_cast<float>(static_cast<double>(SO1) / n);
  s.OVAR = static_cast<float>(population_variance(w.terms));
  s.MAE = SAE / static_cast<float>(NOBSL);
  s.RMSE = static_cast<float>(std::sqrt(static_cast<double>(SSE) / n));
  s.EFF = s.OVAR > 0.0f ? 1.0f - s.RMSE * s.RMSE / s.OVAR : kNoVariance;

  // Monthly and annual totals.
  w.OBSM.fill(0.0f);
  w.PREDM.fill(0.0f);
  CUMULATEMONTH(m, QP, QM, NOBSL, w.OBSM, w.PREDM, w.JDM, OFSUB, IFSUB, L);
  s.EFFMO = period_efficiency(pw, w.OBSM, w.PREDM, w.JDM, d.NMONTHS, d.NWARM, w.terms);
  w.OBSY.fill(0.0f);
  w.PREDY.fill(0.0f);
  CUMULATEYEAR(m, QP, QM, NOBSL, w.OBSY, w.PREDY, w.JDY, OFSUB, IFSUB, L);
  s.EFFAN = period_efficiency(pw, w.OBSY, w.PREDY, w.JDY, d.NYEARS, d.NWARM, w.terms);

  if (!d.RECSTAT) return s;
  s.EFFBAL = SO1 == 0.0f ? kNoRecession
                         : static_cast<float>(1.0 - std::fabs(static_cast<double>(SO1) -
                                                              static_cast<double>(SP1)) /
                                                        static_cast<double>(SO1));
  if (!water) return s;

  // Recession ratios of the days that count; the other days enter as 0.
  for (int32_t day = 1; day <= nday; ++day) {
    const auto i = static_cast<std::size_t>(day - 1);
    w.QPRED[i] = w.mask[i] ? static_cast<double>(QP(L, day)) : 0.0;
    w.QOBSV[i] = w.mask[i] ? static_cast<double>(QM(N, day)) : 0.0;
  }
  RecessionResult r;
  RECESSION(m, d.JSTART, d.JSTART + nday - 1, w.QPRED, w.QOBSV, r);
  s.EFFMEAN = closeness(r.MEANO, r.MEANP);
  s.EFFMED = closeness(r.MEDO, r.MEDP);
  s.EFFVAR = closeness(r.VARO, r.VARP);
  s.EFFKUR = closeness(r.KURO, r.KURP);
  s.EFFNPT = r.NRECO == 0
                 ? kNoRecession
                 : 1.0f - std::fabs(static_cast<float>(r.NRECO) - static_cast<float>(r.NRECP)) /
                              static_cast<float>(r.NRECO);
  return s;
}

}  // namespace brimot
