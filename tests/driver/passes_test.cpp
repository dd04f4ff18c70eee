// The channel capacities and stream evaporation that the daily loop sets around the routing
// passes, and its choice of a trial pass.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "driver/day_fixture.h"
#include "model/driver/loop.h"
#include "model/state.h"

namespace brimot::testing {
namespace {

TEST(ChannelCapacity, DeficitOfStoreABelowItsLowerBoundUpToTheLinkLength) {
  // Links 1-3 valley; 4 at its bound; 5 a little below; 6 far below; 7 not live, far below.
  DayRig r(7, 100, 101);
  r.alloc();
  DECLAR& d = r.m.d;
  STOR& s = r.m.s;
  TRANS& t = r.m.t;
  d.ACAPF = 0.1f * 0.5f;
  d.LIVESUB(7) = 0;
  for (int32_t i = 1; i <= 7; ++i) {
    d.AMINV(i) = 40.0f;
    d.LINKLEN(i) = 200.0f;  // capacity by length 10
    s.A(i) = 0.0;
    t.AFILL(i) = 3.0f;
  }
  s.A(4) = 40.0;
  s.A(5) = 38.0;
  set_channel_capacities(r.m);
  for (int32_t i = 1; i <= 3; ++i) EXPECT_EQ(t.ACAP(i), 0.0f) << i;
  EXPECT_EQ(t.ACAP(4), 0.0f);
  EXPECT_FLOAT_EQ(t.ACAP(5), static_cast<float>(2.0 * d.AREA(5)));
  EXPECT_FLOAT_EQ(t.ACAP(6), d.ACAPF * 200.0f);
  EXPECT_FLOAT_EQ(t.ACAP(7), d.ACAPF * 200.0f);
  s.A(6) = 50.0;  // above the bound: no negative capacity
  set_channel_capacities(r.m);
  EXPECT_EQ(t.ACAP(6), 0.0f);
  for (int32_t i = 1; i <= 7; ++i) EXPECT_EQ(t.AFILL(i), 0.0f);
}

TEST(StreamEvaporation, FactorTimesEvaporationLengthAndRootOfTheMeanFlow) {
  DayRig r(2, 100, 101);
  r.alloc();
  DECLAR& d = r.m.d;
  STOR& s = r.m.s;
  d.NSUBLK = 3;
  ALLOC2(r.m);
  d.OLDLINK(1) = 1;
  d.OLDLINK(2) = d.OLDLINK(3) = 2;
  d.SUBLKLEN(1) = 100.0f;
  d.SUBLKLEN(2) = d.SUBLKLEN(3) = 50.0f;
  r.m.t.EP(1) = 4.0f;
  r.m.t.EP(2) = 2.0f;
  s.QAVE(1) = 9.0;
  s.QAVE(2) = 16.0;
  s.QAVE(3) = 0.0;
  d.EVFAC = 0.001f;
  set_stream_evaporation(r.m);
  EXPECT_FLOAT_EQ(s.STREVAP(1), 0.001f * 4.0f * 100.0f * 3.0f);
  EXPECT_FLOAT_EQ(s.STREVAP(2), 0.001f * 2.0f * 50.0f * 4.0f);
  EXPECT_EQ(s.STREVAP(3), 0.0f);
  d.EVFAC = 0.0f;  // Omega 0
  set_stream_evaporation(r.m);
  for (int32_t l = 1; l <= 3; ++l) EXPECT_EQ(s.STREVAP(l), 0.0f);
}

TEST(TrialPass, WantedWithVelocityGrowthStreamEvaporationOrSediment) {
  struct Case {
    double dvel, omega;
    int32_t nod;
    bool trial;
  };
  for (const Case c :
       {Case{0, 0, 0, false}, Case{0.1, 0, 0, true}, Case{0, 0.2, 0, true}, Case{0, 0, 1, true}}) {
    DayRig r(2, 100, 101);
    r.m.d.NOD = c.nod;
    r.alloc();
    r.m.p.dVel = c.dvel;
    r.m.p.Omega = c.omega;
    EXPECT_EQ(wants_trial_pass(r.m), c.trial) << c.dvel << " " << c.omega << " " << c.nod;
  }
}

}  // namespace
}  // namespace brimot::testing
