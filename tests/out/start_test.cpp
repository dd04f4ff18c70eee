// Year-start and run-start values of the balances.
#include "model/out/start.h"

#include <gtest/gtest.h>

#include <cmath>

#include "out/out_fixture.h"

namespace brimot::testing {
namespace {

test::Counts counts(bool fit) {
  test::Counts c;
  c.nsub = 3;
  c.nof = 2;
  c.nday = 10;
  c.fit = fit;
  return c;
}

// Water sites at subcatchments 3 and 1, stores that single precision cannot hold exactly, and
// accumulators and flags as a run would have left them.
void set_state(Model& m) {
  DECLAR& d = m.d;
  STOR& s = m.s;
  d.OFSUB(1) = 3;
  d.OFSUB(2) = 1;
  for (int32_t k = 1; k <= 3; ++k) {
    s.A(k) = 10.0 * k + 0.1;
    // Three quarters of a single-precision step (2^-14 below 1024) above 1000 + k: rounds up.
    s.B(k) = 1000.0 + k + std::ldexp(0.75, -14);
    s.F(k) = 100.0 * k;
    s.D(k) = 50.0 * k + 0.3;
    m.t.ANNET(k) = m.t.ANNPREC(k) = m.t.CUMET(k) = m.t.CUMRAIN(k) = 5.0f;
  }
  s.AMEAN0 = 1.5f;
  s.BMEAN0 = 2.5f;
  s.FMEAN0 = 3.5f;
  s.DMEAN0 = 4.5f;
  d.ENDRUN = true;
  d.IFIRST = 77;
}

TEST(Initlasts, SimulationRunSetsSitesCatchmentAndAccumulators) {
  OutModel w(counts(false));
  set_state(w.m);
  const STOR& s = w.m.s;
  INITLASTS(w.m);
  EXPECT_EQ(s.ALAST(0), 1.5f);
  EXPECT_EQ(s.BLAST(0), 2.5f);
  EXPECT_EQ(s.FLAST(0), 3.5f);
  EXPECT_EQ(s.DLAST(0), 4.5f);
  // Site 1 lies at subcatchment 3, site 2 at 1; each value the nearest single-precision number.
  EXPECT_EQ(s.A0(1), 30.1f);
  EXPECT_EQ(s.A0(2), 10.1f);
  EXPECT_EQ(s.B0(1), std::nextafter(1003.0f, 2000.0f));
  EXPECT_EQ(s.B0(2), std::nextafter(1001.0f, 2000.0f));
  EXPECT_EQ(s.F0(1), 300.0f);
  EXPECT_EQ(s.D0(2), 50.3f);
  for (int32_t i = 1; i <= 2; ++i) {
    EXPECT_EQ(s.ALAST(i), s.A0(i));
    EXPECT_EQ(s.BLAST(i), s.B0(i));
    EXPECT_EQ(s.FLAST(i), s.F0(i));
    EXPECT_EQ(s.DLAST(i), s.D0(i));
  }
  EXPECT_FALSE(w.m.d.ENDRUN);
  EXPECT_EQ(w.m.d.IFIRST, 1);
  for (int32_t k = 1; k <= 3; ++k) {
    EXPECT_EQ(w.m.t.ANNET(k), 0.0f);
    EXPECT_EQ(w.m.t.ANNPREC(k), 0.0f);
    EXPECT_EQ(w.m.t.CUMET(k), 0.0f);
    EXPECT_EQ(w.m.t.CUMRAIN(k), 0.0f);
  }
}

TEST(Initlasts, OptimisationRunLeavesTheSiteValues) {
  OutModel w(counts(true));
  set_state(w.m);
  STOR& s = w.m.s;
  for (Array<float>* a : {&s.A0, &s.B0, &s.F0, &s.D0, &s.ALAST, &s.BLAST, &s.FLAST, &s.DLAST})
    a->fill(-7.0f);
  INITLASTS(w.m);
  EXPECT_EQ(s.ALAST(0), 1.5f);
  EXPECT_EQ(s.DLAST(0), 4.5f);
  for (int32_t i = 1; i <= 2; ++i) {
    EXPECT_EQ(s.A0(i), -7.0f);
    EXPECT_EQ(s.D0(i), -7.0f);
    EXPECT_EQ(s.ALAST(i), -7.0f);
    EXPECT_EQ(s.FLAST(i), -7.0f);
  }
  EXPECT_FALSE(w.m.d.ENDRUN);
  EXPECT_EQ(w.m.d.IFIRST, 1);
  EXPECT_EQ(w.m.t.CUMRAIN(2), 0.0f);
}

TEST(Initlasts, NoWaterSite) {
  test::Counts c = counts(false);
  c.nof = 0;
  OutModel w(c);
  w.m.s.AMEAN0 = 9.0f;
  w.m.d.ENDRUN = true;
  INITLASTS(w.m);
  EXPECT_EQ(w.m.s.ALAST.size(), 1);
  EXPECT_EQ(w.m.s.ALAST(0), 9.0f);
  EXPECT_FALSE(w.m.d.ENDRUN);
}

}  // namespace
}  // namespace brimot::testing
