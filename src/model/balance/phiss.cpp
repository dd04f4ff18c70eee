/*
 * Solves the storage relation for a fraction between 0 and 1. PHISSCOMP folds the store and its
 * change into two constants, brackets a sign change and narrows it by Newton steps or bisection,
 * calling the relation through a function pointer.
 */
#include "model/balance/phiss.h"

#include <cmath>

namespace brimot {

namespace {

constexpr int kMaxIt = 100;
constexpr double kXAcc = 0.0010000000474974513;  // single-precision 0.001

}  // namespace

void FUNC(const PARS& p, double C1, double C2, double XT, double& FX, double& DFX) {
  const double KEXP = 1.0 / p.Betaw_A + 1.0;
  FX = C1 - C2 * std::pow(1.0 - XT, KEXP) - XT;
  DFX = C2 * KEXP * std::pow(1.0 - XT, 1.0 / p.Betaw_A) - 1.0;
}

PhissResult PHISSCOMP(const PARS& p, PhissFunction FUNCD, double STORE, double DELTA, double SCALE,
                      float SLO, float SHI, double PHI0) {
  PhissResult none;
  const double KEXP = 1.0 / p.Betaw_A + 1.0;
  const double TK = std::pow(1.0 - PHI0, KEXP);
  const float SPAN = SHI - SLO;
  // With FUNC, these constants make FX at PHI0 equal DELTA / SCALE * (1 - PHI0), so without a
  // change (DELTA = 0) PHI0 itself is a root.
  const double C1 = DELTA / SCALE * (1.0 - PHI0) + PHI0 + SPAN * p.Betaw_A / SCALE * TK;
  const double C2 = p.Betaw_A * SPAN / SCALE;

  double X1 = std::pow(STORE / SHI, static_cast<double>(0.4f));
  double X2 = 1.0;
  double FV1, FV2, DFV;
  FUNCD(p, C1, C2, X1, FV1, DFV);
  FUNCD(p, C1, C2, X2, FV2, DFV);
  // The bracket is first X1 to 1; with equal signs there, 0 to X1 is tried instead.
  if ((FV1 > 0.0 && FV2 > 0.0) || (FV1 < 0.0 && FV2 < 0.0)) {
    X2 = 0.0;
    FUNCD(p, C1, C2, X2, FV2, DFV);
  }
  // Not defined at an end, or no change of sign between the ends: no root to find.
  if (!std::isfinite(FV1)) return none;
  if (FV1 == 0.0) return {static_cast<float>(X1), true};
  if (!std::isfinite(FV2)) return none;
  if (FV2 == 0.0) return {static_cast<float>(X2), true};
  if ((FV1 > 0.0) == (FV2 > 0.0)) return none;

  double XL, XH;
  // XL is the end where the relation is negative, not necessarily the smaller one; the updates
  // below rely on this.
  if (FV1 < 0.0) {
    XL = X1;
    XH = X2;
  } else {
    XL = X2;
    XH = X1;
  }
  float RTS = static_cast<float>(0.5 * (X1 + X2));
  double DXOLD = std::fabs(X1 - X2);
  double DX = DXOLD;
  double FV;
  FUNCD(p, C1, C2, RTS, FV, DFV);
  for (int j = 1; j <= kMaxIt; ++j) {
    if (!std::isfinite(FV) || !std::isfinite(DFV)) return none;
    // Bisect when the Newton step would leave the bracket or exceed half of DXOLD.
    if (((RTS - XH) * DFV - FV) * ((RTS - XL) * DFV - FV) >= 0.0 ||
        std::fabs(2.0 * FV) > std::fabs(DXOLD * DFV)) {
      DXOLD = DX;
      DX = 0.5 * (XH - XL);
      RTS = static_cast<float>(XL + DX);
      if (XL == static_cast<double>(RTS)) return {RTS, true};
    } else {
      DXOLD = DX;
      DX = FV / DFV;
      const float TEMP = RTS;
      RTS = static_cast<float>(RTS - DX);
      if (TEMP == RTS) return {RTS, true};
    }
    if (std::fabs(DX) < kXAcc) return {RTS, true};
    FUNCD(p, C1, C2, RTS, FV, DFV);
    if (FV < 0.0) {
      XL = RTS;
    } else {
      XH = RTS;
    }
  }
  return {RTS, true};
}

// Above 1 the power would get a negative base, hence the early return. XDIST 0.5 with PDIST 2
// gives 0.75.
float STOCK_DIST(float XDIST, double PDIST) {
  if (XDIST > 1.0f) return 1.0f;
  return static_cast<float>(1.0 - std::pow(static_cast<double>(1.0f - XDIST), PDIST));
}

}  // namespace brimot
