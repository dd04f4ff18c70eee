// The daily selection of gauges and the weighted means, on gauge sets held in memory.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "quillap/quillap_fixture.h"

namespace brimot::quillap::testing {
namespace {

struct Gauge {
  int32_t north, east;
  std::vector<float> values;  // one per day
};

// One subcatchment at (0, 0) and the given primary and reserve gauges, weights computed.
RainBuild make(int32_t nperdir, const std::vector<Gauge>& prim, const std::vector<Gauge>& res) {
  RainBuild b;
  b.NPERDIR = nperdir;
  b.NPRIM = static_cast<int32_t>(prim.size());
  b.NRES = static_cast<int32_t>(res.size());
  b.NGAUGE = b.NPRIM + b.NRES;
  b.NSUB = 1;
  b.NDAY = static_cast<int32_t>((prim.empty() ? res : prim).front().values.size());
  create_arrays(b);
  b.NORTHS(1) = 0;
  b.EASTS(1) = 0;
  std::vector<Gauge> all = prim;
  all.insert(all.end(), res.begin(), res.end());
  for (int32_t k = 1; k <= b.NGAUGE; ++k) {
    const Gauge& g = all[static_cast<std::size_t>(k - 1)];
    b.NORTHR(k) = g.north;
    b.EASTR(k) = g.east;
    b.IDK(k) = k;
    for (int32_t d = 1; d <= b.NDAY; ++d) b.X(k, d) = g.values[static_cast<std::size_t>(d - 1)];
  }
  compute_weights(b);
  return b;
}

// Gauges at distance 1 (weight 1) in the north-east, south-east and north-west quadrants.
constexpr int32_t kNE[2] = {0, 0}, kSE[2] = {-1, 0}, kNW[2] = {0, -1};

TEST(QuillapDistribute, Thresholds) {
  struct Case {
    const char* what;
    std::vector<float> prim;  // at NE, SE and NW, weight 1 each
    std::vector<float> res;   // at NE and SE
    float rain;
    int32_t nzero, nresdays;
  };
  const Case cases[] = {
      {"largest primary 0.009: a zero day", {0.009f, 0.005f, kM}, {5, 5}, 0.0f, 1, 0},
      {"largest primary 0.01: distributed, 0.0 enters with its weight",
       {0.01f, 0.0f, kM},
       {5, 5},
       0.005f,
       0,
       0},
      {"-0.05 is a candidate", {1.0f, -0.05f, kM}, {5, 5}, 0.475f, 0, 0},
      {"-0.1 is not", {1.0f, -0.1f, kM}, {5, 5}, 1.0f, 0, 0},
      {"primaries report -0.01: a zero day", {-0.01f, kM, kM}, {5, 5}, 0.0f, 1, 0},
      {"no primary: reserves", {kM, kM, kM}, {2.0f, 4.0f}, 3.0f, 0, 1},
      {"reserve -0.3 enters", {kM, kM, kM}, {1.0f, -0.3f}, 0.35f, 0, 1},
      {"reserve -0.5 does not", {kM, kM, kM}, {1.0f, -0.5f}, 1.0f, 0, 1},
      {"largest reserve 0.0: a zero day", {kM, kM, kM}, {0.0f, kM}, 0.0f, 1, 0},
      {"no value at all: a zero day", {kM, kM, kM}, {kM, kM}, 0.0f, 1, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    RainBuild b = make(1,
                       {{kNE[0], kNE[1], {k.prim[0]}},
                        {kSE[0], kSE[1], {k.prim[1]}},
                        {kNW[0], kNW[1], {k.prim[2]}}},
                       {{kNE[0], kNE[1], {k.res[0]}}, {kSE[0], kSE[1], {k.res[1]}}});
    distribute_day(b, 1);
    EXPECT_FLOAT_EQ(b.R(1), k.rain);
    EXPECT_EQ(b.NZERODAYS, k.nzero);
    EXPECT_EQ(b.NRESDAYS, k.nresdays);
    EXPECT_DOUBLE_EQ(b.AVRAIN(1), static_cast<double>(b.R(1)));
    // Reserves are never counted as used.
    EXPECT_EQ(b.NUMUSED(4, 1) + b.NUMUSED(5, 1), 0);
  }
}

TEST(QuillapDistribute, EqualWeightsGoToTheGaugeListedFirst) {
  // Both 5 units north-east (3, 4) and (4, 3); NPERDIR 1.
  RainBuild b = make(1, {{3, 4, {2.0f, kM}}, {4, 3, {8.0f, 6.0f}}}, {});
  distribute_day(b, 1);
  EXPECT_FLOAT_EQ(b.R(1), 2.0f);
  distribute_day(b, 2);  // the first misses: the second takes its slot
  EXPECT_FLOAT_EQ(b.R(1), 6.0f);
  EXPECT_EQ(b.NUMUSED(1, 1), 1);
  EXPECT_EQ(b.NUMUSED(2, 1), 1);
}

TEST(QuillapDistribute, EachQuadrantKeepsItsNearestReportingGauges) {
  // Two gauges in each quadrant, at 10 and 20 units, listed far first.
  const std::vector<Gauge> prim = {
      {20, 0, {1}},   {10, 0, {2}},    // north-east
      {-20, 0, {3}},  {-10, 0, {4}},   // south-east
      {-20, -1, {5}}, {-10, -1, {6}},  // south-west (the easting 1 west)
      {0, -20, {7}},  {0, -10, {8}},   // north-west
  };
  RainBuild one = make(1, prim, {});
  distribute_day(one, 1);
  int32_t used = 0;
  for (int32_t k = 1; k <= 8; ++k) used += one.NUMUSED(k, 1);
  EXPECT_EQ(used, 4);  // at most one gauge per quadrant
  for (int32_t k = 2; k <= 8; k += 2) EXPECT_EQ(one.NUMUSED(k, 1), 1) << k;
  // Weights 1/10, 1/10, 1/sqrt(101), 1/10 on 2, 4, 6, 8.
  const double w6 = 1.0 / std::sqrt(101.0);
  EXPECT_NEAR(one.R(1), (0.2 + 0.4 + 6 * w6 + 0.8) / (0.3 + w6), 1e-5);

  RainBuild two = make(2, prim, {});
  distribute_day(two, 1);
  for (int32_t k = 1; k <= 8; ++k) EXPECT_EQ(two.NUMUSED(k, 1), 1) << k;
}

TEST(QuillapDistribute, AQuadrantWithoutAReportingGaugeAddsNothing) {
  // NE at 1 unit reports 3, SE at 2 units reports 6; nothing else: (3 + 6 / 2) / 1.5 = 4.
  RainBuild b = make(3, {{1, 0, {3}}, {-2, 0, {6}}, {0, -5, {kM}}}, {});
  distribute_day(b, 1);
  EXPECT_FLOAT_EQ(b.R(1), 4.0f);
  EXPECT_EQ(b.NUMUSED(3, 1), 0);
}

}  // namespace
}  // namespace brimot::quillap::testing
