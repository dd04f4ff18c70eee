#pragma once
// Rain reaching the ground, shared by the upland and the valley balance.
#include <algorithm>
#include <cmath>

#include "model/balance/balance.h"

namespace brimot {

// The forested part lets through Alpha_g x PREC^1.21 (power in single precision), the rest
// Beta_g x PREC; at most the rainfall and at least 0. A negative rainfall reaches no fractional
// power.
inline float rain_reaching_ground(const PARS& p, const BalanceArgs& a) {
  const float PREC0 = std::max(a.PREC, 0.0f);
  return static_cast<float>(
      std::max(std::min(a.FORFRACGRN * p.Alpha_g * (PREC0 > 0.0f ? std::pow(PREC0, 1.21f) : 0.0f) +
                            (1.0f - a.FORFRACGRN) * p.Beta_g * PREC0,
                        static_cast<double>(a.PREC)),
               0.0));
}

}  // namespace brimot
