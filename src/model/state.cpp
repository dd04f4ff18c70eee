#include "model/state.h"

namespace brimot {

Model::Model(io::Console& console) : ch(console) {}

void build_site_rows(Model& m) {
  DECLAR& d = m.d;
  const int32_t nsub = d.NSUB > 0 ? d.NSUB : 0;
  const int32_t nof = d.OFSUB.size();
  // ALLOC1 creates both arrays with these extents; re-create only if a caller changed them.
  if (!d.FROWSTART.allocated() || d.FROWSTART.lo() != 0 || d.FROWSTART.hi() != nsub) {
    d.FROWSTART.alloc_range(0, nsub);
  }
  if (!d.FROWS.allocated() || d.FROWS.size() != nof) d.FROWS.alloc(nof);
  // A counting sort by subcatchment keeps the sites of one subcatchment in site order: count
  // the sites of i into FROWSTART(i), turn the counts into running totals, then place each
  // site in the first free slot of its subcatchment.
  d.FROWSTART.fill(0);
  d.FROWS.fill(0);
  for (int32_t k = 1; k <= nof; ++k) {
    const int32_t isc = d.OFSUB(k);
    if (isc >= 1 && isc <= nsub) ++d.FROWSTART(isc);
  }
  for (int32_t i = 1; i <= nsub; ++i) d.FROWSTART(i) += d.FROWSTART(i - 1);
  Array<int32_t> filled;  // slots of subcatchment i taken so far
  filled.alloc(nsub);
  for (int32_t k = 1; k <= nof; ++k) {
    const int32_t isc = d.OFSUB(k);
    if (isc < 1 || isc > nsub) continue;
    d.FROWS(d.FROWSTART(isc - 1) + ++filled(isc)) = k;
  }
}

std::span<const int32_t> site_rows(const Model& m, int32_t isc) {
  const DECLAR& d = m.d;
  if (d.FROWSTART.lo() != 0 || isc < 1 || isc > d.FROWSTART.hi()) return {};
  const int32_t before = d.FROWSTART(isc - 1);
  const int32_t through = d.FROWSTART(isc);
  if (before < 0 || through <= before || through > d.FROWS.size()) return {};
  return {d.FROWS.data() + before, static_cast<std::size_t>(through - before)};
}

}  // namespace brimot
