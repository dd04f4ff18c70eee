// Lakes, the remainder rule, fractions of 0, the start and end of a pass, and the inflow shape.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "route/route_fixture.h"

namespace brimot::test {
namespace {

void real_pass(Net& n, RouteBook* book = nullptr) {
  STOR& s = n.m.s;
  n.m.d.PREPASS = false;
  n.m.d.NOPRE = true;
  ROUTEMIDN(n.m, s.LSTOR, s.SLSTOR, s.PSLSTOR, s.NO3LSTOR, s.NH4LSTOR, book);
  ROUTEGEN(n.m, s.LSTOR, s.SLSTOR, s.PSLSTOR, s.NO3LSTOR, s.NH4LSTOR, book);
}

bool finite(const Array<double>& a) {
  for (double x : a) {
    if (!std::isfinite(x)) return false;
  }
  return true;
}

TEST(Lake, TwoPulsesInOnePassReleaseAsOnePulseOfBoth) {
  // Link 2 (sub-links 2 and 3, each half a unit) drains into link 1, whose sub-link holds the
  // lake; at velocity 2 both stored pulses reach it whole.
  const LakeSpec lake{
      .link = 1, .vdead = 1.0f, .vmax = 20.0f, .qmax = 4.0f, .vq = 1.5f, .store = 6.0};
  const NetSpec layout{{0, 1}, {1, 2}, {1.0f, 1.0f}, {lake}, false};
  Net two(layout), one(layout);
  for (Net* n : {&two, &one}) n->m.p.Vel_0 = 2.0;
  two.m.s.QIN(2) = 3.0;
  two.m.s.QIN(3) = 5.0;
  one.m.s.QIN(2) = 8.0;
  real_pass(two);
  real_pass(one);
  const double release = 4.0 * std::pow(13.0 / 19.0, static_cast<double>(1.5f));
  EXPECT_NEAR(two.m.s.QOUT(1), release, 1e-12);
  EXPECT_NEAR(one.m.s.QOUT(1), release, 1e-12);
  EXPECT_NEAR(two.m.s.LSTOR(1), 14.0 - release, 1e-12);
  EXPECT_NEAR(one.m.s.LSTOR(1), 14.0 - release, 1e-12);
  EXPECT_EQ(two.m.s.OLDQAVAIL(1), 14.0);
}

TEST(Lake, AReleaseWhileNoFrontPassesWaitsInTheSubLinkBelow) {
  // A generated pulse whose inflow shape lets nothing out today still reaches the lake, which
  // releases what it holds above full supply; the release goes to the next sub-link and stays
  // there, with the salt it carries.
  const LakeSpec lake{
      .link = 2, .vdead = 2.0f, .vmax = 10.0f, .qmax = 3.0f, .vq = 2.0f, .store = 12.0};
  Net n({{0, 1}, {1, 1}, {1.0f, 1.0f}, {lake}, true});
  n.m.p.Vel_0 = 0.5;
  STOR& s = n.m.s;
  s.SLSTOR(1) = 1.2;
  n.open_lakes();
  PulseSet p;
  p.water = {4.0, -1.0f, 0.0f};
  p.salt = {2.0, -1.0f, 0.0f};
  n.route(p, 2, true);
  EXPECT_EQ(s.QIN(2), 4.0);
  EXPECT_EQ(s.QOUT(2), 5.0);
  EXPECT_EQ(s.QIN(1), 5.0);
  EXPECT_EQ(s.QOUT(1), 0.0);
  EXPECT_EQ(s.LSTOR(1), 7.0);
  EXPECT_DOUBLE_EQ(s.SQOUT(2), 0.5);
  EXPECT_DOUBLE_EQ(s.SQIN(1), 0.5);
  EXPECT_DOUBLE_EQ(s.SQIN(2), 2.0);
  EXPECT_DOUBLE_EQ(s.SLSTOR(1), 0.7);
  // Water 4 + 12 and salt 2 + 1.2 are all accounted for.
  EXPECT_EQ(s.QIN(1) + s.QIN(2) + s.LSTOR(1), 16.0);
  EXPECT_DOUBLE_EQ(s.SQIN(1) + s.SQIN(2) + s.SLSTOR(1), 3.2);
}

TEST(TrialPass, VelocitiesFromHalfAQuarterAndThreeQuartersOfThePulse) {
  // Two sub-links of 0.5; Vel_0 0.1 and dVel 1. A stored pulse of 2 starts at 0.1 + ln 2 and
  // leaves its sub-link whole; below it moves at 0.1 + ln 2.5 and gets out in part.
  Net n({{0}, {2}, {1.0f}, {}, false});
  n.m.p.Vel_0 = 0.1;
  n.m.p.dVel = 1.0;
  PulseSet p;
  p.water = {2.0};
  n.route(p, 2, false, true);
  const double v = 0.1 + std::log(2.0), below = 0.1 + std::log(2.5);
  const double fc = v * (1.0 - 0.5 / below) / 0.5;
  EXPECT_DOUBLE_EQ(n.m.s.QAVE(2), 1.0);
  EXPECT_NEAR(n.m.s.QAVE(1), 1.0 + fc, 1e-6);
  EXPECT_EQ(elements(n.m.s.QIN), (std::vector<double>{0, 0}));  // the trial pass keeps nothing

  // Generated water starts at 0.1 + ln 1.5; at an even rate the part V / (2 L0) gets out.
  Net g({{0}, {1}, {1.0f}, {}, false});
  g.m.p.Vel_0 = 0.1;
  g.m.p.dVel = 1.0;
  p.water = {2.0, 1.0f, 0.0f};
  g.route(p, 1, true, true);
  EXPECT_NEAR(g.m.s.QAVE(1), 0.5 * 2.0 * (0.1 + std::log(1.5)) / 2.0, 1e-6);
}

TEST(Route, RemainderRuleLossIsBookedAndPhosphorusKeepsItsPart) {
  // Sub-link 2 (length 2) drains into sub-link 1 (length 0.5); velocity 1. The start sub-link
  // would keep half of a pulse of 4e-6, which is below the remainder, so it passes it all out,
  // while sub-link 1 receives the half that its fractions give.
  Net n({{0, 1}, {1, 1}, {0.5f, 2.0f}, {}, true});
  PulseSet p;
  p.water = {4e-6};
  p.salt = {1.0};
  p.phos = {1.0};
  RouteBook book;
  n.route(p, 2, false, false, &book);
  const STOR& s = n.m.s;
  EXPECT_EQ(s.QOUT(2), 4e-6);
  EXPECT_EQ(s.QIN(2), 0.0);
  EXPECT_DOUBLE_EQ(s.QOUT(1), 1e-6);
  EXPECT_DOUBLE_EQ(s.QIN(1), 1e-6);
  EXPECT_DOUBLE_EQ(book.remainder, 2e-6);
  EXPECT_DOUBLE_EQ(s.QOUT(1) + s.QIN(1) + s.QIN(2) + book.remainder, 4e-6);
  EXPECT_EQ(s.SQOUT(2), 1.0);
  EXPECT_DOUBLE_EQ(s.SQOUT(1), 0.5);
  EXPECT_DOUBLE_EQ(s.SQIN(1), 0.5);
  EXPECT_DOUBLE_EQ(s.PSQIN(2), 0.5);
  EXPECT_DOUBLE_EQ(s.PSQOUT(2), 0.5);
}

TEST(Route, LoadFractionsOfZeroPassNoNaN) {
  // Phosphorus whose inflow shape is 0 has a fraction of 0 in the start sub-link, by which the
  // next sub-link would divide.
  Net n({{0}, {3}, {0.75f}, {}, true});
  PulseSet p;
  p.water = {6.0, 1.0f, 0.0f};
  p.salt = {1.0, 1.0f, 0.0f};
  p.phos = {1.0, 0.0f, 0.0f};
  p.no3 = {1.0, 0.0f, 0.0f};
  p.nh4 = {1.0, 1.0f, 0.0f};
  n.route(p, 3, true);
  const STOR& s = n.m.s;
  EXPECT_GT(s.QOUT(2), 0.0);
  for (const Array<double>* a : {&s.QIN, &s.QOUT, &s.SQIN, &s.SQOUT, &s.PSQIN, &s.PSQOUT, &s.NO3QIN,
                                 &s.NO3QOUT, &s.NH4QIN, &s.NH4QOUT}) {
    EXPECT_TRUE(finite(*a));
  }
  EXPECT_EQ(s.PSQOUT(2), 0.0);
  EXPECT_DOUBLE_EQ(s.PSQIN(3), 1.0);
}

TEST(PassStart, LakesEvaporateDownToEmptyAndOnlyWhenTheyHoldWater) {
  const NetSpec layout{{0, 1},
                       {1, 1},
                       {1.0f, 1.0f},
                       {{.link = 1, .amax = 2.0f, .vamax = 20.0f, .va = 0.5f, .store = 10.0},
                        {.link = 2, .amax = 100.0f, .vamax = 20.0f, .va = 0.5f, .store = 1.0},
                        {.link = 2, .amax = 2.0f, .vamax = 20.0f, .va = 0.5f, .store = 0.0},
                        {.link = 0, .amax = 2.0f, .vamax = 20.0f, .va = 0.5f, .store = 10.0}},
                       true};
  Net n(layout);
  n.m.t.EP.fill(3.0f);
  n.m.s.SLSTOR(1) = 4.0;
  RouteBook book;
  real_pass(n, &book);
  const STOR& s = n.m.s;
  // Area 2 x (10 / 20)^0.5 in single precision, times the potential evaporation 3.
  const float area = static_cast<float>(2.0 * std::sqrt(0.5));
  EXPECT_DOUBLE_EQ(s.LSTOR(1), 10.0 - static_cast<double>(3.0f * area));
  EXPECT_EQ(s.LSTOR(2), 0.0);
  EXPECT_EQ(s.LSTOR(3), 0.0);
  EXPECT_EQ(s.LSTOR(4), 10.0);  // on no link: no potential evaporation
  EXPECT_EQ(s.SLSTOR(1), 4.0);  // evaporation concentrates the salt
  EXPECT_EQ(elements(s.OLDQAVAIL), elements(s.LSTOR));
  EXPECT_EQ(s.OLDSQAVAIL(1), 4.0);
  EXPECT_DOUBLE_EQ(book.lake_evap, 1.0 + static_cast<double>(3.0f * area));
}

TEST(PassStart, TheTrialPassDoesNotSetTheLakesAvailableLoads) {
  Net n({{0}, {1}, {1.0f}, {{.link = 1, .store = 5.0}}, true});
  n.m.s.OLDSLSTOR(1) = 3.0;
  n.m.s.OLDSQAVAIL(1) = -1.0;
  n.m.d.PREPASS = true;
  STOR& s = n.m.s;
  ROUTEMIDN(n.m, s.OLDLSTOR, s.OLDSLSTOR, s.OLDPSLSTOR, s.OLDNO3LSTOR, s.OLDNH4LSTOR);
  EXPECT_EQ(s.OLDQAVAIL(1), 0.0);  // the trial copy's water, not the real store's
  EXPECT_EQ(s.OLDSQAVAIL(1), -1.0);
  EXPECT_TRUE(n.m.d.GENFLOW);
}

TEST(PassStart, StoredLoadsWithoutStoredWaterAreNotRouted) {
  Net n({{0}, {2}, {2.0f}, {}, true});
  n.m.s.SQIN(2) = 1.0;
  n.m.s.PSQIN(2) = 1.0;
  real_pass(n);
  const STOR& s = n.m.s;
  EXPECT_EQ(s.SQSTOR(2), 1.0);
  EXPECT_EQ(elements(s.SQIN), (std::vector<double>{0, 0}));
  EXPECT_EQ(elements(s.SQOUT), (std::vector<double>{0, 0}));
  EXPECT_EQ(elements(s.PSQOUT), (std::vector<double>{0, 0}));
}

TEST(PassGenerated, LinksWithoutWaterOrSubLinksRouteNothingButRollTheirLoads) {
  // Link 2 has no sub-links; link 1 generates loads but no water.
  Net n({{0, 1}, {2, 0}, {2.0f, 1.0f}, {}, true});
  TRANS& t = n.m.t;
  t.QGEN(2) = 5.0;
  t.SQGEN(1) = 1.0;
  t.PSQGEN(1) = 0.5;
  t.NO3QGEN(1) = 0.25;
  n.m.s.DRYSALTDEP(1) = 0.5f;
  n.m.s.DRYSALTMOB(1) = 0.25f;

  // The trial pass rolls nothing.
  n.m.d.PREPASS = true;
  STOR& s = n.m.s;
  ROUTEGEN(n.m, s.OLDLSTOR, s.OLDSLSTOR, s.OLDPSLSTOR, s.OLDNO3LSTOR, s.OLDNH4LSTOR);
  EXPECT_EQ(elements(t.QYES), (std::vector<double>{0, 0}));
  EXPECT_EQ(s.DRYSALTDEP(1), 0.5f);

  real_pass(n);
  for (const Array<double>* a : {&s.QIN, &s.QOUT, &s.SQIN, &s.SQOUT, &s.PSQOUT, &s.NO3QOUT}) {
    EXPECT_EQ(elements(*a), (std::vector<double>{0, 0}));
  }
  EXPECT_EQ(elements(t.QYES), (std::vector<double>{0, 5}));
  EXPECT_EQ(elements(t.SQYES), (std::vector<double>{1, 0}));
  EXPECT_EQ(elements(t.PSQYES), (std::vector<double>{0.5, 0}));
  EXPECT_EQ(elements(t.NO3QYES), (std::vector<double>{0.25, 0}));
  EXPECT_EQ(s.DRYSALTDEP(1), 0.0f);
  EXPECT_EQ(s.DRYSALTMOB(1), 0.75f);
}

TEST(TemporalFlow, ShareAndAnInflowRateThatAddsUpToOneOverTheDay) {
  struct Case {
    double today, yesterday;
    int32_t n;
    double share;
    float a, b;
  };
  const Case cases[] = {
      {6.0, 0.0, 2, 3.0, 0.5f, 1.0f},   // from 0.5 rising to 1.5
      {6.0, 6.0, 3, 2.0, 1.0f, 0.0f},   // even
      {4.0, 2.0, 4, 1.0, 0.75f, 0.5f},  // rising from (1 + r) / 2
      {8.0, 12.0, 1, 8.0, 1.25f, -0.5f},
      {2.0, 6.0, 1, 2.0, 2.0f, -2.0f},  // a third of yesterday: falling to 0
      {1.0, 6.0, 2, 0.5, 2.0f, -2.0f},
  };
  for (const Case& c : cases) {
    double share = -1.0;
    float a = -9.0f, b = -9.0f;
    TEMPORALFLOW(c.today, c.yesterday, share, c.n, a, b);
    EXPECT_EQ(share, c.share) << c.today << " after " << c.yesterday;
    EXPECT_EQ(a, c.a) << c.today << " after " << c.yesterday;
    EXPECT_EQ(b, c.b) << c.today << " after " << c.yesterday;
    EXPECT_FLOAT_EQ(a + b / 2.0f, 1.0f);  // the rate a + b t over t from 0 to 1
  }
}

}  // namespace
}  // namespace brimot::test
