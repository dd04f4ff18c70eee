// Rain-gauge weights, the periods of the rainfall files and the daily rainfall of every
// subcatchment.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "io/channels.h"
#include "io/series_file.h"
#include "model/input/load.h"
#include "model/state.h"

namespace brimot {
namespace {

constexpr int32_t kPrimaryBase = 21;       // primary gauge j is on channel 21 + j
constexpr int kSubcatchmentRainUnit = 22;  // the subcatchment rainfall file

using load_detail::read_record_value;

// A day's value of a gauge whose file holds days first..last, or -99.99 outside that period.
float gauge_value(Model& m, int unit, int32_t first, int32_t last, int32_t day) {
  if (day < first || day > last) return io::kMissing;
  return read_record_value(m, m.ch.record(unit), unit, int64_t{day} - first + m.d.NSERHEAD + 1);
}

// A day that takes its rainfall from a reserve gauge or has none: its line in the error log,
// which a simulation run alone keeps.
void log_day(Model& m, const char* form) {
  const DECLAR& d = m.d;
  if (d.FITMODE) return;
  m.ch.write(d.UFLOW + 1, form, {d.IMDAY, d.IMONTH, d.IYEAR});
}

void no_rainfall_day(Model& m) {
  log_day(m, "('WARNING:  No rainfall data is available for ',I2.2,'-',I2.2,'-',I4,'.')");
  ++m.d.NDRYDAYS;
  m.t.PREC.fill(0.0f);
}

// The day's record of the subcatchment rainfall file, taken as it stands.
void subcatchment_rainfall(Model& m, int32_t day) {
  const DECLAR& d = m.d;
  if (day < d.IRSTART(1) || day > d.IREND(1)) {
    no_rainfall_day(m);
    return;
  }
  load_detail::read_record_values(m, kSubcatchmentRainUnit, int64_t{day} - d.IRSTART(1) + 2,
                                  m.t.PREC);
}

// PREC of every subcatchment as the weighted mean of the gauges `gauges` (offsets j - 1, in list
// order) with the day's values r. Each subcatchment's two sums run over the gauges in order;
// four subcatchments are summed side by side so that their sums do not wait on each other. A
// subcatchment that is not live has weight 0 from every gauge and gets 0, as the sums give.
void weighted_rainfall(Model& m, const std::vector<int32_t>& gauges, const std::vector<float>& r) {
  const DECLAR& d = m.d;
  TRANS& t = m.t;
  const int32_t nsub = d.NSUB;
  const auto mean = [](float p, float wsum) { return wsum > 0.0f ? p / wsum : p; };
  int32_t k = 1;
  for (; k + 3 <= nsub; k += 4) {
    if ((d.LIVESUB(k) | d.LIVESUB(k + 1) | d.LIVESUB(k + 2) | d.LIVESUB(k + 3)) == 0) {
      for (int32_t i = k; i < k + 4; ++i) t.PREC(i) = 0.0f;
      continue;
    }
    // The weights of subcatchment k lie together: w0[j - 1] is the weight of gauge j.
    const float* w0 = &d.WGT(1, k);
    const float* w1 = &d.WGT(1, k + 1);
    const float* w2 = &d.WGT(1, k + 2);
    const float* w3 = &d.WGT(1, k + 3);
    float p0 = 0.0f, p1 = 0.0f, p2 = 0.0f, p3 = 0.0f;
    float s0 = 0.0f, s1 = 0.0f, s2 = 0.0f, s3 = 0.0f;
    for (const int32_t g : gauges) {
      const float rg = r[static_cast<std::size_t>(g)];
      p0 += rg * w0[g];
      s0 += w0[g];
      p1 += rg * w1[g];
      s1 += w1[g];
      p2 += rg * w2[g];
      s2 += w2[g];
      p3 += rg * w3[g];
      s3 += w3[g];
    }
    t.PREC(k) = mean(p0, s0);
    t.PREC(k + 1) = mean(p1, s1);
    t.PREC(k + 2) = mean(p2, s2);
    t.PREC(k + 3) = mean(p3, s3);
  }
  for (; k <= nsub; ++k) {
    if (d.LIVESUB(k) == 0) {
      t.PREC(k) = 0.0f;
      continue;
    }
    const float* w = &d.WGT(1, k);
    float p = 0.0f, wsum = 0.0f;
    for (const int32_t g : gauges) {
      p += r[static_cast<std::size_t>(g)] * w[g];
      wsum += w[g];
    }
    t.PREC(k) = mean(p, wsum);
  }
}

}  // namespace

void INITIALIZE(Model& m) {
  DECLAR& d = m.d;
  d.NDRYDAYS = 0;
  d.NRESDAYS = 0;
  d.IDAY = 0;
  m.t.QGEN.fill(0.0);
  // In 64 bits: a zone of 2148 or more would wrap round in 32.
  const int64_t zone_offset = int64_t{d.NZONE} * 1000000;
  if (d.NRAINP < 1) return;
  for (int32_t j = 1; j <= d.NRAINP; ++j) {
    const int unit = kPrimaryBase + j;
    m.ch.read_rec(unit, 1, {d.XR(j)});
    m.ch.read_rec(unit, 2, {d.YR(j)});
    if (d.YR(j) > zone_offset) {
      // Only a negative zone could take the easting outside 32 bits; it is held at the limit.
      const int64_t east = d.YR(j) - zone_offset;
      d.YR(j) = static_cast<int32_t>(std::min<int64_t>(east, std::numeric_limits<int32_t>::max()));
    }
    const auto xr = static_cast<float>(d.XR(j));
    const auto yr = static_cast<float>(d.YR(j));
    for (int32_t k = 1; k <= d.NSUB; ++k) {
      const float dx = xr - static_cast<float>(d.XS(k));
      const float dy = yr - static_cast<float>(d.YS(k));
      // Inverse distance in map units, a distance below 1 counting as 1.
      const float dist2 = std::max(dx * dx + dy * dy, 1.0f);
      d.WGT(j, k) = (1.0f / std::sqrt(dist2)) * static_cast<float>(d.LIVESUB(k));
    }
  }
}

void READSTART(Model& m, int32_t first_channel, int32_t count, Array<int32_t>& START,
               Array<int32_t>& END) {
  if (first_channel == kPrimaryBase && count == 0) {
    int32_t subcatchments = 0;  // read and not used
    m.ch.read_rec(kSubcatchmentRainUnit, 1, {subcatchments, START(1), END(1)});
    return;
  }
  for (int32_t i = 1; i <= count; ++i) {
    m.ch.read_rec(first_channel + i, 3, {START(i)});
    m.ch.read_rec(first_channel + i, 4, {END(i)});
  }
}

void RAINDIST(Model& m) {
  DECLAR& d = m.d;
  TRANS& t = m.t;
  const int32_t day = d.JDAY;
  if (d.NRAINP == 0) {
    subcatchment_rainfall(m, day);
    return;
  }

  // The primary gauges with a value today (as offsets j - 1), in list order, and their values;
  // the others add nothing to either sum.
  std::vector<int32_t> with_data;
  std::vector<float> r(static_cast<std::size_t>(d.NRAINP), 0.0f);
  with_data.reserve(static_cast<std::size_t>(d.NRAINP));
  for (int32_t j = 1; j <= d.NRAINP; ++j) {
    const float v = gauge_value(m, kPrimaryBase + j, d.IRSTART(j), d.IREND(j), day);
    if (v >= 0.0f) {
      r[static_cast<std::size_t>(j - 1)] = v;
      with_data.push_back(j - 1);
    }
  }
  if (!with_data.empty()) {
    weighted_rainfall(m, with_data, r);
    return;
  }

  for (int32_t v = 1; v <= d.NRAINR; ++v) {
    const float value = gauge_value(m, d.URAINR + v, d.IXSTART(v), d.IXEND(v), day);
    if (value >= 0.0f) {
      log_day(m, "('NOTE:  Reserve rainfall data used on ',I2.2,'-',I2.2,'-',I4,'.')");
      ++d.NRESDAYS;
      t.PREC.fill(value);
      return;
    }
  }
  no_rainfall_day(m);
}

}  // namespace brimot
