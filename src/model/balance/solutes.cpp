// Salt, phosphorus and nitrogen of one upland subcatchment-day, carried by the water fluxes of
// the day as the water balance finally repaired them. Every amount that leaves one store enters
// another or leaves the subcatchment in the same form, so each stage closes its ledger.
#include "model/balance/solutes.h"

#include <algorithm>
#include <cstring>

namespace brimot {

namespace {

// Passes over the coupled salt repairs of SA, SB and SF.
constexpr int kMaxSaltPasses = 8;

// Water exchanged between the upland and the near-stream part, which no input gives: none, so
// all rain-borne nutrients reach the upland stores and no transfer runs.
constexpr float kQEXCH = 0.0f;

// Depth of rain that carries nutrients into the upland stores: what the ground received less the
// surface runoff and half the exchange, never below 0.
float upland_rain_depth(const SoluteDay& w) {
  return std::max(w.PG - w.QSE - w.QIEDEP - kQEXCH * 0.5f, 0.0f);
}

// Reference depth of F in the moisture factor of nitrogen: F's capacity at the start of the
// day. With no capacity (groundwater at its cap) the soil counts as wet.
double moisture_factor(const BalanceArgs& a, const SoluteDay& w) {
  const float BCAP = a.DWTMAXV * a.POROB;
  const double FREF = std::max(BCAP - w.B - 50.0f * a.POROB, 0.0);
  return FREF > 0.0 ? w.F / FREF : 1.0;
}

// The salt amounts moved by the water of the day.
struct SaltFluxes {
  float RELD, QA, R2, QB, R1;  // with the water flux of the same name
  double MOVE;                 // with the water-table change, F to B (negative: B to F)
  bool operator==(const SaltFluxes& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};

// Repairs a store whose outflows are `flux` and, when it leaves this store, the salt moved with
// the water table: MOVE runs from F to B, so it leaves F when positive and B when negative.
void scale_with_move(double& BAL, float& flux, double& MOVE, bool store_is_F) {
  float z0 = 0.0f, z1 = 0.0f, z2 = 0.0f;
  const bool leaves = store_is_F ? MOVE > 0.0 : MOVE < 0.0;
  float move = leaves ? static_cast<float>(store_is_F ? MOVE : -MOVE) : 0.0f;
  SCALEFLUXES(BAL, flux, move, z0, z1, z2);
  if (leaves) MOVE = store_is_F ? static_cast<double>(move) : -static_cast<double>(move);
}

}  // namespace

void salt_stage(Model& m, const BalanceArgs& a, SoluteDay& w) {
  const PARS& p = m.p;
  float z[5] = {0, 0, 0, 0, 0};

  // 1. Running maximum of the groundwater rise.
  a.BADD = static_cast<float>(std::max(static_cast<double>(a.BADD), w.B - p.B_ref - w.MAXB));

  // 2-3. Concentrations of the stores and of the rain on the ground.
  w.CA = w.A > 0.0 ? static_cast<float>(a.SA / w.A) : 0.0f;
  w.CB = w.B > 0.0 ? static_cast<float>(a.SB / w.B) : 0.0f;
  w.CF = w.F > 0.0 ? static_cast<float>(a.SF / w.F) : 0.0f;
  w.CD = w.D > 0.0 ? static_cast<float>(a.SD / w.D) : 0.0f;
  w.CR = w.PG > 0.0f ? static_cast<float>(p.c_p * w.PREC / w.PG / 1000.0) : 0.0f;

  // 6. Release from the profile, at most what it holds.
  const double SPR1 = std::max(0.0, p.bkr * w.R1MAT);
  double SPR2;
  if (w.DWT > 0.0) {
    SPR2 = std::max(0.0, p.bkb * (w.B - p.B_ref - w.MAXB - a.BADD)) / (w.POROB * w.DWT);
  } else {
    SPR2 = 1.0 - SPR1;
  }
  float SPREL = static_cast<float>(a.SP * (SPR1 + SPR2));
  SPREL = std::min(SPREL, static_cast<float>(std::max(a.SP, 0.0)));

  // 7. Water moved by the water-table change, and its concentration.
  const float EBQB = w.EB + w.QB;
  w.CX = w.R1 > EBQB ? w.CF : (w.R1 < EBQB ? w.CB : 0.0);
  const double WMOVE = w.RELF < 1.0 ? (w.R1 - w.EB - w.QB) * w.RELF / (1.0 - w.RELF) : 0.0;

  // Salt carried by each water flux; a repair lowers the amount once, for the store it leaves
  // and the store it enters alike.
  const float RAIN = w.CR * w.PC;
  SaltFluxes f{w.CD * w.RELD, w.CA * w.QA, w.CA * w.R2, w.CB * w.QB, w.CF * w.R1, w.CX * WMOVE};

  // 4. Store SD, fed by rain alone.
  double SDBAL = a.SD + RAIN - f.RELD;
  const bool scaledD = SDBAL < 0.0;
  if (scaledD) SCALEFLUXES(SDBAL, f.RELD, z[0], z[1], z[2], z[3]);

  // 5, 8, 9. Stores SA, SB and SF pass salt round through QB, R2, R1 and the water table: take
  // their balances again while a repair lowered an amount that another store receives.
  bool scaledA = false, scaledB = false, scaledF = false;
  auto balA = [&] {
    const float out = scaledA ? f.QA + f.R2 : w.CA * (w.QA + w.R2);
    return a.SA - out + f.QB + f.RELD;
  };
  auto balB = [&] { return a.SB + f.R1 - f.QB + SPREL + f.MOVE; };
  auto balF = [&] { return a.SF + f.R2 - f.R1 - f.MOVE; };
  for (int pass = 0; pass < kMaxSaltPasses; ++pass) {
    const SaltFluxes before = f;
    double SABAL = balA();
    if (SABAL < 0.0) {
      SCALEFLUXES(SABAL, f.R2, f.QA, z[0], z[1], z[2]);
      scaledA = true;
    }
    double SBBAL = balB();
    if (SBBAL < 0.0) {
      scale_with_move(SBBAL, f.QB, f.MOVE, false);
      scaledB = true;
    }
    double SFBAL = balF();
    if (SFBAL < 0.0) {
      scale_with_move(SFBAL, f.R1, f.MOVE, true);
      scaledF = true;
    }
    if (f == before) break;
  }

  // Each store ends at its balance with the final amounts (0 to rounding after a repair).
  a.SD = std::max(a.SD + RAIN - f.RELD, 0.0);
  a.SA = std::max(balA(), 0.0);
  a.SB = std::max(balB(), 0.0);
  a.SF = std::max(balF(), 0.0);
  // 10. The profile store.
  a.SP = std::max(a.SP - SPREL, 0.0);

  // Concentrations of the repaired amounts, for the runoff load and the diagnostics.
  if (scaledD && w.RELD != 0.0f) w.CD = f.RELD / w.RELD;
  if (scaledA) {
    const float CA = w.R2 > 0.0f ? f.R2 / w.R2 : (w.QA != 0.0f ? f.QA / w.QA : 0.0f);
    w.CA = CA > 0.0f ? CA : 0.0f;
  }
  if (scaledB && w.QB != 0.0f) w.CB = f.QB / w.QB;
  if (scaledF && w.R1 != 0.0f) w.CF = f.R1 / w.R1;
  if ((scaledB || scaledF) && WMOVE != 0.0) w.CX = f.MOVE / WMOVE;

  // 11. Salt leaving with the runoff.
  m.t.SQDAY = std::max(w.CR * (w.QSE + w.QIEDEP) + w.CA * w.QA, 0.0f);
}

void phosphorus_stage(Model& m, const BalanceArgs& a, const SoluteDay& w) {
  const PARS& p = m.p;
  float z[2] = {0, 0};
  const float CPR = w.PG > 0.0f ? static_cast<float>(p.cpp * w.PREC / w.PG / 1000.0) : 0.0f;
  const float PRI1 = w.PRI + 1.0f;
  const double PUSA = a.PUS / PRI1;
  const double PASA = a.PAS / PRI1;
  float PUPU = static_cast<float>(std::min((1.0 - w.FORFRACGRN) * p.kup * w.LAI * a.PUS, PUSA));
  float PUPA = static_cast<float>(std::min((1.0 - w.FORFRACRIP) * p.kup * w.LAI * a.PAS, PASA));
  float PRUNU = static_cast<float>(p.krp * w.QIEDEP * PUSA);
  float PRUNA = static_cast<float>(p.krp * w.QSE * PASA);
  const float PRAINU = CPR * upland_rain_depth(w);
  const float PRAINA = CPR * kQEXCH * 0.5f;
  float PTRANS = static_cast<float>(p.ktp * PUSA * kQEXCH);
  float PQA = w.A > 0.0 ? static_cast<float>((PASA / w.A) * w.QA) : 0.0f;

  a.PUS = a.PUS + PRAINU - PUPU - PRUNU - PTRANS;
  if (a.PUS < 0.0) SCALEFLUXES(a.PUS, PUPU, PRUNU, PTRANS, z[0], z[1]);
  a.PAS = a.PAS + PRAINA + PTRANS - PUPA - PRUNA - PQA;
  if (a.PAS < 0.0) SCALEFLUXES(a.PAS, PUPA, PRUNA, PQA, z[0], z[1]);
  a.PUB = a.PUB + PUPU;
  a.PAB = a.PAB + PUPA;
  m.t.PSQDAY = CPR * (w.QIEDEP + w.QSE) + PRUNU + PRUNA + PQA;
}

void nitrogen_stage(Model& m, const BalanceArgs& a, SoluteDay& w) {
  const PARS& p = m.p;
  float z = 0.0f;
  // 1-2. Moisture factor and rain concentrations.
  const float WN = static_cast<float>(std::max(moisture_factor(a, w), 0.0001));
  float CNO3R = 0.0f, CNH4R = 0.0f;
  if (w.PG > 0.0f) {
    CNO3R = static_cast<float>(p.cpno3 * w.PREC / w.PG / 1000.0);
    CNH4R = static_cast<float>(p.cpnh4 * w.PREC / w.PG / 1000.0);
  }
  // 3. Transformations.
  const float NMINU = static_cast<float>(std::min(p.kmn * a.NUO * WN, a.NUO));
  const float NMINA = static_cast<float>(std::min(p.kmn * a.NAO, a.NAO));
  float NVOLU = static_cast<float>(p.kvn * a.NH4U);
  float NVOLA = static_cast<float>(p.kvn * a.NH4A);
  float NNITU = static_cast<float>(p.knn * a.NH4U);
  float NNITA = static_cast<float>(p.knn * a.NH4A);
  float NDENU = WN > 0.9f ? static_cast<float>(p.kdn * a.NO3U) : 0.0f;
  float NDENA = static_cast<float>(p.kdn * a.NO3A);
  const float NFIXU = static_cast<float>(p.kfn * w.GRN * (1.0 - w.PHIC));
  const float NFIXA = static_cast<float>(p.kfn * w.GRN * w.PHIC);
  // 4. Uptake, the demand shared by the sizes of the mineral stores.
  const float NTOT = static_cast<float>(a.NO3U + a.NO3A + a.NH4U + a.NH4A);
  float UNO3U = 0.0f, UNO3A = 0.0f, UNH4U = 0.0f, UNH4A = 0.0f;
  if (NTOT > 0.0f) {
    const double demand = p.kun * w.LAI;
    UNO3U = static_cast<float>(demand * a.NO3U / NTOT);
    UNO3A = static_cast<float>(demand * a.NO3A / NTOT);
    UNH4U = static_cast<float>(demand * a.NH4U / NTOT);
    UNH4A = static_cast<float>(demand * a.NH4A / NTOT);
  }
  // 5. Runoff losses.
  float RNO3U = static_cast<float>(std::min(p.krn * w.QIEDEP * a.NO3U, a.NO3U));
  float RNH4U = static_cast<float>(std::min(p.krn * w.QIEDEP * a.NH4U, a.NH4U));
  float RNO3A = static_cast<float>(std::min(p.krn * w.QSE * a.NO3A, a.NO3A));
  float RNH4A = static_cast<float>(std::min(p.krn * w.QSE * a.NH4A, a.NH4A));
  // 6. Rain.
  const float depth = upland_rain_depth(w);
  const float INO3U = CNO3R * depth;
  const float INH4U = CNH4R * depth;
  const float INO3A = CNO3R * kQEXCH * 0.5f;
  const float INH4A = CNH4R * kQEXCH * 0.5f;
  // 7. Transfer and discharge.
  float TNO3 = static_cast<float>(p.ktn * a.NO3U * kQEXCH);
  float TNH4 = static_cast<float>(p.ktn * a.NH4U * kQEXCH);
  float QANO3 = w.A > 0.0 ? static_cast<float>((a.NO3A / w.A) * w.QA) : 0.0f;
  float QANH4 = w.A > 0.0 ? static_cast<float>((a.NH4A / w.A) * w.QA) : 0.0f;

  // 8-13. Mineral stores, each repaired on its outflows.
  a.NH4U = a.NH4U + INH4U + NMINU + NFIXU - NVOLU - NNITU - UNH4U - RNH4U - TNH4;
  if (a.NH4U < 0.0) SCALEFLUXES(a.NH4U, NVOLU, NNITU, UNH4U, RNH4U, TNH4);
  a.NO3U = a.NO3U + INO3U + NNITU - NDENU - UNO3U - RNO3U - TNO3;
  if (a.NO3U < 0.0) SCALEFLUXES(a.NO3U, NDENU, z, UNO3U, RNO3U, TNO3);
  const float NLITU = w.FORFRACGRN * (UNO3U + UNH4U);
  a.NH4A = a.NH4A + INH4A + NMINA + NFIXA + TNH4 - NVOLA - NNITA - UNH4A - RNH4A - QANH4;
  if (a.NH4A < 0.0) SCALEFLUXES(a.NH4A, NVOLA, NNITA, UNH4A, RNH4A, QANH4);
  a.NO3A = a.NO3A + INO3A + NNITA + TNO3 - NDENA - UNO3A - RNO3A - QANO3;
  if (a.NO3A < 0.0) SCALEFLUXES(a.NO3A, NDENA, UNO3A, RNO3A, QANO3, z);
  const float NLITA = w.FORFRACRIP * (UNO3A + UNH4A);
  // 14. Organic and vegetation stores.
  a.NUO = a.NUO - NMINU + NLITU;
  a.NAO = a.NAO - NMINA + NLITA;
  a.NUB = a.NUB + std::max(UNO3U + UNH4U - NLITU, 0.0f);
  a.NAB = a.NAB + std::max(UNO3A + UNH4A - NLITA, 0.0f);
  w.NFIX = NFIXU + NFIXA;
  w.NVOL = NVOLU + NVOLA;
  w.NDEN = NDENU + NDENA;
  // 15. Loads leaving with the runoff.
  m.t.NO3QDAY = CNO3R * (w.QIEDEP + w.QSE) + RNO3U + RNO3A + QANO3;
  m.t.NH4QDAY = CNH4R * (w.QIEDEP + w.QSE) + RNH4U + RNH4A + QANH4;
}

}  // namespace brimot
