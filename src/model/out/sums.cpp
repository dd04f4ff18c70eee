#include "model/out/sums.h"

#include <cstdint>

#include "model/state.h"

namespace brimot {
namespace {

// XSUM from the store X: volumes per subcatchment, gathered down the live network (a live
// subcatchment draining out of the catchment or into one that is not live adds to element 0),
// then divided by the area drained.
void area_mean(const DECLAR& d, const Array<double>& X, Array<float>& XSUM) {
  XSUM(0) = 0.0f;
  for (int32_t k = 1; k <= d.NSUB; ++k) XSUM(k) = static_cast<float>(X(k) * d.AREA(k));
  for (int32_t k = d.NSUB; k >= 1; --k) {
    if (d.LIVESUB(k) <= 0) continue;
    const int32_t next = d.NEXT(k);
    const int32_t j = next > 0 && d.LIVESUB(next) > 0 ? next : 0;
    XSUM(j) = XSUM(j) + XSUM(k);
  }
  for (int32_t k = 0; k <= d.NSUB; ++k)
    XSUM(k) = d.TOTAREA(k) != 0.0f ? XSUM(k) / d.TOTAREA(k) : 0.0f;
}

}  // namespace

void SUMFLOWS(Model& m) {
  const DECLAR& d = m.d;
  const STOR& s = m.s;
  TRANS& t = m.t;
  area_mean(d, s.A, t.ASUM);
  area_mean(d, s.B, t.BSUM);
  area_mean(d, s.D, t.DSUM);
  area_mean(d, s.F, t.FSUM);
  for (int32_t k = 1; k <= d.NSUB; ++k) {
    if (d.LIVESUB(k) <= 0) continue;
    t.ANNET(k) = static_cast<float>(t.ANNET(k) + t.ET(k) * d.AREA(k));
    t.ANNPREC(k) = static_cast<float>(t.ANNPREC(k) + t.PREC(k) * d.AREA(k));
  }
}

}  // namespace brimot
