/*
 * Closes a day by turning the volumes in AFILL into depths in store A, before the sums and store
 * records are made.
 */
#include "model/driver/dayclose.h"

#include <cstdint>

#include "model/out/outfiles.h"
#include "model/out/sums.h"
#include "model/state.h"

namespace brimot {

void add_channel_losses(Model& m) {
  const DECLAR& d = m.d;
  for (int32_t k = 1; k <= d.NSUB; ++k) {
    if (d.AREA(k) == 0.0) continue;
    // With AFILL 50 and AREA 1000, A rises by 0.05.
    m.s.A(k) = m.s.A(k) + static_cast<double>(m.t.AFILL(k)) / d.AREA(k);
  }
}

void day_close(Model& m) {
  add_channel_losses(m);
  SUMFLOWS(m);
  write_store_records(m);  // none in an optimisation run
}

}  // namespace brimot
