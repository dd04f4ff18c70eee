/*
 * Copies the stores at the start of a run into the baselines of the balance lines, for the
 * catchment and for each water site, and resets the evaporation and rainfall sums.
 */
#include "model/out/start.h"

#include "model/state.h"

namespace brimot {

void INITLASTS(Model& m) {
  DECLAR& d = m.d;
  STOR& s = m.s;
  TRANS& t = m.t;
  s.ALAST(0) = s.AMEAN0;
  s.BLAST(0) = s.BMEAN0;
  s.FLAST(0) = s.FMEAN0;
  s.DLAST(0) = s.DMEAN0;
  if (!d.FITMODE) {
    for (int32_t i = 1; i <= d.NOF; ++i) {
      const int32_t k = d.OFSUB(i);
      // SUMMARIZE measures the whole run from A0 .. D0, which are therefore held apart from ALAST
      // .. DLAST.
      s.A0(i) = static_cast<float>(s.A(k));
      s.B0(i) = static_cast<float>(s.B(k));
      s.F0(i) = static_cast<float>(s.F(k));
      s.D0(i) = static_cast<float>(s.D(k));
      s.ALAST(i) = s.A0(i);
      s.BLAST(i) = s.B0(i);
      s.FLAST(i) = s.F0(i);
      s.DLAST(i) = s.D0(i);
    }
  }
  d.ENDRUN = false;
  t.ANNET.fill(0.0f);
  t.ANNPREC.fill(0.0f);
  t.CUMET.fill(0.0f);
  t.CUMRAIN.fill(0.0f);
  d.IFIRST = 1;
}

}  // namespace brimot
