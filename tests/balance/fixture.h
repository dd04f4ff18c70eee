#pragma once
// A model with realistic parameters for the balances, tables of one-day cases and the water
// ledger of a day.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "balance/sub.h"
#include "model/balance/balance.h"
#include "support/console.h"

namespace brimot::testing {

// One row of a table of one-day cases: how the day differs from the default, and what it shows.
struct DayCase {
  std::string name;
  std::function<void(Sub&, PARS&)> set;
  std::function<void(const Sub& before, const Sub& after, const WaterDay& w, const Model& m)>
      expect;
};

class BalanceTest : public ::testing::Test {
 protected:
  BalanceTest() : m_(console_.console()) {
    plausible_parameters(m_.p);
    m_.d.FITMODE = true;  // no diagnostic rows unless a test builds them
  }
  Model& m() { return m_; }
  std::string console_output() {
    m_.ch.console().flush();
    return console_.output();
  }

 private:
  test_support::ScriptedConsole console_;
  Model m_;
};

// Rounding of a day's ledger: single-precision fluxes, double-precision stores.
inline double ledger_tolerance(const Sub& s0, const WaterDay& w) {
  const double fluxes = std::fabs(s0.PREC) + s0.EP + w.QA + w.R1 + w.R2 + w.QB + w.RELD + w.PG +
                        w.QBC + w.QPUMP + w.QSE + w.QIEDEP;
  return 1e-5 * (1.0 + fluxes) +
         1e-12 * (std::fabs(s0.A) + std::fabs(s0.B) + std::fabs(s0.F) + std::fabs(s0.D));
}

// The upland day's ledger, store by store and in total, from the state before (s0) and after
// (s1): rain = interception + evaporation + runoff + change of the stores + the spills at the
// store caps. Also checks that no term creates water and that the stores end in their bounds.
inline void expect_upland_ledger(const Sub& s0, const Sub& s1, const WaterDay& w,
                                 const std::string& what) {
  SCOPED_TRACE(what);
  const double tol = ledger_tolerance(s0, w);
  const double interception = static_cast<double>(s0.PREC) - w.PG;
  const double evaporation = static_cast<double>(w.ED) + w.EA + w.EF + w.EB;
  const double runoff = static_cast<double>(w.QIEDEP) + w.QSE + w.QA;
  const double spills = w.spill_F_start + w.spill_D + w.spill_A + w.spill_B + w.spill_F;
  const double dstores = (s1.D - s0.D) + (s1.A - s0.A) + (s1.F - s0.F) + (s1.B - s0.B);
  EXPECT_NEAR(s0.PREC, interception + evaporation + runoff + dstores + spills, tol);
  // The surface split: what reaches the ground runs off or infiltrates.
  EXPECT_NEAR(w.PG, static_cast<double>(w.QIEDEP) + w.QSE + w.PC, tol);
  // Store by store.
  EXPECT_NEAR(s1.D - s0.D, static_cast<double>(w.PC) - w.RELD - w.ED - w.spill_D, tol);
  EXPECT_NEAR(s1.A - s0.A, static_cast<double>(w.RELD) + w.QB - w.EA - w.QA - w.R2 - w.spill_A,
              tol);
  EXPECT_NEAR(
      (s1.F - s0.F) + (s1.B - s0.B),
      static_cast<double>(w.R2) - w.EF - w.EB - w.QB - w.spill_F_start - w.spill_B - w.spill_F,
      tol);
  // The water table moves by the net recharge over the free pore space; F full: it stays.
  const double dwt0 = std::min(std::max(s0.DWT, 0.0), static_cast<double>(s0.DWTMAXV));
  if (w.RELF < 1.0) {
    EXPECT_NEAR(-(s1.DWT - dwt0) * s0.POROB * (1.0 - w.RELF),
                static_cast<double>(w.R1) - w.EB - w.QB, tol);
  } else {
    EXPECT_EQ(s1.DWT, dwt0);
    EXPECT_NEAR(s1.B - s0.B, static_cast<double>(w.R1) - w.EB - w.QB - w.spill_B, tol);
  }
  // Nothing is created: every outflow and spill is at least 0, interception too.
  if (s0.PREC >= 0.0f) {
    EXPECT_GE(interception, 0.0);
  }
  for (float f : {w.PG, w.QIEDEP, w.QSE, w.PC, w.RELD, w.QA, w.R2, w.R1MAC, w.R1MAT, w.R1, w.ED,
                  w.EA, w.EF, w.EB, w.QB}) {
    EXPECT_GE(f, 0.0f);
  }
  for (double sp : {w.spill_F_start, w.spill_D, w.spill_A, w.spill_B, w.spill_F}) {
    EXPECT_GE(sp, 0.0);
  }
  // Bounds.
  EXPECT_GE(s1.D, 0.0);
  EXPECT_LE(s1.D, s1.DMAXV);
  EXPECT_GE(s1.A, 0.0);
  EXPECT_LE(s1.A, s1.AMAXV);
  EXPECT_GE(s1.F, 0.0);
  EXPECT_LE(s1.F, w.FCAP);
  EXPECT_GE(s1.B, 0.0);
  EXPECT_LE(s1.B, s1.btop());
  EXPECT_GE(s1.DWT, 0.0);
  EXPECT_LE(s1.DWT, s1.DWTMAXV);
}

// The valley day's ledger: rain and boundary inflow = interception + evaporation + pumping +
// runoff + change of D and B + what A and F held (they are emptied).
inline void expect_valley_ledger(const Sub& s0, const Sub& s1, const WaterDay& w,
                                 const std::string& what) {
  SCOPED_TRACE(what);
  const double tol = ledger_tolerance(s0, w);
  const double interception = static_cast<double>(s0.PREC) - w.PG;
  const double out =
      interception + w.ED + w.EB + w.QPUMP + w.QIEDEP + w.QSE + w.spill_A + w.spill_F_start;
  const double dstores = (s1.D - s0.D) + (s1.B - s0.B) + (s1.A - s0.A) + (s1.F - s0.F);
  EXPECT_NEAR(static_cast<double>(s0.PREC) + w.QBC, out + dstores, tol);
  EXPECT_NEAR(w.PG, static_cast<double>(w.PC) + w.QIEDEP, tol);
  EXPECT_EQ(w.spill_A, s0.A);
  EXPECT_EQ(w.spill_F_start, s0.F);
  for (float f : {w.PG, w.PC, w.QIEDEP, w.QSE, w.ED, w.EB, w.RELD, w.QBC, w.QPUMP}) {
    EXPECT_GE(f, 0.0f);
  }
  EXPECT_EQ(s1.A, 0.0);
  EXPECT_EQ(s1.F, 0.0);
  EXPECT_GE(s1.D, 0.0);
  EXPECT_GE(s1.B, 0.0);
  // B above the zone runs off: B ends at its top, to the rounding of the overflow.
  EXPECT_LE(s1.B, static_cast<double>(s1.DD * s1.POROB) * (1 + 1e-6));
}

}  // namespace brimot::testing
