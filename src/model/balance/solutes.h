#pragma once
// The salt, phosphorus and nitrogen stages of the upland balance. WBDAILYUP calls them after
// its trial water balances and before the final update of the water stores, each only when
// its quantity is simulated (salt: NOS > 0; phosphorus: NPSITE > 0; nitrogen: NNSITE > 0).
#include "model/balance/balance.h"

namespace brimot {

// The water of the day as the stages read it: the fluxes as repaired and the water stores
// and water table as they stood at the start of the day (F as limited to FCAP).
struct SoluteDay {
  // Fluxes of the day, repaired.
  float PG = 0, PC = 0, RELD = 0, QA = 0, R2 = 0, R1 = 0, R1MAT = 0, QB = 0, EB = 0;
  float QSE = 0, QIEDEP = 0;
  double RELF = 0;  // relative wetness of F
  double PHIC = 0;  // saturated fraction
  // Water stores and depth to the water table at the start of the day.
  double A = 0, B = 0, F = 0, D = 0, DWT = 0;
  // Values of the day (copies of the arguments).
  float PREC = 0, GRN = 0, FORFRACGRN = 0, FORFRACRIP = 0, LAI = 0, PRI = 0, MAXB = 0;
  float POROB = 0;
  // Set by the salt stage: concentrations of rain reaching the ground and of stores D, A, F,
  // B, and of the water moved with the water table; 0 when the stage does not run.
  float CR = 0, CD = 0, CA = 0, CF = 0, CB = 0;
  double CX = 0;
  // Set by the nitrogen stage: nitrogen fixed from the air, and lost to it by volatilisation
  // and denitrification.
  float NFIX = 0, NVOL = 0, NDEN = 0;
};

// Salt: updates SA, SB, SF, SP, SD and BADD, sets the concentrations of w and m.t.SQDAY.
void salt_stage(Model& m, const BalanceArgs& a, SoluteDay& w);
// Phosphorus: updates PUS, PAS, PUB, PAB and sets m.t.PSQDAY.
void phosphorus_stage(Model& m, const BalanceArgs& a, const SoluteDay& w);
// Nitrogen: updates the eight nitrogen stores, sets m.t.NO3QDAY and m.t.NH4QDAY and the
// exchange with the air in w.
void nitrogen_stage(Model& m, const BalanceArgs& a, SoluteDay& w);

}  // namespace brimot
