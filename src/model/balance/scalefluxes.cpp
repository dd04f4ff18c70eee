#include "model/balance/balance.h"

namespace brimot {

bool SCALEFLUXES(double& BAL, float& FLUX1, float& FLUX2, float& FLUX3, float& FLUX4,
                 float& FLUX5) {
  bool within = true;
  const float FLUXSUM = FLUX1 + FLUX2 + FLUX3 + FLUX4 + FLUX5;
  if (FLUXSUM > 0.0f || FLUXSUM != FLUXSUM) {
    float FK = static_cast<float>(BAL / FLUXSUM + 1.0);
    // A deficit larger than the outflows empties them; none grows or changes sign.
    if (!(FK >= 0.0f)) {
      FK = 0.0f;
      within = false;
    } else if (FK > 1.0f) {
      FK = 1.0f;
      within = false;
    }
    for (float* f : {&FLUX1, &FLUX2, &FLUX3, &FLUX4, &FLUX5}) {
      if (*f > 0.0f) *f = *f * FK;
    }
  }
  BAL = 0.0;
  return within;
}

}  // namespace brimot
