// The once-per-run input stage over a fixture run of the set-up (FINDDATA, the sub-links,
// CONFIRM), and a run's daily rainfall with its error log.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "input/full_fixture.h"
#include "input/raindist_fixture.h"
#include "model/input/finddata.h"
#include "model/input/load.h"
#include "model/setup/setup.h"

namespace brimot::testing {
namespace {

constexpr float kMiss = -99.99f;
constexpr int32_t kJan1990 = 32508;  // Python: date(1990,1,1) - date(1900,12,31)
constexpr int32_t kJan1991 = 32873;

// The set-up loop's pass with the whole input stage, then the summary and the error log.
void set_up(Model& m) {
  setup_pass(m, FINDDATA);
  CONFIRM(m);
}

// dd-mm-yyyy of a day number, by the standard library's calendar.
std::string date_of(int32_t day) {
  using namespace std::chrono;
  const year_month_day ymd{sys_days{year{1900} / December / 31} + days{day}};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02u-%02u-%04d", static_cast<unsigned>(ymd.day()),
                static_cast<unsigned>(ymd.month()), static_cast<int>(ymd.year()));
  return buf;
}

// Two years with two primary gauges and a reserve gauge: gauge 1 misses every 13th day, gauge 2
// every 7th and ends after 700 days, the reserve gauge misses every other day. The log holds one
// line for each day with reserve or no rainfall, and the counts agree with its lines.
TEST(RainfallLog, OneLineForEachReserveOrDryDayAndCountsThatAgree) {
  InputCatchment c = full_catchment();
  c.par.rain = {"g1.bin", "g2.bin", "r", "g3.bin", "0"};
  c.files.erase("archive/raindata/gauge1.bin");
  const int32_t ndays = 730;
  SeriesSpec g1, g2, g3;
  g1.values = g2.values = g3.values = {};
  for (int32_t i = 0; i < ndays; ++i) {
    g1.values.push_back(i % 13 == 0 ? kMiss : static_cast<float>(i % 5) * 1.5f);
    if (i < 700) g2.values.push_back(i % 7 == 0 ? kMiss : 3.0f);
    g3.values.push_back(i % 2 == 0 ? kMiss : 2.0f);
  }
  g1.first = g2.first = g3.first = kJan1990;
  c.files["archive/raindata/g1.bin"] = series_bytes(g1);
  c.files["archive/raindata/g2.bin"] = series_bytes(g2);
  c.files["archive/raindata/g3.bin"] = series_bytes(g3);
  PassRun run(c);
  Model& m = run.m();
  set_up(m);
  ASSERT_TRUE(m.d.INPUTOK) << run.output();
  prepare_inputs(m);
  ASSERT_EQ(m.d.NDAY, ndays);

  std::vector<std::string> expected;
  int32_t reserve = 0, dry = 0;
  m.d.IMDAY = 100;
  for (int32_t i = 0; i < ndays; ++i) {
    next_day(m);
    RAINDIST(m);
    const bool primary = i % 13 != 0 || (i < 700 && i % 7 != 0);
    if (primary) continue;
    if (i % 2 == 1) {
      expected.push_back("NOTE:  Reserve rainfall data used on " + date_of(kJan1990 + i) + ".");
      ++reserve;
      EXPECT_EQ(elements(m.t.PREC), std::vector<float>(3, 2.0f)) << "day " << i;
    } else {
      expected.push_back("WARNING:  No rainfall data is available for " + date_of(kJan1990 + i) +
                         ".");
      ++dry;
    }
  }
  m.ch.close(m.d.UFLOW + 1);
  std::vector<std::string> log = split_lines(read_file(c.dir(run.root()) / "brimot.log"));
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[0].substr(0, 19), "BRIMOT:  Error log.");
  EXPECT_EQ(log[1], "Creek;  3 subcatchments.");
  EXPECT_EQ(log[2], "");
  log.erase(log.begin(), log.begin() + 3);
  EXPECT_EQ(log, expected);
  EXPECT_EQ(reserve, 5);
  EXPECT_EQ(dry, 6);
  EXPECT_EQ(m.d.NRESDAYS, reserve);
  EXPECT_EQ(m.d.NDRYDAYS, dry);
}

std::vector<float> row(const Array2<float>& t, int32_t k, int32_t days) {
  std::vector<float> v;
  for (int32_t j = 1; j <= days; ++j) v.push_back(t(k, j));
  return v;
}

// Every step of the once-per-run input stage on a run of 1991 with observed water, salt, soluble
// phosphorus and nitrate.
TEST(PrepareInputs, ObservedTablesSoilLimitsGreennessAndStores) {
  InputCatchment c = full_catchment();
  c.par.start = "1 1 1991";
  c.par.sections = {{site_line(1, 1.0, "flow1.bin"), site_line(3, 1.0), kSectionEnd},
                    {site_line(2, 1.0, "salt2.bin"), kSectionEnd},
                    {kSectionEnd},
                    {site_line(3, 1.0, "p3.bin"), kSectionEnd},
                    {kSectionEnd},
                    {site_line(2, 1.0, "n2.bin"), kSectionEnd},
                    {kSectionEnd},
                    {kSectionEnd}};
  // Areas upstream (1 km2 cells): 30 at 1, 20 at 2, 10 at 3.
  SeriesSpec q, s, p, n;
  q.first = s.first = n.first = kJan1991;
  q.values = {30.0f, -1.0f, 60.0f};
  s.values = {10.0f};
  p.first = kJan1991 + 1;
  p.values = {5.0f};
  n.values = {4.0f};
  c.files["archive/flowdata/flow1.bin"] = series_bytes(q);
  c.files["archive/saltdata/salt2.bin"] = series_bytes(s);
  c.files["archive/phosdata/p3.bin"] = series_bytes(p);
  c.files["archive/nitrdata/n2.bin"] = series_bytes(n);
  c.files["archive/phosdata/creek.ini"] =
      "P\n   1    1.00    2.00\n   2    3.00    4.00\n   3    5.00    6.00\n";
  c.files["archive/nitrdata/creek.ini"] =
      "N\n   1    7.00    8.00\n   2    9.00   10.00\n   3   11.00   12.00\n";
  PassRun run(c);
  Model& m = run.m();
  set_up(m);
  ASSERT_TRUE(m.d.INPUTOK) << run.output();
  const DECLAR& d = m.d;
  const int obs_channels[] = {d.UQOBS + 1, d.USOBS + 1, d.UPSOBS + 1, d.UNOOBS + 1};
  for (int ch : obs_channels) ASSERT_TRUE(m.ch.is_open(ch)) << ch;
  prepare_inputs(m);

  EXPECT_EQ(d.IRSTART(1), kJan1990);
  EXPECT_EQ(d.IDAY, 0);
  EXPECT_EQ(row(m.t.QM, 1, 4), (std::vector<float>{1.0f, kMiss, 2.0f, kMiss}));
  EXPECT_EQ(row(m.t.SQM, 1, 2), (std::vector<float>{0.5f, kMiss}));
  EXPECT_EQ(row(m.t.PSQM, 1, 3), (std::vector<float>{kMiss, 0.5f, kMiss}));
  EXPECT_EQ(row(m.t.NO3QM, 1, 2), (std::vector<float>{0.2f, kMiss}));
  EXPECT_TRUE(m.t.DQM.empty());
  for (int ch : obs_channels) EXPECT_FALSE(m.ch.is_open(ch)) << ch;
  EXPECT_TRUE(m.ch.is_open(22));  // the rainfall files stay open

  // Soil columns 0.3, 1.5, porosity 0.45, field capacity 0.25 (m): volumes in mm.
  EXPECT_FLOAT_EQ(d.AMINV(2), 1000 * 0.3 * 0.2);
  EXPECT_FLOAT_EQ(d.AMAXV(2), 1000 * 0.2 * 1.5);
  EXPECT_FLOAT_EQ(d.DMINV(2), 1000 * 0.25 * 1.5);
  EXPECT_FLOAT_EQ(d.DMAXV(2), 1000 * 0.45 * 1.5);
  // The archives' 1991 records.
  EXPECT_EQ(elements(d.GRN0), std::vector<float>(3, 0.7f));
  EXPECT_EQ(elements(d.RIP0), std::vector<float>(3, 0.4f));
  // Equal greenness and rainfall, and CATAREA = TOTAREA(1) = the sum of the areas: B starts at
  // B_bar (500) and A at A_bar (100) everywhere.
  EXPECT_FLOAT_EQ(m.s.AMEAN0, 100.0f);
  EXPECT_NEAR(m.s.BMEAN0, 500.0f, 1e-3);
  EXPECT_EQ(elements(m.s.PUS), (std::vector<double>{1, 3, 5}));
  EXPECT_EQ(elements(m.s.NAO), (std::vector<double>{8, 10, 12}));
}

}  // namespace
}  // namespace brimot::testing
