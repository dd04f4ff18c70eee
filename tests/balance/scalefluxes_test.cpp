// The store repair and the saturated-fraction root finder.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/balance/balance.h"
#include "model/balance/phiss.h"

namespace brimot::testing {
namespace {

TEST(ScaleFluxes, TakesTheDeficitFromThePositiveOutflowsAndNeverTurnsOne) {
  struct Case {
    double bal;
    float f[5];
    float scaled[5];  // the fluxes afterwards
    bool within;
  };
  const Case cases[] = {
      // The store ends at 0: 3 of the 5 taken off in proportion.
      {-3.0, {2, 0, 3, 0, 0}, {0.8f, 0, 1.2f, 0, 0}, true},
      {-0.5, {1, 1, 1, 1, 1}, {0.9f, 0.9f, 0.9f, 0.9f, 0.9f}, true},
      // A flux that is not positive counts in the sum but is left as it is.
      {-3.0, {2, 0, 4, -1, 0}, {0.8f, 0, 1.6f, -1, 0}, true},
      // A deficit larger than the outflows empties them; none changes sign.
      {-10.0, {2, 3, 0, 0, 0}, {0, 0, 0, 0, 0}, false},
      {-1.0, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, true},  // nothing to scale
      {2.0, {1, 1, 0, 0, 0}, {1, 1, 0, 0, 0}, false},  // a surplus never raises a flux
  };
  for (const Case& c : cases) {
    float f[5];
    for (int k = 0; k < 5; ++k) f[k] = c.f[k];
    double bal = c.bal;
    const bool within = SCALEFLUXES(bal, f[0], f[1], f[2], f[3], f[4]);
    EXPECT_EQ(bal, 0.0);
    EXPECT_EQ(within, c.within) << c.bal;
    for (int k = 0; k < 5; ++k) EXPECT_FLOAT_EQ(f[k], c.scaled[k]) << c.bal << " flux " << k;
  }
}

// f(x) = x - r: a root at r.
void shifted(const PARS& p, double C1, double, double XT, double& FX, double& DFX) {
  (void)p;
  FX = XT - C1;
  DFX = 1.0;
}

// The storage relation's root found by plain bisection, independent of the iteration.
double bisect_root(const PARS& p, double C1, double C2) {
  double lo = 0, hi = 1, flo, fhi, d;
  FUNC(p, C1, C2, lo, flo, d);
  FUNC(p, C1, C2, hi, fhi, d);
  for (int k = 0; k < 200; ++k) {
    const double mid = 0.5 * (lo + hi);
    double fm;
    FUNC(p, C1, C2, mid, fm, d);
    if ((fm < 0) == (flo < 0)) {
      lo = mid;
      flo = fm;
    } else {
      hi = mid;
    }
  }
  return 0.5 * (lo + hi);
}

TEST(Phisscomp, FindsTheRootOfTheStorageRelation) {
  PARS p;
  p.Betaw_A = 0.5;
  const double STORE = 40, DELTA = 30, SCALE = 100, PHI0 = 0.2;
  const float SLO = 10, SHI = 150;
  // The relation's constants, formed here from their definitions.
  const double kexp = 1 / p.Betaw_A + 1;
  const double C1 = DELTA / SCALE * (1 - PHI0) + PHI0 +
                    static_cast<double>(SHI - SLO) * p.Betaw_A / SCALE * std::pow(1 - PHI0, kexp);
  const double C2 = p.Betaw_A * static_cast<double>(SHI - SLO) / SCALE;
  const double root = bisect_root(p, C1, C2);
  ASSERT_GT(root, 0.0);
  ASSERT_LT(root, 1.0);
  const PhissResult r = PHISSCOMP(p, FUNC, STORE, DELTA, SCALE, SLO, SHI, PHI0);
  ASSERT_TRUE(r.found);
  EXPECT_NEAR(r.PHISS, root, 2e-3);
}

TEST(Phisscomp, KnownRootsAndFirstGuesses) {
  PARS p;
  p.Betaw_A = 1;
  // With PHI0 = 0, SCALE = 1 and SHI = SLO the relation's first constant is DELTA.
  const auto solve = [&](double r, double store, float shi) {
    return PHISSCOMP(p, shifted, store, r, 1.0, shi, shi, 0.0);
  };
  for (double r : {0.05, 0.3, 0.77, 0.99}) {
    const PhissResult x = solve(r, 1.0, 100.0f);
    ASSERT_TRUE(x.found) << r;
    EXPECT_NEAR(x.PHISS, r, 1e-3) << r;
  }
  // A root exactly at the first guess (STORE / SHI)^0.4 is returned as it stands.
  const double guess = std::pow(32.0 / 100.0f, static_cast<double>(0.4f));
  const PhissResult g = solve(guess, 32.0, 100.0f);
  ASSERT_TRUE(g.found);
  EXPECT_EQ(g.PHISS, static_cast<float>(guess));
}

TEST(Phisscomp, NoRootOrNoValueIsFlagged) {
  PARS p;
  p.Betaw_A = 1;
  // Root outside 0..1: the relation keeps one sign on the whole bracket.
  EXPECT_FALSE(PHISSCOMP(p, shifted, 1.0, 1.5, 1.0, 100.0f, 100.0f, 0.0).found);
  EXPECT_FALSE(PHISSCOMP(p, shifted, 1.0, -0.5, 1.0, 100.0f, 100.0f, 0.0).found);
  // A first guess above 1 (STORE above SHI) leaves the relation without a value there: a
  // negative base to the power 1/0.4 + 1.
  p.Betaw_A = 0.4;
  const PhissResult r = PHISSCOMP(p, FUNC, 400.0, 30.0, 100.0, 10.0f, 150.0f, 0.2);
  EXPECT_FALSE(r.found);
  EXPECT_FALSE(std::isnan(r.PHISS));
  // A scale of 0 gives constants without value.
  EXPECT_FALSE(PHISSCOMP(p, FUNC, 40.0, 30.0, 0.0, 10.0f, 150.0f, 0.2).found);
}

TEST(StockDist, DistributionOfOneFraction) {
  EXPECT_EQ(STOCK_DIST(0.0f, 2.5), 0.0f);
  EXPECT_EQ(STOCK_DIST(1.0f, 2.5), 1.0f);
  EXPECT_EQ(STOCK_DIST(1.5f, 2.5), 1.0f);
  EXPECT_FLOAT_EQ(STOCK_DIST(0.5f, 2.0), 0.75f);
}

}  // namespace
}  // namespace brimot::testing
