// Observed series into the observed tables: the file's period, missing and negative values, the
// division by the area upstream, and the channels closed afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "input/raindist_fixture.h"
#include "io/program_end.h"
#include "model/input/load.h"

namespace brimot::testing {
namespace {

constexpr int32_t kJan1 = 32508;  // 1 January 1990 (Python: date(1990,1,1) - date(1900,12,31))
constexpr float kMiss = -99.99f;
constexpr int32_t kBase = 30;  // the kind's base channel: file k on 30 + k

// Three subcatchments, water sites as given, a run of `days` days from 1 January 1990.
void size_water(StateRig& r, const std::vector<int32_t>& sites, const std::vector<int32_t>& cols,
                int32_t files, int32_t days) {
  DECLAR& d = r.m().d;
  d.NSUB = 3;
  d.NOF = static_cast<int32_t>(sites.size());
  d.NQM = files;
  d.JSTART = kJan1;
  d.JEND = kJan1 + days - 1;
  r.alloc();
  for (std::size_t i = 0; i < sites.size(); ++i) {
    d.OFSUB(static_cast<int32_t>(i + 1)) = sites[i];
    d.IFSUB(static_cast<int32_t>(i + 1)) = cols[i];
  }
}

std::vector<float> row(const Array2<float>& t, int32_t k) {
  std::vector<float> v;
  for (int32_t j = 1; j <= t.size2(); ++j) v.push_back(t(k, j));
  return v;
}

TEST(LoadObserved, PeriodMissingValuesAndArea) {
  struct Case {
    const char* what;
    int32_t first;  // first day of the file, relative to 1 January 1990
    std::vector<float> values;
    std::vector<float> expected;  // the eight run days
  };
  // Area upstream 12.5: 25 becomes 2, 5 becomes 0.4, 12.5 becomes 1.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"values over the whole run",
       0,
       {0.0f, -1.0f, kMiss, 25.0f, 5.0f, 12.5f, -0.001f, nan},
       {0.0f, kMiss, kMiss, 2.0f, 0.4f, 1.0f, kMiss, kMiss}},
      {"values that are not finite numbers",
       0,
       {inf, -inf, 25.0f, nan, 25.0f, 25.0f, 25.0f, 25.0f},
       {kMiss, kMiss, 2.0f, kMiss, 2.0f, 2.0f, 2.0f, 2.0f}},
      {"a file beginning on the third day",
       2,
       {25.0f, 25.0f, 25.0f, 25.0f, 25.0f, 25.0f},
       {kMiss, kMiss, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f}},
      {"a file ending on the fifth day, begun before the run",
       -3,
       {1.0f, 1.0f, 1.0f, 25.0f, 25.0f, 25.0f, 25.0f, 5.0f},
       {2.0f, 2.0f, 2.0f, 2.0f, 0.4f, kMiss, kMiss, kMiss}},
      {"a period wholly before the run", -10, {25.0f, 25.0f, 25.0f}, std::vector<float>(8, kMiss)},
      {"a period wholly after the run", 8, {25.0f}, std::vector<float>(8, kMiss)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StateRig r;
    size_water(r, {2}, {1}, 1, 8);
    Model& m = r.m();
    m.d.TOTAREA(2) = 12.5f;
    SeriesSpec s;
    s.first = kJan1 + c.first;
    s.values = c.values;
    r.open_series(kBase + 1, "archive/flowdata/q.bin", s);
    LOADDAT(m, m.d.IFSUB, m.d.OFSUB, kBase, m.t.QM);
    EXPECT_EQ(row(m.t.QM, 1), c.expected);
    EXPECT_FALSE(m.ch.is_open(kBase + 1));
  }
}

TEST(LoadObserved, EachFileFillsItsOwnColumnWithItsSitesArea) {
  StateRig r;
  // Site 1 at subcatchment 3 (file 1), site 2 at 1 only predicted, site 3 at 2 (file 2).
  size_water(r, {3, 1, 2}, {1, 0, 2}, 2, 3);
  Model& m = r.m();
  m.d.TOTAREA(1) = 0.0f;  // would divide by 0 if the predicted-only site were read
  m.d.TOTAREA(2) = 4.0f;
  m.d.TOTAREA(3) = 10.0f;
  SeriesSpec a;
  a.values = {10.0f, 20.0f, 30.0f};
  SeriesSpec b;
  b.values = {4.0f, 8.0f, 2.0f};
  r.open_series(kBase + 1, "archive/flowdata/a.bin", a);
  r.open_series(kBase + 2, "archive/flowdata/b.bin", b);
  r.open_series(kBase + 3, "archive/flowdata/other.bin", a);  // another kind's file: untouched
  LOADDAT(m, m.d.IFSUB, m.d.OFSUB, kBase, m.t.QM);
  EXPECT_EQ(row(m.t.QM, 1), (std::vector<float>{1.0f, 2.0f, 3.0f}));
  EXPECT_EQ(row(m.t.QM, 2), (std::vector<float>{1.0f, 2.0f, 0.5f}));
  EXPECT_FALSE(m.ch.is_open(kBase + 1));
  EXPECT_FALSE(m.ch.is_open(kBase + 2));
  EXPECT_TRUE(m.ch.is_open(kBase + 3));
}

TEST(LoadObserved, ASiteWithoutAreaUpstreamHasNoValues) {
  StateRig r;
  size_water(r, {2}, {1}, 1, 3);
  Model& m = r.m();
  m.d.TOTAREA(2) = 0.0f;
  r.open_series(kBase + 1, "archive/flowdata/q.bin", SeriesSpec{});
  LOADDAT(m, m.d.IFSUB, m.d.OFSUB, kBase, m.t.QM);
  EXPECT_EQ(row(m.t.QM, 1), std::vector<float>(3, kMiss));
}

// The observed tables hold -99.99 or values of at least 0, whatever the file holds.
TEST(LoadObserved, TablesHoldOnlyMissingOrNonNegativeValues) {
  StateRig r;
  const int32_t days = 400;
  size_water(r, {1}, {1}, 1, days);
  Model& m = r.m();
  m.d.TOTAREA(1) = 3.7f;
  SeriesSpec s;
  s.first = kJan1 + 20;
  uint32_t x = 12345;
  for (int32_t i = 0; i < days - 40; ++i) {
    x = x * 1103515245u + 12345u;
    const float v = static_cast<float>(static_cast<int32_t>(x >> 16) % 30001 - 15000) / 100.0f;
    s.values.push_back(i % 37 == 0 ? std::numeric_limits<float>::quiet_NaN() : v);
  }
  r.open_series(kBase + 1, "archive/flowdata/q.bin", s);
  LOADDAT(m, m.d.IFSUB, m.d.OFSUB, kBase, m.t.QM);
  int32_t present = 0;
  for (int32_t j = 1; j <= days; ++j) {
    const float v = m.t.QM(1, j);
    EXPECT_TRUE(v == kMiss || v >= 0.0f) << "day " << j << ": " << v;
    present += v >= 0.0f;
  }
  EXPECT_GT(present, 100);  // the check saw real values, not only missing ones
}

TEST(LoadObserved, AFileShorterThanItsHeaderEndsTheRunNamingIt) {
  StateRig r;
  size_water(r, {2}, {1}, 1, 5);
  Model& m = r.m();
  m.d.TOTAREA(2) = 1.0f;
  SeriesSpec s;
  s.values = {1.0f, 2.0f};
  s.last = kJan1 + 4;  // promises five days
  r.open_series(kBase + 1, "archive/flowdata/short.bin", s);
  EXPECT_THROW(LOADDAT(m, m.d.IFSUB, m.d.OFSUB, kBase, m.t.QM), io::ProgramEnd);
  const std::string out = r.output();
  EXPECT_NE(out.find("I/O error on channel 31, file "), std::string::npos) << out;
  EXPECT_NE(out.find("short.bin: record 7 lies beyond the end of the file"), std::string::npos)
      << out;
  EXPECT_NE(out.find("Programme terminated unsuccessfully.  No output."), std::string::npos);
}

}  // namespace
}  // namespace brimot::testing
