// MONTHOUT: the monthly totals of every site of one kind and their monthly efficiency.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/stats/stats.h"
#include "model/stats/stats_detail.h"

namespace brimot {

// Builds monthly totals for each site, keeping predictions by site in CUMMOQP and observations by
// observation column in CUMMOQM. From those stored totals it derives a monthly efficiency, which
// goes to EFFM only when pw.fit is set.
void MONTHOUT(const Model& m, const Array2<float>& QP, const Array2<float>& QM,
              const Array<int32_t>& OFSUB, const Array<int32_t>& IFSUB, Array2<float>& CUMMOQP,
              Array2<float>& CUMMOQM, Array<float>& EFFM) {
  const DECLAR& d = m.d;
  const int32_t months = d.NMONTHS;
  const stats_detail::Power pw(d);
  Array<float> OBSM, PREDM, JDM;
  for (Array<float>* a : {&OBSM, &PREDM, &JDM}) a->alloc(months);
  std::vector<double> terms;
  terms.reserve(static_cast<std::size_t>(std::max(months, 0)));

  for (int32_t L = 1; L <= OFSUB.size(); ++L) {
    const int32_t N = IFSUB(L);
    int32_t NOBSL = 0;
    if (N >= 1) {
      for (int32_t day = std::max(d.NWARM, 0) + 1; day <= QM.size2(); ++day)
        NOBSL += QM(N, day) > kPresent ? 1 : 0;
    }
    // CUMULATEMONTH writes nothing for an observed site with no counted days, so without this
    // reset the previous site's totals would be stored again.
    for (Array<float>* a : {&OBSM, &PREDM, &JDM}) a->fill(0.0f);
    CUMULATEMONTH(m, QP, QM, NOBSL, OBSM, PREDM, JDM, IFSUB, L);
    for (int32_t k = 1; k <= months; ++k) CUMMOQP(L, k) = PREDM(k);
    if (N < 1) continue;  // no observed row, no efficiency
    for (int32_t k = 1; k <= months; ++k) CUMMOQM(N, k) = OBSM(k);

    float SSEMO = 0.0f;
    terms.clear();
    for (int32_t k = 1; k <= months; ++k) {
      const float O = CUMMOQM(N, k);
      if (!(O > -0.001f)) continue;
      const float e = pw(CUMMOQP(L, k)) - pw(O);
      SSEMO += e * e;
      terms.push_back(static_cast<double>(pw(O)));
    }
    const int32_t NOBSMO = static_cast<int32_t>(terms.size());
    // This value stands when no month qualifies or the observed totals do not vary, which would
    // mean dividing by 0.
    float EFFMO = kMonthOutNoVariance;
    if (NOBSMO >= 1) {
      const float VARMO = static_cast<float>(population_variance(terms));
      const float RMSEMO = std::sqrt(SSEMO / static_cast<float>(NOBSMO));
      // A squared-error sum of 4 over 4 months with variance 2 gives 1 - 1 / 2 = 0.5.
      if (VARMO != 0.0f) EFFMO = 1.0f - RMSEMO * RMSEMO / VARMO;
    }
    if (pw.fit) EFFM(N) = EFFMO;
  }
}

}  // namespace brimot
