// The daily rainfall of every subcatchment from the gauges that reported.
#include <cstdint>

#include "tools/quillap/quillap.h"

namespace brimot::quillap {

namespace {

// The thresholds are single-precision constants compared with single-precision values.
constexpr float kScanLimit = 0.05f;     // the scan stops at a value this large
constexpr float kRainLimit = 0.01f;     // a day with a value this large is distributed
constexpr float kReportLimit = -0.01f;  // a day with a value this large reported
constexpr float kPrimaryFloor = -0.1f;  // a primary value above this enters the mean
constexpr float kReserveFloor = -0.5f;  // a reserve value above this enters the mean

// Each addition is formed in double precision and rounded back to single precision.
inline void add_weighted(float& wsum, float& sumw, float x, double w) {
  wsum = static_cast<float>(static_cast<double>(wsum) + static_cast<double>(x) * w);
  sumw = static_cast<float>(static_cast<double>(sumw) + w);
}

void distribute_primary(RainBuild& b, const float* x) {
  for (int32_t s = 1; s <= b.NSUB; ++s) {
    float wsum = 0.0f, sumw = 0.0f;
    int32_t used = 0;
    for (int32_t q = 1; q <= 4; ++q) {
      // The quadrant's primaries by weight, largest first: the first NPERDIR that report fill
      // its slots in that order.
      int32_t taken = 0;
      const int32_t end = b.order_start(q + 1, s);
      for (int32_t i = b.order_start(q, s); i < end && taken < b.NPERDIR; ++i) {
        const int32_t k = b.order[static_cast<std::size_t>(i)];
        const float v = x[k - 1];
        if (!(v > kPrimaryFloor)) continue;
        add_weighted(wsum, sumw, v, b.WGT(k, s));
        ++b.NUMUSED(k, s);
        ++taken;
      }
      used += taken;
    }
    b.R(s) = (used > 0 && sumw > 0.0f) ? wsum / sumw : 0.0f;
  }
}

void distribute_reserve(RainBuild& b, const float* x) {
  const int32_t first = b.NPRIM + 1, last = b.NPRIM + b.NRES;
  for (int32_t s = 1; s <= b.NSUB; ++s) {
    float wsum = 0.0f, sumw = 0.0f;
    for (int32_t k = first; k <= last; ++k) {
      const float v = x[k - 1];
      if (v > kReserveFloor) add_weighted(wsum, sumw, v, b.WGT(k, s));
    }
    b.R(s) = sumw > 0.0f ? wsum / sumw : 0.0f;
  }
}

}  // namespace

void distribute_day(RainBuild& b, int32_t d) {
  // Gauge values of day d, gauge k at x[k - 1].
  const float* x = b.NGAUGE > 0 ? &b.X(1, d) : nullptr;

  float maxr = -10000.0f;
  int32_t i = 0;
  while (maxr < kScanLimit && i < b.NPRIM) {
    ++i;
    if (x[i - 1] > maxr) maxr = x[i - 1];
  }

  if (maxr >= kRainLimit) {
    distribute_primary(b, x);
  } else if (maxr >= kReportLimit) {
    b.R.fill(0.0f);
    ++b.NZERODAYS;
  } else {
    while (maxr < kScanLimit && i < b.NPRIM + b.NRES) {
      ++i;
      if (x[i - 1] > maxr) maxr = x[i - 1];
    }
    if (maxr >= kRainLimit) {
      distribute_reserve(b, x);
      ++b.NRESDAYS;
    } else {
      b.R.fill(0.0f);
      ++b.NZERODAYS;
    }
  }

  for (int32_t s = 1; s <= b.NSUB; ++s) b.AVRAIN(s) += static_cast<double>(b.R(s));
}

}  // namespace brimot::quillap
