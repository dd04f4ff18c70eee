#pragma once
// Period totals of one output site, the three balance-line layouts, and the close of a year's
// water balance.
//
// The daily loop, on 1 January of every year after the first (after the day's rainfall, before
// the new year's greenness is read):
//   m.d.NDY = m.d.IDAY - m.d.IFIRST;
//   ANNOUT(m, m.d.TOTAREA(0), m.t.ASUM(0), m.t.DSUM(0), m.t.BSUM(0), m.t.FSUM(0), m.d.IFIRST,
//          m.d.NDY);
//   m.d.IFIRST = m.d.IDAY;
// and the end of the run once more with ENDRUN set and NDY = IDAY + 1 - IFIRST (end_run).
#include <array>
#include <cstdint>

#include "model/array.h"
#include "model/state.h"

namespace brimot {

// One site's totals over the run days first .. first + n - 1: the row `row` of the predicted
// table P, the kind's observed table QM and its observation-column map IFSUB, the site's index
// I in the map. A day is observed when QM(IFSUB(I), day) > -1.0E-4. N counts the observed days,
// OBS totals them, PRED totals the predictions of those days, or of every day when none is
// observed or the site has no column. Sums are single precision, in day order.
void CUMULATE(const Array2<float>& P, int32_t row, const Array2<float>& QM,
              const Array<int32_t>& IFSUB, int32_t I, int32_t first, int32_t n, int32_t& N,
              float& OBS, float& PRED);

// What one balance line shows: the water totals, the other quantity's totals, the period's
// evaporation and rainfall, the stores A, D, B, F at the end and at the start of the period.
struct BalanceValues {
  int32_t N = 0;
  float OBS = 0.0f, PRED = 0.0f;
  int32_t SN = 0;
  float SOBS = 0.0f, SPRED = 0.0f;
  float EVAP = 0.0f, RAIN = 0.0f;
  float AEND = 0.0f, DEND = 0.0f, BEND = 0.0f, FEND = 0.0f;
  float ASTART = 0.0f, DSTART = 0.0f, BSTART = 0.0f, FSTART = 0.0f;
};

// Writes the balance lines of one call. YEAR other than 0: the annual line on UNIT (with LAI).
// YEAR 0: the TOTAL line on UNIT when UNIT > 0 and the report channel is the console (6), then
// the site summary line (led by SUBC) on LUOUT when SUBFLAG and UNIT is not 6. Q > 0 adds the
// other quantity's three columns. Error PRED - OBS when N > 0, percent error when OBS > 0.
void ANNWRITE(Model& m, int32_t SUBC, int32_t Q, int32_t UNIT, int32_t YEAR, const BalanceValues& v,
              float LAI, bool SUBFLAG);

// A kind other than water as the balance lines see it.
struct OtherKind {
  int32_t count;                     // output sites
  const Array<int32_t>* sites;       // subcatchment of each site
  const Array<int32_t>* columns;     // observation column of each site, 0 when none
  const Array<int32_t>* from_water;  // kind's site at each water site, 0 when none
  const Array2<float>* pred;         // (site, run day)
  const Array2<float>* obs;          // (column, run day)
  float scale;                       // 1 for g/m^2, 1000 for mg/m^2
};

// The seven other kinds in the order in which a water site's other quantity is looked for:
// salt, sediment, total phosphorus, total nitrogen, soluble phosphorus, nitrate, ammonium.
std::array<OtherKind, 7> other_kinds(const Model& m);

// The stores A, D, B, F of subcatchment sc as they stand, in single precision, as the period's
// end values of v.
void set_end_stores(const STOR& s, int32_t sc, BalanceValues& v);

// The totals of the kind's site i over the run days first .. first + n - 1 into v.SN, v.SOBS,
// v.SPRED, the observed and predicted totals scaled to the kind's unit.
void kind_totals(const OtherKind& k, int32_t i, int32_t first, int32_t n, BalanceValues& v);

// The other quantity of water site i over the run days first .. first + n - 1: the first kind
// whose forward map holds a site K > 0 at i gives its scaled totals into v.SN, v.SOBS, v.SPRED;
// returns K, or 0 (totals 0) when no kind has a site there.
int32_t other_quantity(const Model& m, int32_t i, int32_t first, int32_t n, BalanceValues& v);

// The catchment's values with the observed and predicted totals of a kind's first site, which
// the catchment line shows (water site 1, or site 1 of the first other kind with sites).
BalanceValues with_site_totals(BalanceValues catchment, const BalanceValues& site);

// Closes the year of NDY run days that began on run day IFIRST: the catchment line on LUOUT
// (water values of water site 1), in a simulation run the annual line of every water site in
// its annual file (channel UFLOW + 3i + 1); the year's ANNET and ANNPREC become depths and are
// added into CUMET and CUMRAIN; unless ENDRUN, the year sums are cleared and the year-start
// stores ALAST .. FLAST renewed (element 0 from the catchment means passed in).
void ANNOUT(Model& m, float TOTAREA0, float ASUM0, float DSUM0, float BSUM0, float FSUM0,
            int32_t IFIRST, int32_t NDY);

}  // namespace brimot
