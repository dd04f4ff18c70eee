// The sub-link network of a catchment, built once per run.
#include <cstdint>

#include "model/route/route.h"

namespace brimot {

void SETLINKS(Model& m) {
  DECLAR& d = m.d;
  const int32_t nsub = d.NSUB;
  // The per-sub-link arrays are created with extent NSUBLK; no range is given out beyond them.
  const int32_t extent = d.OLDLINK.size();
  d.LAKLINK.fill(0);
  d.SUBLKNEXT.fill(0);
  int32_t total = 0;
  for (int32_t j = 1; j <= nsub; ++j) {
    const int32_t n = d.NEWLINKS(j);
    if (n <= 0 || n > extent - total) {
      d.MAXLN(j) = 0;
      continue;
    }
    total += n;
    d.MAXLN(j) = total;
    const int32_t first = total - n + 1;
    // Only a lower-numbered link has its MAXLN set by now; any other drains out of the network.
    const int32_t down = d.NEXT(j);
    const bool below = down >= 1 && down < j;
    const float len = d.LINKLEN(j) / static_cast<float>(n);
    for (int32_t l = first; l <= total; ++l) {
      d.OLDLINK(l) = j;
      d.SUBLKNEXT(l) = l > first ? l - 1 : (below ? d.MAXLN(down) : 0);
      d.SUBLKLEN(l) = len;
    }
  }
  for (int32_t k = 1; k <= d.NLAK; ++k) {
    const int32_t j = d.IDLAK(k);
    if (j < 1 || j > nsub || d.MAXLN(j) <= 0) continue;
    d.LAKLINK(d.MAXLN(j) - d.NEWLINKS(j) + 1) = k;
  }
}

}  // namespace brimot
