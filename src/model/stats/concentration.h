#pragma once
// Salt concentration statistics: at every observed salt site, the observed and predicted daily
// concentration (load per unit area over flow depth, g/l) compared as the series statistics
// compare loads. The end of a run calls, right after the salt statistics (and, in an
// optimisation run, after the best efficiency is updated from them), when SPECSTAT is on and
// the run has salt sites:
//   write_concentration_statistics(m);
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "model/array.h"
#include "model/state.h"
#include "model/stats/stats.h"

namespace brimot {

// Daily concentrations of one site over days 1 .. JEND - JSTART + 1: on a day with observed flow
// above 0 and observed load at least 0, CSOB = SQOBS / QWOB and CSPRE = SQPRE / QWPRE (0 when the
// predicted flow is not above 0); on any other day CSOB = -1 and CSPRE is left as it is.
void CONCENT(int32_t JSTART, int32_t JEND, std::span<const double> SQPRE,
             std::span<const double> SQOBS, std::span<const double> QWPRE,
             std::span<const double> QWOB, std::span<double> CSPRE, std::span<double> CSOB);

// The statistics of one salt site's concentrations, under the names of the series statistics;
// NCONC is the number of days with an observed concentration after the warm-up.
struct ConcStats : FitStats {
  bool handled = false;  // the site has present salt observations after the warm-up
  int32_t NCONC = 0;
};

// Working arrays of one WRITECONC call, sized once for the run and reused for every site.
struct ConcWork {
  explicit ConcWork(const Model& m);
  std::vector<double> QWP, QWO, QPRED, QOBSV, CSPRED, CSOBS;  // NDAY
  Array2<float> CONCP, CONCM;                                 // (1, NDAY): the site's row
  Array<int32_t> ROW;                                         // (1) = 1: that row's column
  Array<float> OBSM, PREDM, JDM;                              // NMONTHS
  Array<float> OBSY, PREDY, JDY;                              // NYEARS
  std::vector<double> terms;                                  // scratch for the variances
};

// The water site whose flow salt site L uses: the first water site (OFSUB of the model) at the
// salt site's subcatchment OSSUB(L); 0 when there is none.
int32_t concentration_flow_site(const Model& m, const Array<int32_t>& OSSUB, int32_t L);

// The statistics of salt site L: loads from row L of QP and column IFSUB(L) of QM, flows from
// row `flow_site` of QWPRED and column IFSUB(flow_site) (of the model's water sites) of QWOBS;
// flow_site 0: no flow, so no concentration. Days 1 .. NWARM count as missing.
ConcStats concentration_statistics(const Model& m, ConcWork& w, const Array2<float>& QP,
                                   const Array2<float>& QM, const Array2<float>& QWPRED,
                                   const Array2<float>& QWOBS, const Array<int32_t>& IFSUB,
                                   int32_t L, int32_t flow_site);

// Where an optimisation run stores the concentration results, by observation column.
struct ConcOutputs {
  Array<float>& EFFICIENCY;
  Array<float>& EFFICMEA;
  Array<float>& EFFICMED;
  Array<float>& EFFICVAR;
  Array<float>& EFFICKUR;
  Array<float>& EFFICWT;
  Array<float>& EFFICN;
  Array<float>& EFFICMO;
  Array<float>& EFFICAN;
};

// For each salt site in list order with present observations after the warm-up: a simulation
// run writes its line on the report channel and, for a site at a water site (SXFSUB), its row in
// that water site's annual file; an optimisation run stores its results at the site's
// observation column and writes nothing. TYPE is written as 5 characters.
void WRITECONC(Model& m, const Array2<float>& QP, const Array2<float>& QM,
               const Array2<float>& QWPRED, const Array2<float>& QWOBS, const ConcOutputs& out,
               const Array<int32_t>& OFSUB, const Array<int32_t>& IFSUB,
               const Array<int32_t>& SXFSUB, std::string_view TYPE);

// WRITECONC of the salt sites with the model's tables and result arrays, label "salt ".
void write_concentration_statistics(Model& m);

}  // namespace brimot
