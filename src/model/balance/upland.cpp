// The upland water balance. Widths follow the stored quantities: stores, DWT and parameters in
// double precision, fluxes and fractions in single precision; an operation with a double operand
// is done in double precision, in the order the formulas are written.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "model/balance/balance.h"
#include "model/balance/diagnostics.h"
#include "model/balance/ground.h"
#include "model/balance/solutes.h"

namespace brimot {

namespace {

// Passes over the coupled repairs of A, F and B; two suffice in practice.
constexpr int kMaxRepairPasses = 8;

// A double stored in single precision; beyond the single range it keeps the largest value, so
// that no infinity is stored (an infiltration capacity over an A that holds almost nothing).
float to_single(double x) {
  constexpr double kMax = std::numeric_limits<float>::max();
  return static_cast<float>(std::max(std::min(x, kMax), -kMax));
}

// A repaired store's balance with the final fluxes is 0 to rounding; it ends at exactly 0 then.
double settle(double bal, bool repaired, double scale) {
  if (repaired && bal <= 1e-6 * scale) return 0.0;
  return std::max(bal, 0.0);
}

template <class T>
T clamp01(T x) {
  return std::max(std::min(x, T(1)), T(0));
}

// The fluxes the repairs of A, F and B change, to see whether a pass changed anything.
struct Coupled {
  float EA, QA, R2, R1MAC, R1MAT, EF, QB, EB;
  bool operator==(const Coupled& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};

}  // namespace

WaterDay WBDAILYUP(Model& m, const BalanceArgs& a) {
  const PARS& p = m.p;
  WaterDay w;
  float z[5] = {0, 0, 0, 0, 0};  // the slots of SCALEFLUXES that hold no flux

  // 1. Start. A day that starts with the water table outside its zone starts from the nearer
  // bound; no water moves with that reset.
  float QIEDEP = 0.0f;
  double DWTOLD = a.DWT;
  if (!(DWTOLD >= 0.0)) {
    DWTOLD = 0.0;
    w.marks |= kGuardStartTable;
  } else if (DWTOLD > a.DWTMAXV) {
    DWTOLD = a.DWTMAXV;
    w.marks |= kGuardStartTable;
  }
  const float BCAP = a.DWTMAXV * a.POROB;
  double FCAP = std::max(BCAP - a.B - 50.0f * a.POROB, 0.0);

  // 2. Rain reaching the ground.
  const float PG = rain_reaching_ground(p, a);

  // 3. Infiltration capacity.
  float IC;
  if (a.A > 0.0 && a.AMINV > 0.0f) {
    IC = to_single(p.df_s + a.DRPOROUP / (a.A / a.AMINV));
  } else {
    IC = static_cast<float>(p.df_s + a.DRPOROUP);
  }
  if (PG > 45.0f) IC = static_cast<float>(20.0 * p.df_s + a.DRPOROUP);

  // 4. Store F and its wetness.
  if (a.F >= FCAP) {
    w.spill_F_start = a.F - FCAP;
    a.F = FCAP;
  }
  double RELF = 0.0;
  if (FCAP > 0.0) RELF = std::max(std::min(a.F / FCAP, 1.0), 0.001);

  // 5. Saturated fraction. With A or AMINV not positive RR takes its limits: 1 for an empty A,
  // 0 for AMINV = 0.
  float RR;
  if (a.A > 0.0 && a.AMINV > 0.0f) {
    RR = static_cast<float>(clamp01(((a.AMAXV - a.A) / (a.AMAXV - a.AMINV)) / (a.A / a.AMINV)));
  } else {
    RR = a.A > 0.0 ? 0.0f : 1.0f;
  }
  double PHIC = 0.0;
  if (a.A > a.AMINV) PHIC = std::min(1.0 - std::pow(RR, a.PSIFC), 1.0);

  // 6. Surface runoff and infiltration. Saturation excess takes at most the rain that the
  // infiltration excess left.
  const float IMPC = clamp01(a.IMPERV);
  QIEDEP = PG * IMPC;
  if (PG > IC) QIEDEP = static_cast<float>(PG * IMPC + (PG - IC) * (1.0 - PHIC) * (1.0 - IMPC));
  float QSE = static_cast<float>(std::max(PG * (PHIC - a.LAMBDAC), 0.0));
  const float QSEMAX = std::max(PG - QIEDEP, 0.0f);
  if (QSE > QSEMAX) {
    QSE = QSEMAX;
    w.marks |= kGuardSurfaceSplit;
  }
  float PC = std::max(PG - QIEDEP - QSE, 0.0f);

  // 7. Store D on its release curve.
  const float DREL = static_cast<float>(clamp01((a.D - a.DMINV) / (a.DMAXV - a.DMINV)));
  double DWP;
  if (a.D > a.DMINV) {
    DWP =
        a.DMAXV - (a.DMAXV - a.DMINV) * std::pow(static_cast<double>(1.0f - DREL), 1.0 / p.Beta_d);
  } else if (a.D > a.DMAXV) {
    DWP = a.DMAXV;
  } else {
    DWP = a.D;
  }

  // 8. Release from D to A.
  float RELD = 0.0f;
  if (a.D > a.DMINV && PC > 0.0f) {
    if (a.D >= a.DMAXV) {
      RELD = PC;
      m.ch.write_list(io::kConsoleOut, {"D is breached - nonsense!!!"});
    }
    const double DSPAN = std::pow(static_cast<double>(a.DMAXV - a.DMINV), p.Beta_d);
    if (DWP >= a.DMINV && DWP + PC <= a.DMAXV)
      RELD = static_cast<float>(PC + a.D - (a.DMINV + DSPAN));
    if (DWP >= a.DMINV && DWP + PC > a.DMAXV) RELD = static_cast<float>(a.D - a.DMAXV + PC);
    if (DWP < a.DMINV && DWP + PC > a.DMINV)
      RELD = static_cast<float>((PC + a.DMINV) - (a.DMINV + DSPAN));
    RELD = std::max(RELD, 0.0f);
  }

  // 9. Store A and the lateral flow into F.
  const float PHISS = static_cast<float>(clamp01((a.A - a.AMINV) / (a.AMAXV - a.AMINV)));
  float QA = 0.0f;
  if (a.A > a.AMINV + p.Delta_d) QA = static_cast<float>(p.Ks_A * std::pow(PHISS, a.DD));
  float FSS = 0.0f;
  if (FCAP > 0.0) {
    const float GF =
        RELF > 0.001f ? 120.0f * a.POROB / static_cast<float>(a.F) : 120.0f * a.POROB / 0.001f;
    if (a.A > 0.0) {
      const double HF = 1.0 / (std::sqrt(RELF) * RELF * RELF);
      FSS = static_cast<float>(std::min(p.Ks_F * (GF * HF + 1.0), 10000.0));
    }
  }
  float R2 = static_cast<float>(std::max(0.0, std::min(p.Delta_b * (a.A / a.AMAXV) * FSS, 10.0)));

  // 10. Recharge from F to B.
  float R1MAC;
  if (a.F > 700.0) {
    R1MAC = static_cast<float>(p.Beta_mcr * std::max(0.0, a.F / BCAP));
  } else {
    R1MAC = static_cast<float>(0.800000011920929 * p.Beta_mcr * std::max(0.0, a.F / BCAP));
  }
  float R1MAT = static_cast<float>(std::max(0.0, p.Ks_F * std::pow(RELF, p.Delta_f)));
  float R1 = R1MAT + R1MAC;

  // 11. Evaporation, each term limited by what the earlier ones left, and discharge from B.
  float ED = 0.0f, EA = 0.0f, EF = 0.0f;
  if (a.D > 0.0) {
    ED = static_cast<float>(
        std::min(a.GRN * (1.0 - PHIC) * a.EP * (a.D / a.DMAXV), a.EP * (1.0 - PHIC)));
  }
  if (a.A > 0.0) {
    EA = static_cast<float>(std::min((1.0f - a.FORFRACRIP) * a.EP * PHIC +
                                         a.FORFRACRIP * p.Gamma_a * a.RIP * (a.A / a.AMAXV) * a.EP,
                                     static_cast<double>(a.EP - ED)));
  }
  if (a.F > 0.0 && FCAP > 0.0) {
    const float left = a.EP - ED - EA;
    EF = static_cast<float>(
        std::min(std::min(a.FORFRACGRN * left * p.dGamma_f * RELF, static_cast<double>(left)),
                 static_cast<double>(static_cast<float>(a.F) - R1)));
    if (EF < 0.0f) EF = 0.0f;
  }
  const float left_b = a.EP - ED - EA - EF;
  float EB = std::min(static_cast<float>(p.dGamma_b * a.FORFRACGRN * left_b * clamp01(a.B / BCAP)),
                      left_b);
  float QB = 0.0f;
  if (a.B > a.ALPHAGW) {
    const double x = (a.B - a.ALPHAGW) / (BCAP - a.ALPHAGW);
    QB = static_cast<float>(std::max(0.0, 10.0 * (x * x)));
  }

  // 12. Trial water table, kept within 0..DWTMAXV. A movement the bounds keep back is taken off
  // the fluxes by the water it stands for: at the surface off the recharge, at the bottom of
  // the zone off the groundwater's outflows. With F full (RELF = 1) the table stays put.
  const bool moves = RELF < 1.0;
  const double PF = a.POROB * (1.0 - RELF);  // water per unit of water-table movement
  double DWTNEW = DWTOLD;
  auto table = [&] {
    if (!moves) {
      DWTNEW = DWTOLD;
      return;
    }
    DWTNEW = DWTOLD - (R1 - EB - QB) / PF;
    if (DWTNEW <= 0.0) {
      w.marks |= kMarkWaterTable;
      double W = DWTOLD * PF - (R1 - EB - QB);
      if (!SCALEFLUXES(W, R1MAC, R1MAT, z[0], z[1], z[2])) w.marks |= kGuardFactor;
      R1 = R1MAC + R1MAT;
      DWTNEW = 0.0;
    } else if (DWTNEW > a.DWTMAXV) {
      w.marks |= kGuardWaterTableBottom;
      double W = (a.DWTMAXV - DWTOLD) * PF + (R1 - EB - QB);
      if (!SCALEFLUXES(W, QB, EB, z[0], z[1], z[2])) w.marks |= kGuardFactor;
      DWTNEW = a.DWTMAXV;
    }
  };
  // Water B gains: through the water table, or all of the net recharge while the table stays.
  auto b_gain = [&] {
    return moves ? -(DWTNEW - DWTOLD) * a.POROB : static_cast<double>(R1 - EB - QB);
  };

  // 13. Trial balances. D first; then A, F and B, taken again while a later repair changes a
  // flux or the water table that an earlier one read.
  double DBAL = a.D + PC - RELD - ED;
  if (DBAL <= 0.0) {
    if (!SCALEFLUXES(DBAL, RELD, ED, z[0], z[1], z[2])) w.marks |= kGuardFactor;
    w.marks |= kMarkD;
  }
  for (int pass = 0; pass < kMaxRepairPasses; ++pass) {
    const Coupled before{EA, QA, R2, R1MAC, R1MAT, EF, QB, EB};
    table();
    double ABAL = a.A + RELD + QB - EA - QA - R2;
    if (ABAL <= 0.0) {
      if (!SCALEFLUXES(ABAL, z[0], EA, z[1], QA, R2)) w.marks |= kGuardFactor;
      w.marks |= kMarkA;
    }
    double FBAL = a.F + R2 - EF - R1 + (DWTNEW - DWTOLD) * a.POROB * RELF;
    if (FBAL <= 0.0) {
      if (!SCALEFLUXES(FBAL, R1MAC, R1MAT, EF, z[0], z[1])) w.marks |= kGuardFactor;
      R1 = R1MAC + R1MAT;
      w.marks |= kMarkF;
      table();
    }
    double BBAL = a.B + b_gain();
    if (BBAL <= 0.0) {
      // The deficit in flux terms: a flux lowered by x moves B by x / (1 - RELF).
      double W = moves ? BBAL * (1.0 - RELF) : BBAL;
      if (!SCALEFLUXES(W, QB, EB, z[0], z[1], z[2])) w.marks |= kGuardFactor;
      if (EB < 0.0f) EB = 0.0f;
      w.marks |= kMarkB;
      table();
    }
    if (Coupled{EA, QA, R2, R1MAC, R1MAT, EF, QB, EB} == before) break;
  }

  // 14. Salt, phosphorus and nitrogen, on the repaired fluxes and the stores of the day's start.
  SoluteDay sd;
  const bool salt = m.d.NOS > 0, phos = m.d.NPSITE > 0, nitr = m.d.NNSITE > 0;
  if (salt || phos || nitr) {
    sd.PG = PG, sd.PC = PC, sd.RELD = RELD, sd.QA = QA, sd.R2 = R2, sd.R1 = R1;
    sd.R1MAT = R1MAT, sd.QB = QB, sd.EB = EB, sd.QSE = QSE, sd.QIEDEP = QIEDEP;
    sd.RELF = RELF, sd.PHIC = PHIC;
    sd.A = a.A, sd.B = a.B, sd.F = a.F, sd.D = a.D, sd.DWT = DWTOLD;
    sd.PREC = a.PREC, sd.GRN = a.GRN, sd.FORFRACGRN = a.FORFRACGRN;
    sd.FORFRACRIP = a.FORFRACRIP, sd.LAI = a.LAI, sd.PRI = a.PRI, sd.MAXB = a.MAXB;
    sd.POROB = a.POROB;
    if (salt) salt_stage(m, a, sd);
    if (phos) phosphorus_stage(m, a, sd);
    if (nitr) nitrogen_stage(m, a, sd);
  }

  // 15. Final update of the water stores from the fluxes as finally repaired. A repaired store
  // ends at its balance, which is 0 to rounding (F may get water back through the table); none
  // ends below 0.
  double DWTF = DWTOLD;
  if (moves) {
    DWTF = std::min(std::max(DWTOLD - (R1 - EB - QB) / PF, 0.0), static_cast<double>(a.DWTMAXV));
    if (w.marks & kMarkWaterTable && DWTF <= 1e-6 * (R1 + EB + QB) / PF) DWTF = 0.0;
  }
  DWTNEW = DWTF;
  const double Dn = a.D + PC - RELD - ED;
  const double An = a.A + RELD + QB - EA - QA - R2;
  const double Fn = a.F + R2 - EF - R1 + (DWTF - DWTOLD) * a.POROB * RELF;
  const double Bn = a.B + b_gain();
  // The water each store moves today: the scale of its rounding.
  const double moved = std::fabs(R1 - EB - QB) / (moves ? 1.0 - RELF : 1.0);
  const double sD = PC + RELD + ED, sA = RELD + QB + EA + QA + R2;
  const double sF = R2 + EF + R1 + moved, sB = R1 + EB + QB + moved;
  // Below zero by more than rounding: a deficit the repairs could not take from the fluxes.
  for (const auto& [x, scale] : {std::pair{Dn, sD}, {An, sA}, {Fn, sF}, {Bn, sB}}) {
    if (x < -1e-6 * (1.0 + scale)) w.marks |= kGuardNegativeStore;
  }
  a.DWT = DWTF;
  a.D = settle(Dn, w.marks & kMarkD, sD);
  if (a.D >= a.DMAXV) {
    w.spill_D = a.D - a.DMAXV;
    a.D = a.DMAXV;
  }
  a.A = settle(An, w.marks & kMarkA, sA);
  if (a.A >= a.AMAXV) {
    w.spill_A = a.A - a.AMAXV;
    a.A = a.AMAXV;
  }
  a.F = settle(Fn, w.marks & kMarkF, sF);
  a.B = settle(Bn, w.marks & kMarkB, sB);
  const float BTOP = BCAP - 50.0f * a.POROB;
  if (a.B > BTOP) {
    w.spill_B = a.B - BTOP;
    a.B = BTOP;
    FCAP = 0.0;
  }
  if (a.F > FCAP) {
    w.spill_F = a.F - FCAP;
    a.F = FCAP;
  }

  // 16. Results.
  const float QT = QA + QSE + QIEDEP;
  m.t.QTDAY = QT;
  a.QIEDEP = QIEDEP;
  m.t.QIEDEP = QIEDEP;
  m.t.SQDAY = std::max(sd.CR * (QSE + QIEDEP) + sd.CA * QA, 0.0f);
  a.ET = EA + EF + ED + EB;

  // 17. Diagnostics of a simulation run.
  if (!m.d.FITMODE) {
    const float row[kDiagnostics] = {EB,
                                     RR,
                                     PG,
                                     PC,
                                     QIEDEP,
                                     QSE,
                                     RELD,
                                     R2,
                                     R1,
                                     QB,
                                     QA,
                                     a.FORFRACGRN,
                                     static_cast<float>(m.t.QTDAY),
                                     IC,
                                     static_cast<float>(DWP),
                                     EF,
                                     EA,
                                     ED,
                                     EB,
                                     a.ET,
                                     static_cast<float>(PHIC),
                                     PHISS,
                                     FSS,
                                     PHISS,
                                     static_cast<float>(a.SD),
                                     static_cast<float>(a.SA),
                                     static_cast<float>(a.SB),
                                     static_cast<float>(a.SF),
                                     static_cast<float>(a.SP),
                                     static_cast<float>(m.t.SQDAY),
                                     sd.CD,
                                     sd.CA,
                                     sd.CF,
                                     sd.CB,
                                     static_cast<float>(sd.CX)};
    write_diagnostics(m, a.ISC, a.IDAY, kUplandOrder, row);
  }

  w.PG = PG, w.IC = IC, w.QIEDEP = QIEDEP, w.QSE = QSE, w.PC = PC, w.RELD = RELD, w.QA = QA;
  w.R2 = R2, w.R1MAC = R1MAC, w.R1MAT = R1MAT, w.R1 = R1, w.ED = ED, w.EA = EA, w.EF = EF;
  w.EB = EB, w.QB = QB, w.RR = RR, w.PHISS = PHISS, w.FSS = FSS;
  w.RELF = RELF, w.PHIC = PHIC, w.DWP = DWP, w.FCAP = FCAP, w.BCAP = BCAP;
  return w;
}

}  // namespace brimot
