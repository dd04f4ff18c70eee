// The valley water balance: stores D and B only, A and F held at 0.
#include <algorithm>
#include <cmath>

#include "model/balance/balance.h"
#include "model/balance/diagnostics.h"
#include "model/balance/ground.h"

namespace brimot {

WaterDay WBDAILYVALLEY(Model& m, const BalanceArgs& a) {
  const PARS& p = m.p;
  WaterDay w;
  const double D0 = a.D, B0 = a.B;

  // 1. A and F hold nothing; what they held leaves the balance.
  w.spill_A = a.A;
  w.spill_F_start = a.F;
  a.A = 0.0;
  a.F = 0.0;

  // 2-4. Pumping, boundary head and boundary inflow.
  float QPUMP = a.B >= 700.0 ? static_cast<float>(a.PSIFC * a.B) : 0.0f;
  const float S = std::sin(6.0f - static_cast<float>(a.IDAY) / 55.0f);
  const float HBC = a.BC_ELEVATION > 0.0f ? a.BC_ELEVATION + 1000.0f * (S / 2.0f + 0.5f) : 0.0f;
  const float QBC = static_cast<float>(std::max((HBC - a.B) * static_cast<float>(p.f_s0), 0.0));

  // 5. Rain reaching the ground.
  const float PG = rain_reaching_ground(p, a);

  // 6-9. Room above the groundwater, wetness of D, infiltration.
  const float ZCAP = a.DD * a.POROB;
  const float DCAP =
      static_cast<float>(std::min(std::max(ZCAP - a.B, 0.0), static_cast<double>(ZCAP)));
  const float SATD =
      DCAP > 0.0f ? static_cast<float>(std::max(std::min(a.D / DCAP, 1.0), 0.0)) : 1.0f;
  float IC =
      SATD > 0.0f ? static_cast<float>(p.df_s + a.DRPOROUP / SATD) : static_cast<float>(a.DRPOROUP);
  if (SATD >= 1.0f) IC = 0.0f;
  const float PC = SATD < 1.0f ? std::min(IC, PG) : 0.0f;
  const float QIEDEP = std::max(PG - PC, 0.0f);

  // 10-12. Evaporation and drainage of D.
  float ED =
      a.D > 0.0
          ? static_cast<float>(std::min(a.EP * a.GRN * a.D / a.DMAXV, static_cast<double>(a.EP)))
          : 0.0f;
  float EB = 0.0f;
  if (a.B >= 0.0) {
    EB = static_cast<float>(
        std::min(p.dGamma_b * a.FORFRACGRN * (a.EP - ED) * std::max(std::min(a.B / a.DD, 1.0), 0.0),
                 static_cast<double>(a.EP - ED)));
  }
  const float DLIM = DCAP * a.LAMBDAC;
  float RELD = a.D > DLIM ? static_cast<float>(std::max(a.D + PC - ED - DLIM, 0.0)) : 0.0f;

  // 13. Update of D; when it cannot keep its water, store and infiltration drain to B.
  if (a.D + PC > RELD + ED && a.B < ZCAP) {
    a.D = a.D + PC - RELD - ED;
  } else {
    RELD = static_cast<float>(a.D + PC);
    a.D = 0.0;
    ED = 0.0f;
  }

  // 14. Update of B. When the outflows exceed what B holds, neither evaporation nor pumping
  // takes water that day; the drainage and the boundary inflow still arrive.
  if (a.B + RELD + QBC > QPUMP + EB) {
    a.B = a.B + (RELD + QBC - QPUMP - EB);
  } else {
    a.B = a.B + RELD + QBC;
    EB = 0.0f;
    QPUMP = 0.0f;
  }

  // 15. Overflow of D above its room and of B above the zone.
  const float DEX = static_cast<float>(std::max(a.D - DCAP, 0.0));
  const float BEX = static_cast<float>(std::max(a.B - ZCAP, 0.0));
  const float QSE = DEX + BEX;
  a.B = std::max(a.B - BEX, 0.0);
  a.D = std::max(a.D - DEX, 0.0);

  // 16. Results; a valley subcatchment generates no loads.
  m.t.QTDAY = std::max(QSE + QIEDEP, 0.0f);
  a.QIEDEP = QIEDEP;
  m.t.QIEDEP = QIEDEP;
  a.ET = ED + EB;
  m.t.SQDAY = 0.0;
  m.t.PSQDAY = 0.0;
  m.t.NO3QDAY = 0.0;
  m.t.NH4QDAY = 0.0;

  // 17. Diagnostics of a simulation run; concentrations from the stores of the day's start.
  if (!m.d.FITMODE) {
    const float CR = PG > 0.0f ? static_cast<float>(p.c_p * a.PREC / PG / 1000.0) : 0.0f;
    const float CD = D0 > 0.0 ? static_cast<float>(a.SD / D0) : 0.0f;
    const float CB = B0 > 0.0 ? static_cast<float>(a.SB / B0) : 0.0f;
    const float QT = static_cast<float>(m.t.QTDAY);
    const float row[kDiagnostics] = {PG,
                                     QIEDEP,
                                     PC,
                                     RELD,
                                     static_cast<float>(a.D),
                                     QSE,
                                     DEX,
                                     BEX,
                                     HBC,
                                     QBC,
                                     DCAP,
                                     ED,
                                     SATD,
                                     IC,
                                     0.0f,
                                     EB,
                                     QPUMP,
                                     QT,
                                     QIEDEP,
                                     static_cast<float>(a.B),
                                     EB,
                                     a.DMAXV,
                                     a.ET,
                                     CR,
                                     static_cast<float>(a.SD),
                                     static_cast<float>(a.SA),
                                     static_cast<float>(a.SB),
                                     static_cast<float>(a.SF),
                                     static_cast<float>(a.SP),
                                     static_cast<float>(m.t.SQDAY),
                                     CD,
                                     0.0f,
                                     0.0f,
                                     CB,
                                     QT};
    write_diagnostics(m, a.ISC, a.IDAY, kValleyOrder, row);
  }

  w.PG = PG, w.IC = IC, w.QIEDEP = QIEDEP, w.QSE = QSE, w.PC = PC, w.RELD = RELD;
  w.ED = ED, w.EB = EB, w.QBC = QBC, w.QPUMP = QPUMP, w.DEX = DEX, w.BEX = BEX, w.HBC = HBC;
  w.DCAP = DCAP, w.SATD = SATD;
  return w;
}

}  // namespace brimot
