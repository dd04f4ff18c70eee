#pragma once
// The daily water balances of one subcatchment: WBDAILYUP (upland, subcatchments 4 and above)
// and WBDAILYVALLEY (valley, subcatchments 1 to 3), both with the same 52 arguments in the
// same order, and the store repair SCALEFLUXES. They do no I/O (one console line aside) and
// allocate nothing.
#include <cstdint>

#include "model/state.h"

namespace brimot {

// The 52 arguments of the subcatchment balances, in their order. Stores and results are
// references to the state elements of the subcatchment; the other values are the driver's
// copies, which neither balance hands back.
struct BalanceArgs {
  double& A;  // 1-4: water stores
  double& D;
  double& B;
  double& F;
  double& SA;  // 5-9: salt stores
  double& SB;
  double& SF;
  double& SP;
  double& SD;
  double& PUS;  // 10-13: phosphorus stores
  double& PAS;
  double& PUB;
  double& PAB;
  double& NO3U;  // 14-21: nitrogen stores
  double& NH4U;
  double& NO3A;
  double& NH4A;
  double& NUO;
  double& NAO;
  double& NUB;
  double& NAB;
  float& QIEDEP;  // 22: infiltration-excess runoff depth (out)
  float MAXB;     // 23
  float PREC;     // 24: rainfall of the day
  float& ET;      // 25: evaporation of the day (out)
  float GRN;      // 26
  float RIP;      // 27
  float EP;       // 28: potential evaporation
  float MU;       // 29: used by neither balance
  float FORFRACGRN;
  float FORFRACRIP;
  float IMPERV;
  float LAI;  // 33: DLAI(IMONTH) x GRN
  float PRI;
  float DD;     // 35: discharge exponent of A (upland), soil-zone depth (valley)
  float AREA;   // 36: used by neither balance
  float AMINV;  // 37-40: store bounds
  float AMAXV;
  float DMINV;
  float DMAXV;
  float DWTMAXV;       // 41: depth of the groundwater zone
  double& DWT;         // 42: depth to the water table
  int32_t ISC;         // 43: subcatchment number
  int32_t JDAY;        // 44
  int32_t IDAY;        // 45: day of the run
  float PSIFC;         // 46
  float LAMBDAC;       // 47
  float POROB;         // 48
  double DRPOROUP;     // 49
  double ALPHAGW;      // 50
  float& BADD;         // 51
  float BC_ELEVATION;  // 52
};

// Builds the arguments of subcatchment isc from the model state, as the driver passes them:
// the stores, ET, BADD, DWT and QIEDEP by reference, the rest as copies (LAI is DLAI(IMONTH)
// x GRN(isc)).
BalanceArgs balance_args(Model& m, int32_t isc);

// Marks of the day: which repairs and guards acted.
enum BalanceMark : uint32_t {
  kMarkWaterTable = 1u << 0,  // the trial water table reached the surface
  kMarkD = 1u << 1,           // a trial store was repaired
  kMarkA = 1u << 2,
  kMarkF = 1u << 3,
  kMarkB = 1u << 4,
  // Guards of the sound form (a literal reading would have created or destroyed water or left
  // a store below zero on these days).
  kGuardWaterTableBottom = 1u << 5,  // trial water table below the groundwater zone
  kGuardFactor = 1u << 6,            // a repair factor outside 0..1 was limited
  kGuardNegativeStore = 1u << 7,     // a store would have ended below zero
  kGuardStartTable = 1u << 8,        // the day started with DWT outside 0..DWTMAXV
  kGuardSurfaceSplit = 1u << 9,      // saturation-excess runoff limited to the rain left
};
inline constexpr uint32_t kGuardMarks = kGuardWaterTableBottom | kGuardFactor |
                                        kGuardNegativeStore | kGuardStartTable | kGuardSurfaceSplit;

// The day's water terms of one balance as finally repaired, with the water cut off at the
// store caps: what a water ledger of the day needs. Both balances return it.
struct WaterDay {
  float PG = 0, IC = 0, QIEDEP = 0, QSE = 0, PC = 0, RELD = 0, QA = 0, R2 = 0;
  float R1MAC = 0, R1MAT = 0, R1 = 0, ED = 0, EA = 0, EF = 0, EB = 0, QB = 0;
  float RR = 0, PHISS = 0, FSS = 0;
  double RELF = 0, PHIC = 0, DWP = 0, FCAP = 0;
  float BCAP = 0;
  // Water cut off at the caps: F to FCAP at the start, D to DMAXV, A to AMAXV, B to its cap,
  // F to FCAP at the end.
  double spill_F_start = 0, spill_D = 0, spill_A = 0, spill_B = 0, spill_F = 0;
  // Valley terms: boundary inflow and pumping of B, overflow of D and B.
  float QBC = 0, QPUMP = 0, DEX = 0, BEX = 0, HBC = 0, DCAP = 0, SATD = 0;
  uint32_t marks = 0;  // BalanceMark bits
};

// One day of the upland balance of subcatchment a.ISC (salt and nutrient stages included when
// the run simulates them). Writes the stores, DWT, ET, BADD, QIEDEP and the state's QTDAY,
// SQDAY and per stage PSQDAY, NO3QDAY, NH4QDAY, and in a simulation run the diagnostic rows of
// the subcatchment. The returned terms are for ledgers and guard counts; callers may ignore
// them.
WaterDay WBDAILYUP(Model& m, const BalanceArgs& a);

// One day of the valley balance: stores D and B, A and F held at 0; no loads (SQDAY,
// PSQDAY, NO3QDAY and NH4QDAY are set to 0).
WaterDay WBDAILYVALLEY(Model& m, const BalanceArgs& a);

// Scales the positive fluxes that leave a store by one factor so that the store's deficit
// BAL (<= 0) is taken from them, then sets BAL to 0. The factor is limited to 0..1, so a flux
// never changes sign; returns false when the limit acted (the deficit exceeded the fluxes).
bool SCALEFLUXES(double& BAL, float& FLUX1, float& FLUX2, float& FLUX3, float& FLUX4, float& FLUX5);

}  // namespace brimot
