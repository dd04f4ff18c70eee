// Rain-gauge weights, the periods of the rainfall files and each day's rainfall of every
// subcatchment: weighted gauges, reserve days, days without data, the subcatchment rainfall file
// and the lines of the error log.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "input/raindist_fixture.h"
#include "io/program_end.h"
#include "model/input/load.h"

namespace brimot::testing {
namespace {

constexpr int32_t kJan1 = 32508;  // 1 January 1990 (Python: date(1990,1,1) - date(1900,12,31))
constexpr float kMiss = -99.99f;
constexpr int32_t kUflow = 40;  // the error log goes to channel 41
constexpr int32_t kNorth = 6100000, kEast = 400000;

struct Point {
  int32_t north, east;
};

// A catchment of subcatchments at the given points, primary and reserve gauges with their series,
// and the error log open on UFLOW + 1 unless the run optimises.
class GaugeRun {
 public:
  GaugeRun(const std::vector<Point>& subs, const std::vector<int32_t>& live,
           const std::vector<SeriesSpec>& primary, const std::vector<SeriesSpec>& reserve,
           int32_t zone = 0, bool fit = false)
      : r_(fit) {
    DECLAR& d = m().d;
    d.NSUB = static_cast<int32_t>(subs.size());
    d.NRAINP = static_cast<int32_t>(primary.size());
    d.NRAINR = static_cast<int32_t>(reserve.size());
    d.NZONE = zone;
    d.JSTART = kJan1;
    d.JEND = kJan1 + 30;
    r_.alloc();
    for (int32_t k = 1; k <= d.NSUB; ++k) {
      d.XS(k) = subs[static_cast<std::size_t>(k - 1)].north;
      d.YS(k) = subs[static_cast<std::size_t>(k - 1)].east;
      d.LIVESUB(k) = live[static_cast<std::size_t>(k - 1)];
    }
    d.URAINR = 21 + std::max(d.NRAINP, 1);
    d.UFLOW = kUflow;
    for (std::size_t j = 0; j < primary.size(); ++j) {
      r_.open_series(22 + static_cast<int>(j), "archive/raindata/p" + std::to_string(j) + ".bin",
                     primary[j]);
    }
    for (std::size_t v = 0; v < reserve.size(); ++v) {
      r_.open_series(d.URAINR + 1 + static_cast<int>(v),
                     "archive/raindata/r" + std::to_string(v) + ".bin", reserve[v]);
    }
    if (!fit) m().ch.open(kUflow + 1, (r_.root() / "brimot.log").string(), io::OpenStatus::Replace);
  }
  Model& m() { return r_.m(); }
  StateRig& rig() { return r_; }

  void start() {
    DECLAR& d = m().d;
    INITIALIZE(m());
    READSTART(m(), 21, d.NRAINP, d.IRSTART, d.IREND);
    READSTART(m(), d.URAINR, d.NRAINR, d.IXSTART, d.IXEND);
    d.IMDAY = 100;
  }
  // The next day of the run: its date, then its rainfall.
  void day() {
    next_day(m());
    RAINDIST(m());
  }
  std::vector<float> prec() { return elements(m().t.PREC); }
  std::vector<std::string> log_lines() {
    m().ch.close(kUflow + 1);
    return split_lines(read_file(r_.root() / "brimot.log"));
  }

 private:
  StateRig r_;
};

SeriesSpec gauge(Point p, std::vector<float> values, int32_t first = kJan1) {
  SeriesSpec s;
  s.north = p.north;
  s.east = p.east;
  s.first = first;
  s.values = std::move(values);
  return s;
}

TEST(RainGaugeWeights, InverseDistanceFromEachGauge) {
  // Subcatchments: at the gauge, 1 unit away, 5 units away (3-4-5), 500 away, and 5 away but
  // not live.
  const Point g{kNorth, kEast};
  GaugeRun run({{kNorth, kEast},
                {kNorth + 1, kEast},
                {kNorth + 3, kEast - 4},
                {kNorth - 300, kEast + 400},
                {kNorth + 3, kEast + 4}},
               {1, 1, 1, 1, 0}, {gauge(g, {1.0f})}, {});
  run.start();
  const Model& m = run.m();
  EXPECT_EQ(m.d.XR(1), kNorth);
  EXPECT_EQ(m.d.YR(1), kEast);
  const float expected[] = {1.0f, 1.0f, 0.2f, 0.002f, 0.0f};
  for (int32_t k = 1; k <= 5; ++k) EXPECT_FLOAT_EQ(m.d.WGT(1, k), expected[k - 1]) << "k " << k;
}

TEST(RainGaugeWeights, MapZoneTakenOffTheEasting) {
  struct Case {
    int32_t zone, east, expected;
  };
  const Case cases[] = {
      {50, 50 * 1000000 + 400000, 400000},
      {50, 50 * 1000000, 50 * 1000000},  // equal to the offset: unchanged
      {50, 400000, 400000},
      {0, 400000, 400000},
      // 3000 x 1000000 is beyond 32 bits; formed in 64 it lies above every easting.
      {3000, 2000000000, 2000000000},
      {3000, 400000, 400000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("zone " + std::to_string(c.zone) + ", easting " + std::to_string(c.east));
    GaugeRun run({{kNorth, c.expected}}, {1}, {gauge({kNorth, c.east}, {1.0f})}, {}, c.zone);
    run.start();
    EXPECT_EQ(run.m().d.YR(1), c.expected);
    EXPECT_FLOAT_EQ(run.m().d.WGT(1, 1), 1.0f);  // the subcatchment sits at the corrected point
  }
}

TEST(RainGaugeWeights, InitializeResetsTheCounters) {
  GaugeRun run({{kNorth, kEast}}, {1}, {gauge({kNorth, kEast}, {1.0f})}, {});
  Model& m = run.m();
  m.d.NDRYDAYS = 4;
  m.d.NRESDAYS = 5;
  m.d.IDAY = 6;
  m.t.QGEN.fill(7.0);
  run.start();
  EXPECT_EQ(m.d.NDRYDAYS, 0);
  EXPECT_EQ(m.d.NRESDAYS, 0);
  EXPECT_EQ(m.d.IDAY, 0);
  EXPECT_EQ(m.t.QGEN(1), 0.0);
}

TEST(RainGaugePeriods, FirstAndLastDayOfEveryFile) {
  const Point g{kNorth, kEast};
  GaugeRun run({{kNorth, kEast}}, {1},
               {gauge(g, {1.0f, 2.0f}, kJan1 + 3), gauge(g, {1.0f}, kJan1 - 10)},
               {gauge(g, {1.0f, 2.0f, 3.0f}, kJan1 + 7)});
  run.start();
  const DECLAR& d = run.m().d;
  EXPECT_EQ(elements(d.IRSTART), (std::vector<int32_t>{kJan1 + 3, kJan1 - 10}));
  EXPECT_EQ(elements(d.IREND), (std::vector<int32_t>{kJan1 + 4, kJan1 - 10}));
  EXPECT_EQ(elements(d.IXSTART), (std::vector<int32_t>{kJan1 + 7}));
  EXPECT_EQ(elements(d.IXEND), (std::vector<int32_t>{kJan1 + 9}));
}

// Two primary gauges and two reserve gauges over seven days, one row per day.
TEST(DailyRainfall, GaugesReserveGaugesAndDaysWithoutData) {
  const Point ga{kNorth + 1, kEast};  // 1 unit from subcatchment 1
  const Point gb{kNorth, kEast + 2};  // 2 units from subcatchment 1; at subcatchment 3
  // Subcatchment 2 is not live.
  const std::vector<Point> subs = {{kNorth, kEast}, {kNorth, kEast + 1}, {kNorth, kEast + 2}};
  // Gauge A's file holds days 1-5, B's days 1-6; reserve 1 days 1-4, reserve 2 days 1-5.
  const std::vector<float> a = {10.0f, 0.0f, kMiss, kMiss, kMiss};
  const std::vector<float> b = {40.0f, 0.0f, 40.0f, kMiss, kMiss, 8.0f};
  const std::vector<float> r1 = {1.0f, 1.0f, 1.0f, kMiss};
  const std::vector<float> r2 = {2.0f, 2.0f, 2.0f, 5.0f, -1.0f};
  // Subcatchment 3 by hand: weights 1/sqrt(5) (A, distance sqrt(1 + 4)) and 1 (B).
  const double wa3 = 1.0 / std::sqrt(5.0);
  struct Day {
    const char* what;
    float p1, p2;
    double p3;
  };
  const Day days[] = {
      {"both gauges: (10 x 1 + 40 x 0.5) / 1.5", 20.0f, 0.0f, (10.0 * wa3 + 40.0) / (wa3 + 1.0)},
      {"both gauges dry: data, no rain", 0.0f, 0.0f, 0.0},
      {"gauge A missing: left out of the mean", 40.0f, 0.0f, 40.0},
      {"both missing, reserve 1 missing, reserve 2 has 5 mm", 5.0f, 5.0f, 5.0},
      {"both missing, reserve 1 ended, reserve 2 negative", 0.0f, 0.0f, 0.0},
      {"gauge A ended, B has 8 mm", 8.0f, 0.0f, 8.0},
      {"every file ended", 0.0f, 0.0f, 0.0},
  };
  GaugeRun run(subs, {1, 0, 1}, {gauge(ga, a), gauge(gb, b)}, {gauge(ga, r1), gauge(ga, r2)});
  run.start();
  for (const Day& day : days) {
    SCOPED_TRACE(day.what);
    run.m().t.PREC.fill(-1.0f);  // every element is set every day
    run.day();
    const std::vector<float> p = run.prec();
    EXPECT_FLOAT_EQ(p[0], day.p1);
    EXPECT_EQ(p[1], day.p2);
    EXPECT_NEAR(p[2], day.p3, 1e-5);
  }
  EXPECT_EQ(run.m().d.NRESDAYS, 1);
  EXPECT_EQ(run.m().d.NDRYDAYS, 2);
  EXPECT_EQ(run.log_lines(), (std::vector<std::string>{
                                 "NOTE:  Reserve rainfall data used on 04-01-1990.",
                                 "WARNING:  No rainfall data is available for 05-01-1990.",
                                 "WARNING:  No rainfall data is available for 07-01-1990.",
                             }));
}

TEST(DailyRainfall, AnOptimisationRunCountsTheDaysWithoutWritingTheLog) {
  // The error log is not open in an optimisation run; nothing may be written to it.
  GaugeRun run({{kNorth, kEast}}, {1}, {gauge({kNorth, kEast}, {kMiss, kMiss, 3.0f})},
               {gauge({kNorth, kEast}, {6.0f})}, 0, true);
  run.start();
  for (int i = 0; i < 4; ++i) run.day();
  EXPECT_EQ(run.m().d.NRESDAYS, 1);
  EXPECT_EQ(run.m().d.NDRYDAYS, 2);
  EXPECT_FALSE(run.m().ch.is_open(kUflow + 1));
}

TEST(DailyRainfall, TheDateOfTheLogLineFollowsTheCalendar) {
  // Rain on every day but 31 January, 1 February and 1 March 1990 (days 31, 32 and 60 of the
  // run; 1990 is no leap year).
  std::vector<float> v(62, 1.0f);
  v[30] = v[31] = v[59] = kMiss;
  GaugeRun run({{kNorth, kEast}}, {1}, {gauge({kNorth, kEast}, v)}, {});
  run.m().d.JEND = kJan1 + 61;
  run.start();
  for (int i = 0; i < 62; ++i) run.day();
  EXPECT_EQ(run.m().d.NDRYDAYS, 3);
  EXPECT_EQ(run.log_lines(), (std::vector<std::string>{
                                 "WARNING:  No rainfall data is available for 31-01-1990.",
                                 "WARNING:  No rainfall data is available for 01-02-1990.",
                                 "WARNING:  No rainfall data is available for 01-03-1990.",
                             }));
}

TEST(DailyRainfall, FromTheSubcatchmentRainfallFile) {
  GaugeRun run({{kNorth, kEast}, {kNorth, kEast}, {kNorth, kEast}, {kNorth, kEast}}, {1, 1, 0, 1},
               {}, {gauge({kNorth, kEast}, std::vector<float>(10, 7.0f), kJan1 - 5)});
  RainfallSpec f;
  f.nsub = 4;
  f.first = kJan1 + 1;
  f.days = {{1.0f, 2.0f, 3.0f, 4.0f}, {-5.0f, 0.0f, kMiss, 0.5f}};
  run.rig().open_binary(22, "archive/raindata/creek.bin", subcatchment_rainfall_bytes(f), 16);
  run.start();
  EXPECT_EQ(run.m().d.IRSTART(1), kJan1 + 1);
  EXPECT_EQ(run.m().d.IREND(1), kJan1 + 2);
  struct Day {
    const char* what;
    std::vector<float> prec;
  };
  const Day days[] = {
      {"before the file: no rain, the reserve gauge plays no part", {0.0f, 0.0f, 0.0f, 0.0f}},
      {"the file's first day", {1.0f, 2.0f, 3.0f, 4.0f}},
      {"values as they stand, negative ones too", {-5.0f, 0.0f, kMiss, 0.5f}},
      {"after the file", {0.0f, 0.0f, 0.0f, 0.0f}},
  };
  for (const Day& day : days) {
    SCOPED_TRACE(day.what);
    run.day();
    EXPECT_EQ(run.prec(), day.prec);
  }
  EXPECT_EQ(run.m().d.NRESDAYS, 0);
  EXPECT_EQ(run.m().d.NDRYDAYS, 2);
  EXPECT_EQ(run.log_lines(), (std::vector<std::string>{
                                 "WARNING:  No rainfall data is available for 01-01-1990.",
                                 "WARNING:  No rainfall data is available for 04-01-1990.",
                             }));
}

TEST(DailyRainfall, AGaugeFileShorterThanItsHeaderEndsTheRunNamingIt) {
  SeriesSpec s = gauge({kNorth, kEast}, {1.0f});
  s.last = kJan1 + 5;
  GaugeRun run({{kNorth, kEast}}, {1}, {s}, {});
  run.start();
  run.day();
  EXPECT_THROW(run.day(), io::ProgramEnd);
  const std::string out = run.rig().output();
  EXPECT_NE(out.find("I/O error on channel 22, file "), std::string::npos) << out;
  EXPECT_NE(out.find("p0.bin: record 6 lies beyond the end of the file"), std::string::npos) << out;
}

// Single-precision rules of the weights and the weighted mean. The expected floats come from
// Python, rounding every operation to single precision with struct.pack('f', ...).
TEST(RainGaugeWeights, CoordinatesBecomeSinglePrecisionBeforeTheyAreSubtracted) {
  // 16777219 is 16777220 in single precision: 4 units from 16777216, not 3.
  GaugeRun run({{16777216, kEast}}, {1}, {gauge({16777219, kEast}, {1.0f})}, {});
  run.start();
  EXPECT_EQ(run.m().d.WGT(1, 1), 0.25f);
}

TEST(DailyRainfall, WeightedRainfallSummedInSinglePrecision) {
  // Gauges at offsets (-413, 313), (-143, 336), (289, -766), (815, 60) with 32.7, 28.4, 36.3 and
  // 15.6 mm. Every step in single precision gives 28.72110366821289; the same sums in double
  // precision, rounded once at the end, give 28.721101760864258.
  const int32_t n = kNorth, e = kEast;
  GaugeRun run({{n, e}}, {1},
               {gauge({n - 413, e + 313}, {32.7f}), gauge({n - 143, e + 336}, {28.4f}),
                gauge({n + 289, e - 766}, {36.3f}), gauge({n + 815, e + 60}, {15.6f})},
               {});
  run.start();
  run.day();
  EXPECT_EQ(run.m().t.PREC(1), 28.72110366821289f);
}

}  // namespace
}  // namespace brimot::testing
