// The daily catchment sums: area-weighted means of the water stores over the live area drained
// by each subcatchment and over the whole catchment, and the yearly rainfall and evaporation.
#include "model/out/sums.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "driver/day_fixture.h"
#include "model/state.h"

namespace brimot::testing {
namespace {

TEST(CatchmentSums, TwoLinkChainGivesTheMeansOverTheAreaDrained) {
  // 2 drains into 1, 1 out of the catchment; AREA 1 and 3, A 10 and 20 mm.
  DayRig r(2, 100, 101);
  r.alloc();
  DECLAR& d = r.m.d;
  STOR& s = r.m.s;
  d.AREA(1) = 1.0;
  d.AREA(2) = 3.0;
  r.set_totarea();
  ASSERT_EQ(d.TOTAREA(1), 4.0f);
  ASSERT_EQ(d.TOTAREA(2), 3.0f);
  ASSERT_EQ(d.TOTAREA(0), 4.0f);
  s.A(1) = 10.0;
  s.A(2) = 20.0;
  s.B(1) = 100.0;
  s.B(2) = 200.0;
  s.D(1) = s.D(2) = 7.0;
  SUMFLOWS(r.m);
  const TRANS& t = r.m.t;
  EXPECT_FLOAT_EQ(t.ASUM(2), 20.0f);
  EXPECT_FLOAT_EQ(t.ASUM(1), 17.5f);
  EXPECT_FLOAT_EQ(t.ASUM(0), 17.5f);
  EXPECT_FLOAT_EQ(t.BSUM(0), 175.0f);
  EXPECT_FLOAT_EQ(t.DSUM(0), 7.0f);
  EXPECT_EQ(t.FSUM(0), 0.0f);
  // Formed afresh each day: a second call gives the same sums.
  SUMFLOWS(r.m);
  EXPECT_FLOAT_EQ(t.ASUM(0), 17.5f);
}

TEST(CatchmentSums, EachLiveSubcatchmentCountsOnceAndTheDeadNotAtAll) {
  // 5 -> 4 -> 3 -> 2 -> 1; 3 is not live, so 4 and 5 reach element 0 directly; 1 and 2 drain
  // to the outlet. Areas 1.1 .. 1.5.
  DayRig r(5, 100, 101);
  r.alloc();
  DECLAR& d = r.m.d;
  STOR& s = r.m.s;
  TRANS& t = r.m.t;
  d.LIVESUB(3) = 0;
  r.set_totarea();
  double volume = 0.0, live_area = 0.0;
  for (int32_t k = 1; k <= 5; ++k) {
    s.A(k) = 10.0 * k;
    s.F(k) = 1000.0;  // a dead subcatchment's store must not show
    t.ET(k) = 2.0f;
    t.PREC(k) = 5.0f * static_cast<float>(k);
    if (d.LIVESUB(k) > 0) {
      volume += s.A(k) * d.AREA(k);
      live_area += d.AREA(k);
    }
  }
  s.F(3) = 1.0e6;
  SUMFLOWS(r.m);
  SUMFLOWS(r.m);  // two days of accumulation
  EXPECT_NEAR(d.TOTAREA(0), live_area, 1e-6);
  EXPECT_NEAR(t.ASUM(0), volume / live_area, 1e-4);
  EXPECT_NEAR(t.FSUM(0), 1000.0, 1e-3);
  EXPECT_NEAR(t.ASUM(5), 50.0, 1e-4);
  EXPECT_NEAR(t.ASUM(4), (40.0 * 1.4 + 50.0 * 1.5) / 2.9, 1e-4);
  for (int32_t k = 1; k <= 5; ++k) {
    if (d.LIVESUB(k) > 0) {
      EXPECT_NEAR(t.ANNET(k), 2 * 2.0 * d.AREA(k), 1e-5);
      EXPECT_NEAR(t.ANNPREC(k), 2 * 5.0 * k * d.AREA(k), 1e-4);
    } else {
      EXPECT_EQ(t.ANNET(k), 0.0f);
      EXPECT_EQ(t.ANNPREC(k), 0.0f);
    }
  }
}

TEST(CatchmentSums, AMeanOverNoAreaIsZero) {
  DayRig r(2, 100, 101);
  r.alloc();
  DECLAR& d = r.m.d;
  d.LIVESUB(1) = d.LIVESUB(2) = 0;
  r.set_totarea();
  ASSERT_EQ(d.TOTAREA(0), 0.0f);
  r.m.s.A(1) = 5.0;
  SUMFLOWS(r.m);
  EXPECT_EQ(r.m.t.ASUM(0), 0.0f);
  d.TOTAREA(2) = 0.0f;
  SUMFLOWS(r.m);
  EXPECT_EQ(r.m.t.ASUM(2), 0.0f);
}

}  // namespace
}  // namespace brimot::testing
