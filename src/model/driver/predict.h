#pragma once
// The day's predictions at the output sites: what left each site's link during the real routing
// pass, per unit of the area upstream of the site.
#include <cstdint>

namespace brimot {

struct Model;

// The outlet sub-link of link `sub` (the lowest-numbered of its sub-links); 0 when the link has
// no sub-link.
int32_t outlet_sublink(const Model& m, int32_t sub);

// Water (QP, with QWPRED and, for observed sites, QWOBS), salt, soluble phosphorus, nitrate and
// ammonium predictions of day IDAY at every site of each kind, from the outflows of the outlet
// sub-link of the site's link. A site whose link has no sub-link, or whose area upstream is 0,
// predicts 0.
void predict_dissolved(Model& m);

// SEDIN, PPIN and NPIN cleared over their whole extent, ahead of the sediment step.
void clear_sediment_inflows(Model& m);

// Sediment, total-phosphorus and total-nitrogen predictions of day IDAY, from the sediment
// step's link outflows and the dissolved outflows of the outlet sub-link. Run only when
// sediment or a nutrient is simulated (NUTRI), after the sediment step.
void predict_particulate(Model& m);

}  // namespace brimot
