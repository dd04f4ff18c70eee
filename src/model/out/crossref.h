#pragma once
// Output-site cross maps: for one quantity other than water, which of its sites lies at the
// subcatchment of each water site, and which water site lies at the subcatchment of each of its
// sites.
#include <cstdint>

#include "model/array.h"

namespace brimot {

struct Model;

// FXSUB(j) = the position in OSUB of the site at the subcatchment of water site j (the last such
// position when OSUB lists a subcatchment twice), 0 for none; XFSUB(i) = the position in OFSUB of
// the first water site at the subcatchment of OSUB(i), 0 for none. Both maps are cleared over
// their whole extent first. FXSUB has extent NOF, XFSUB that of OSUB.
void CROSSREF(Model& m, const Array<int32_t>& OSUB, Array<int32_t>& FXSUB, Array<int32_t>& XFSUB);

}  // namespace brimot
