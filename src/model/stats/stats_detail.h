#pragma once
// Pieces shared by the statistics of the output sites (fit.cpp), the salt concentrations
// (concentration.cpp) and the monthly totals (monthly.cpp). Internal to src/model/stats/.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/array.h"
#include "model/state.h"
#include "model/stats/stats.h"

namespace brimot::stats_detail {

// x^F as the optimisation sums take it (single precision); x itself outside an optimisation run.
struct Power {
  bool fit;
  float F;
  explicit Power(const DECLAR& d) : fit(static_cast<bool>(d.FITMODE)), F(d.FITEXP) {}
  float operator()(float x) const { return fit ? std::pow(x, F) : x; }
};

// 1 - |o - p| / o, or the marker when either statistic was not formed or o is 0.
inline float closeness(float o, float p) {
  if (o == kNotFormed || p == kNotFormed || o == 0.0f) return kNoRecession;
  return 1.0f - std::fabs(o - p) / o;
}

// The balance efficiency of the observed and predicted sums (in double precision), or the
// marker when the observed sum is 0.
inline float balance_closeness(float SO1, float SP1) {
  if (SO1 == 0.0f) return kNoRecession;
  return static_cast<float>(1.0 - std::fabs(static_cast<double>(SO1) - static_cast<double>(SP1)) /
                                      static_cast<double>(SO1));
}

// 1 - |NRECO - NRECP| / NRECO of the recession counts, or the marker when NRECO is 0.
inline float count_closeness(int32_t NRECO, int32_t NRECP) {
  if (NRECO == 0) return kNoRecession;
  return 1.0f - std::fabs(static_cast<float>(NRECO) - static_cast<float>(NRECP)) /
                    static_cast<float>(NRECO);
}

// The recession efficiencies of `s` but the balance one, from the results of RECESSION.
inline void set_recession_fit(FitStats& s, const RecessionResult& r) {
  s.EFFMEAN = closeness(r.MEANO, r.MEANP);
  s.EFFMED = closeness(r.MEDO, r.MEDP);
  s.EFFVAR = closeness(r.VARO, r.VARP);
  s.EFFKUR = closeness(r.KURO, r.KURP);
  s.EFFNPT = count_closeness(r.NRECO, r.NRECP);
}

// The daily statistics OMEAN, OVAR, MAE, RMSE and EFF of `s` from the single-precision sums over
// the `count` days that count (count >= 1) and `terms`, the observed values as the sums took them.
inline void set_daily_fit(FitStats& s, float SO1, float SAE, float SSE, int32_t count,
                          const std::vector<double>& terms) {
  const double n = count;
  s.OMEAN = static_cast<float>(static_cast<double>(SO1) / n);
  s.OVAR = static_cast<float>(population_variance(terms));
  s.MAE = SAE / static_cast<float>(count);
  s.RMSE = static_cast<float>(std::sqrt(static_cast<double>(SSE) / n));
  s.EFF = s.OVAR > 0.0f ? 1.0f - s.RMSE * s.RMSE / s.OVAR : kNoVariance;
}

// Where the warm-up count of period_efficiency starts: at the first period for the series of
// the output sites, at none for the salt concentrations.
inline constexpr int32_t kSiteWarmStart = 1;
inline constexpr int32_t kConcWarmStart = 0;

// Efficiency of the period totals (months or years) over the counted periods. The warm-up
// periods are left out (their observed totals become -99.99): their count starts at
// `warm_start` (at most `periods`) and grows by one for each later period whose day position
// lies less than NWARM days after the first one's. A period whose observed total is absent does
// not count either.
inline float period_efficiency(const Power& pw, Array<float>& obs, const Array<float>& pred,
                               const Array<float>& JD, int32_t periods, int32_t nwarm,
                               int32_t warm_start, std::vector<double>& terms) {
  int32_t warm = std::min(warm_start, periods);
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
  const auto n = static_cast<int32_t>(terms.size());
  if (n < 1) return kNoVariance;
  const auto VAR = static_cast<float>(population_variance(terms));
  const auto RMSE = static_cast<float>(std::sqrt(static_cast<double>(SSE) / n));
  return VAR > 0.0f ? 1.0f - RMSE * RMSE / VAR : kNoVariance;
}

}  // namespace brimot::stats_detail
