// Observed daily series into the observed tables, as amounts per unit area upstream.
#include <cmath>
#include <cstdint>

#include "io/channels.h"
#include "io/series_file.h"
#include "model/input/load.h"
#include "model/state.h"

namespace brimot {

void LOADDAT(Model& m, const Array<int32_t>& ISUB, const Array<int32_t>& OSUB, int32_t base,
             Array2<float>& QMEAS) {
  const DECLAR& d = m.d;
  for (int32_t i = 1; i <= OSUB.size(); ++i) {
    const int32_t k = ISUB(i);
    if (k <= 0) continue;
    const int32_t c = base + k;
    int32_t first = 0, last = 0;
    m.ch.read_rec(c, 3, {first});
    m.ch.read_rec(c, 4, {last});
    // Thousands of m3 over km2 give mm; tonnes over km2 give g/m2. A site without area upstream
    // (refused by the set-up) would divide by zero: its values are missing instead.
    const float area = d.TOTAREA(OSUB(i));
    const bool has_area = area > 0.0f;
    io::RecordFile& f = m.ch.record(c);
    for (int32_t j = 1; j <= d.NDAY; ++j) {
      const int64_t day = int64_t{d.JSTART} + j - 1;
      float v = io::kMissing;
      if (day >= first && day <= last) {
        v = load_detail::read_record_value(m, f, c, day - first + d.NSERHEAD + 1);
      }
      // A value that is not a finite number (NaN, Inf) is missing too: never data.
      QMEAS(k, j) = (std::isfinite(v) && v >= 0.0f && has_area) ? v / area : io::kMissing;
    }
    m.ch.close(c);
  }
}

}  // namespace brimot
