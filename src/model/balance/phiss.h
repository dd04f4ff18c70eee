#pragma once
// The saturated-fraction root finder, its storage relation and a distribution function of one
// fraction. No routine of the model calls them.
#include "model/state.h"

namespace brimot {

// A relation and its derivative at XT, as the root finder calls it.
using PhissFunction = void (*)(const PARS& p, double C1, double C2, double XT, double& FX,
                               double& DFX);

// The storage relation: FX = C1 - C2 (1 - XT)^KEXP - XT, DFX its derivative, with KEXP =
// 1/Betaw_A + 1.
void FUNC(const PARS& p, double C1, double C2, double XT, double& FX, double& DFX);

struct PhissResult {
  float PHISS = 0.0f;  // the root; 0 when none was found
  bool found = false;  // false: no root in the bracket, or the relation is not defined there
};

// Finds the saturated fraction in 0..1 as the root of FUNCD by a safeguarded Newton iteration
// with bisection.
PhissResult PHISSCOMP(const PARS& p, PhissFunction FUNCD, double STORE, double DELTA, double SCALE,
                      float SLO, float SHI, double PHI0);

// 1 - (1 - XDIST)^PDIST, and 1 for XDIST above 1.
float STOCK_DIST(float XDIST, double PDIST);

}  // namespace brimot
