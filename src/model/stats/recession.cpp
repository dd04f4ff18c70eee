// Recession ratios of an observed and a predicted daily series (RECESSION).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/stats/stats.h"

namespace brimot {
namespace {

constexpr float kLow = 1.0E-4f;  // smallest ratio taken
constexpr float kWidth = 0.04f;  // histogram bin width
constexpr int32_t kBins = 25;

struct Moments {
  float mean = kNotFormed, var = kNotFormed, kur = kNotFormed, med = kNotFormed;
};

// Histogram median of the collected ratios: the point where the line through the cumulative
// frequencies of bins k and k + 1 reaches 0.5. Ratios below the first bin count in bin 1.
float histogram_median(const std::vector<double>& rec) {
  std::array<int32_t, kBins + 1> count{};
  int32_t binned = 0;
  for (double v : rec) {
    if (!(v > 0.0)) continue;
    const float x = static_cast<float>(v / static_cast<double>(kWidth));
    const int32_t k = std::clamp(static_cast<int32_t>(x), 1, kBins);
    ++count[static_cast<std::size_t>(k)];
    ++binned;
  }
  if (binned == 0) return kNotFormed;
  std::array<double, kBins + 1> cum{};
  for (int32_t k = 1; k <= kBins; ++k) {
    const float f =
        static_cast<float>(count[static_cast<std::size_t>(k)]) / static_cast<float>(binned);
    cum[static_cast<std::size_t>(k)] =
        (k == 1 ? 0.0 : cum[static_cast<std::size_t>(k - 1)]) + static_cast<double>(f);
  }
  for (int32_t k = 1; k <= kBins - 1; ++k) {
    const double c0 = cum[static_cast<std::size_t>(k)];
    const double c1 = cum[static_cast<std::size_t>(k + 1)];
    if (!(c0 <= 0.5 && c1 >= 0.5)) continue;
    const float g = static_cast<float>((c1 - c0) / static_cast<double>(kWidth));
    if (g == 0.0f) return kNotFormed;
    const float h =
        static_cast<float>(c0 - static_cast<double>(g * static_cast<float>(k) * kWidth));
    return (0.5f - h) / g;
  }
  return kNotFormed;
}

// Mean, variance and kurtosis of the n counted ratios, of which `rec` holds those collected
// (the others, ratios equal to the lower limit, enter as 0 as they do in the sums); in an
// optimisation run of the ratios raised to FITEXP. Central moments in double precision with the
// mean first.
Moments moments(const Model& m, const std::vector<double>& rec, int32_t n, bool spread) {
  Moments r;
  if (n < 1) return r;
  const bool fit = m.d.FITMODE;
  const double F = static_cast<double>(m.d.FITEXP);
  auto w = [&](double v) { return fit ? std::pow(v, F) : v; };
  double s1 = 0.0;
  for (double v : rec) s1 += w(v);
  const double mean = s1 / n;
  r.mean = static_cast<float>(mean);
  if (!spread) return r;
  const double absent = static_cast<double>(n) - static_cast<double>(rec.size());
  double m2 = 0.0, m4 = 0.0;
  for (double v : rec) {
    const double e = w(v) - mean;
    const double e2 = e * e;
    m2 += e2;
    m4 += e2 * e2;
  }
  m2 += absent * mean * mean;
  m4 += absent * (mean * mean) * (mean * mean);
  const double var = m2 / n;
  r.var = static_cast<float>(var);
  if (var > 0.0) r.kur = static_cast<float>(m4 / n / (var * var));
  r.med = histogram_median(rec);
  return r;
}

}  // namespace

void RECESSION(const Model& m, int32_t JSTART, int32_t JEND, std::span<const double> QPRE,
               std::span<const double> QOBS, RecessionResult& r) {
  const int32_t n = JEND - JSTART + 1;
  std::vector<double> recqm, recqp;
  int32_t NRECO = 0, NRECP = 0;
  // The ratio of days i + 1 and i of `q` when it can be formed: counted from the lower limit,
  // collected above it.
  const auto ratio = [](std::span<const double> q, int32_t i, int32_t& count,
                        std::vector<double>& rec) {
    const double q0 = q[static_cast<std::size_t>(i - 1)];
    const double q1 = q[static_cast<std::size_t>(i)];
    if (!(q0 > 0.0 && q1 >= 0.0)) return false;
    const double f = q1 / q0;
    const double low = static_cast<double>(kLow);
    if (f >= low && f < 1.0) ++count;
    if (f > low && f < 1.0) rec.push_back(f);
    return true;
  };
  // A predicted ratio only where the observed one is formed.
  for (int32_t i = 1; i <= n - 1; ++i) {
    if (ratio(QOBS, i, NRECO, recqm)) ratio(QPRE, i, NRECP, recqp);
  }
  // The sums run from the largest ratio down.
  std::sort(recqm.begin(), recqm.end(), std::greater<double>());
  std::sort(recqp.begin(), recqp.end(), std::greater<double>());

  const Moments o = moments(m, recqm, NRECO, true);
  const Moments p = moments(m, recqp, NRECP, NRECP >= 2);
  r.MEANO = o.mean;
  r.VARO = o.var;
  r.KURO = o.kur;
  r.MEDO = o.med;
  r.MEANP = p.mean;
  r.VARP = p.var;
  r.KURP = p.kur;
  r.MEDP = p.med;
  r.NRECO = NRECO;
  r.NRECP = NRECP;
}

}  // namespace brimot
