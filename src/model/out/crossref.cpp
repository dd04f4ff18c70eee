/*
 * Pairs the sites of one quantity with the water sites by scanning OFSUB for the subcatchment of
 * each entry in OSUB.
 */
#include "model/out/crossref.h"

#include "model/state.h"

namespace brimot {

void CROSSREF(Model& m, const Array<int32_t>& OSUB, Array<int32_t>& FXSUB, Array<int32_t>& XFSUB) {
  const DECLAR& d = m.d;
  FXSUB.fill(0);
  XFSUB.fill(0);
  for (int32_t i = 1; i <= OSUB.size(); ++i) {
    for (int32_t j = 1; j <= d.NOF; ++j) {
      if (d.OFSUB(j) == OSUB(i)) {
        FXSUB(j) = i;
        XFSUB(i) = j;
        break;
      }
    }
  }
}

}  // namespace brimot
