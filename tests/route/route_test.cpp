// One pulse down the sub-links: reach, fractions, evaporation, channel loss and lakes, with
// amounts worked out by hand (the inflow shapes by integrating the inflow rate over the day).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "route/route_fixture.h"

namespace brimot::test {
namespace {

// Runs a table of single-day pulses through small one-link networks and compares the model's
// stores with figures worked out by hand. Each row gives the network, the velocity, the pulse and
// what is to be found afterwards. For each row the test builds a network of its own, sets the
// evaporation and channel inputs, opens the lakes and only then routes the water together with 2
// units of salt. Rows are filled by position, so a field added or moved in the middle shifts the
// values after it.
struct Case {
  const char* what;
  NetSpec net;
  // Distance covered in a day, in the unit of the link length. With sub-links of 2 and a velocity
  // of 0.5, stored water of 8 passes on 8 x 0.5 / 2 = 2 and keeps 6.
  double vel;
  // False for water already stored when the day starts, true for water formed during the day,
  // which on average has less time to travel.
  bool gen;
  // Amount, then a and b of the inflow rate a + b t over the day. For 0.5 + t in a sub-link twice
  // the reach, the part getting out is the integral of (0.5 + t)(1 - t) / 2 from 0 to 1, which is
  // 5/24.
  Pulse water;
  // Sub-links count up from the outlet, which is 1, so a chain of n is entered at its top with n.
  int32_t start;
  std::vector<double> qave = {};    // per sub-link, 0 when empty
  // Taken together with qave: a pulse of 10 against a mean flow of 4 and evaporation of 0.8 loses
  // 0.5 x 0.8 x 10 / 4 = 1, leaving 9.
  std::vector<float> strevap = {};  // per sub-link, 0 when empty
  // A capacity of 4 takes 4 from a pulse of 10; the salt is cut in the same ratio, so 1.2 passes
  // on and 0.8 stays dry.
  std::vector<float> acap = {};     // per link, 0 when empty
  // Expected: carry-over and outflow of each sub-link, the lake's store and the salt (a pulse of
  // 2) carried over, passed out and left dry per sub-link, the channel fill and what is left.
  std::vector<double> qin, qout;
  std::vector<double> sqin, sqout;
  std::vector<float> dry;
  // Left unset, the lake's store is not compared.
  std::optional<double> lake = {};
  std::optional<double> salt_lake = {};
  std::vector<float> afill = {};
  std::vector<float> acap_left = {};
  double tol = 1e-12;
};

// The length is that of the whole link: chain(3, 3.0f) makes sub-links of 1, so a velocity of 1
// moves stored water on by one sub-link.
NetSpec chain(int32_t n, float len, std::vector<LakeSpec> lakes = {}) {
  return {{0}, {n}, {len}, std::move(lakes), true};
}

// With the defaults a store of 6 releases 3 x ((6 - 2) / (10 - 2))^2 = 0.75, and a store of 12
// releases 3 plus the excess of 2. Raising qmax to 20 makes the dead storage the limit: only 12 -
// 2 = 10 can leave.
LakeSpec outflow_lake(double store = 0.0, float qmax = 3.0f) {
  return {.link = 1, .vdead = 2.0f, .vmax = 10.0f, .qmax = qmax, .vq = 2.0f, .store = store};
}

TEST(Route, CasesWorkedByHand) {
  const Case cases[] = {
      {"stored water no longer than a day's travel leaves its sub-link whole and ends a day on",
       chain(3, 3.0f),
       1.0,
       false,
       {8.0},
       3,
       {},
       {},
       {},
       {0, 8, 0},
       {0, 0, 8},
       {0, 2, 0},
       {0, 0, 2},
       {0, 0, 0}},
      {"stored water keeps 1 - V / L0 in a long start sub-link",
       chain(2, 4.0f),
       0.5,
       false,
       {8.0},
       2,
       {},
       {},
       {},
       {2, 6},
       {0, 2},
       {0.5, 1.5},
       {0, 0.5},
       {0, 0}},
      {"remainder rule: below 1e-5 kept, all the water and its salt pass on",
       chain(2, 4.0f),
       0.5,
       false,
       {4e-6},
       2,
       {},
       {},
       {},
       {static_cast<float>(4e-6), 0},
       {0, 4e-6},
       {2, 0},
       {0, 2},
       {0, 0},
       {},
       {},
       {},
       {},
       1e-13},
      {"a pulse reaching the outlet leaves the catchment",
       chain(1, 1.0f),
       2.0,
       false,
       {5.0},
       1,
       {},
       {},
       {},
       {0},
       {5},
       {0},
       {2},
       {0}},
      {"the day ends in a sub-link less half a day's evaporation there, held in single",
       chain(3, 3.0f),
       1.0,
       false,
       {10.0},
       3,
       {0, 4, 0},
       {0, 0.8f, 0},
       {},
       {0, 9, 0},
       {0, 0, 10},
       {0, 2, 0},
       {0, 0, 2},
       {0, 0, 0}},
      {"a pulse that evaporates leaves its salt dry where it ends",
       chain(3, 1.5f),
       1.0,
       false,
       {10.0},
       3,
       {0, 1, 0},
       {0, 3.0f, 0},
       {},
       {0, 0, 0},
       {0, 0, 10},
       {0, 0, 0},
       {0, 0, 2},
       {0, 2, 0}},
      {"a channel absorbs its remaining capacity and cuts the salt alike",
       chain(1, 1.0f),
       2.0,
       false,
       {10.0},
       1,
       {},
       {},
       {4.0f},
       {0},
       {6},
       {0},
       {1.2},
       {0.8f},
       {},
       {},
       {4.0f},
       {0.0f}},
      {"a channel with room for the whole pulse passes nothing on",
       chain(1, 1.0f),
       2.0,
       false,
       {10.0},
       1,
       {},
       {},
       {15.0f},
       {0},
       {0},
       {0},
       {0},
       {2.0f},
       {},
       {},
       {10.0f},
       {5.0f}},
      {"lake at or below its dead storage releases nothing",
       chain(1, 1.0f, {outflow_lake()}),
       2.0,
       false,
       {1.0},
       1,
       {},
       {},
       {},
       {0},
       {0},
       {0},
       {0},
       {0},
       1.0,
       2.0},
      {"lake between dead storage and full supply: the outflow curve",
       chain(1, 1.0f, {outflow_lake()}),
       2.0,
       false,
       {6.0},
       1,
       {},
       {},
       {},
       {0},
       {0.75},
       {0},
       {0.25},
       {0},
       5.25,
       1.75},
      {"lake above full supply releases the excess as well",
       chain(1, 1.0f, {outflow_lake()}),
       2.0,
       false,
       {12.0},
       1,
       {},
       {},
       {},
       {0},
       {5},
       {0},
       {2.0 * 5 / 12},
       {0},
       7.0,
       2.0 - 2.0 * 5 / 12},
      {"lake above full supply never releases below its dead storage",
       chain(1, 1.0f, {outflow_lake(0.0, 20.0f)}),
       2.0,
       false,
       {12.0},
       1,
       {},
       {},
       {},
       {0},
       {10},
       {0},
       {2.0 * 10 / 12},
       {0},
       2.0,
       2.0 - 2.0 * 10 / 12},
      {"lake at full supply: both forms give the outflow at full supply",
       chain(1, 1.0f, {outflow_lake()}),
       2.0,
       false,
       {10.0},
       1,
       {},
       {},
       {},
       {0},
       {3},
       {0},
       {0.6},
       {0},
       7.0,
       1.4},
      {"generated water at an even rate: a quarter gets out of a sub-link twice the reach",
       chain(1, 1.0f),
       0.5,
       true,
       {4.0, 1.0f, 0.0f},
       1,
       {},
       {},
       {},
       {3},
       {1},
       {1.5},
       {0.5},
       {0}},
      {"generated water at a rising rate 0.5 + t: 5/24 gets out",
       chain(1, 1.0f),
       0.5,
       true,
       {4.0, 0.5f, 1.0f},
       1,
       {},
       {},
       {},
       {4 - 4 * 5.0 / 24},
       {4 * 5.0 / 24},
       {2 - 2 * 5.0 / 24},
       {2 * 5.0 / 24},
       {0},
       {},
       {},
       {},
       {},
       1e-7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each row, so that no store or channel fill carries over into the next one.
    Net n(c.net);
    n.m.p.Vel_0 = c.vel;
    STOR& s = n.m.s;
    TRANS& t = n.m.t;
    for (size_t l = 0; l < c.qave.size(); ++l) s.QAVE(static_cast<int32_t>(l + 1)) = c.qave[l];
    for (size_t l = 0; l < c.strevap.size(); ++l) {
      s.STREVAP(static_cast<int32_t>(l + 1)) = c.strevap[l];
    }
    // Indexed by link, unlike the two loops above, which go by sub-link.
    for (size_t j = 0; j < c.acap.size(); ++j) t.ACAP(static_cast<int32_t>(j + 1)) = c.acap[j];
    n.open_lakes();
    PulseSet p;
    p.water = c.water;
    // The salt shares the water's inflow shape, so it splits between staying and leaving in the
    // same proportion.
    p.salt = {2.0, c.water.a, c.water.b};
    n.route(p, c.start, c.gen);
    // Water differences are judged against the size of the pulse, which runs from 4e-6 to 12 over
    // the rows; salt is judged against its own 2.
    const double scale = c.water.q;
    for (int32_t l = 1; l <= n.m.d.NSUBLK; ++l) {
      SCOPED_TRACE("sub-link " + std::to_string(l));
      EXPECT_LE(rel(s.QIN(l), c.qin[l - 1], scale), c.tol) << s.QIN(l);
      EXPECT_LE(rel(s.QOUT(l), c.qout[l - 1], scale), c.tol) << s.QOUT(l);
      EXPECT_LE(rel(s.SQIN(l), c.sqin[l - 1], 2.0), c.tol) << s.SQIN(l);
      EXPECT_LE(rel(s.SQOUT(l), c.sqout[l - 1], 2.0), c.tol) << s.SQOUT(l);
      EXPECT_FLOAT_EQ(s.DRYSALTDEP(l), c.dry[l - 1]);
    }
    if (c.lake) {
      EXPECT_LE(rel(s.LSTOR(1), *c.lake, scale), c.tol) << s.LSTOR(1);
    }
    if (c.salt_lake) {
      EXPECT_LE(rel(s.SLSTOR(1), *c.salt_lake, 2.0), c.tol) << s.SLSTOR(1);
    }
    if (!c.afill.empty()) {
      // Exact comparison works here because the expected fills and capacities are whole numbers,
      // which single precision holds without rounding.
      EXPECT_EQ(elements(t.AFILL), c.afill);
    }
    if (!c.acap_left.empty()) {
      EXPECT_EQ(elements(t.ACAP), c.acap_left);
    }
  }
}

}  // namespace
}  // namespace brimot::test
