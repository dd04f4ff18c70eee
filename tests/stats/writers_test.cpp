// The daily series files, the statistics lines and rows, and the end-of-run sequence of every
// kind, byte for byte for a two-day run. Expected texts are typed by hand or formed with printf.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "io/channels.h"
#include "io/program_end.h"
#include "model/stats/stats.h"
#include "stats/stats_fixture.h"
#include "support/bytes.h"
#include "support/files.h"

namespace brimot {
namespace {

using stats_test::list;
using stats_test::StatsRun;
using stats_test::table;
using test_support::le_f32;
using test_support::le_i32;
using test_support::read_file;
using test_support::split_lines;
using test_support::TempDir;

std::string fixed(const char* fmt, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, v);
  return buf;
}
std::string ints(int32_t r, int32_t jday) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%5d%7d", r, jday);
  return buf;
}

// A run of 1 and 2 January 1990 over three subcatchments: water sites at subcatchments 2
// (observed) and 3; salt sites at 3 (observed, beside water site 2) and 1 (no water site);
// one total-phosphorus site at 2 (observed, beside water site 1). Channels as the plan sets
// them: water from 30, salt from 40, total phosphorus from 50.
struct TwoDays {
  StatsRun run{1990, 1, 1, 1990, 1, 2};
  TempDir dir;
  Model& m = run.m();

  TwoDays() {
    DECLAR& d = m.d;
    TRANS& t = m.t;
    d.NSUB = 3;
    d.TOTAREA.alloc_range(0, 3, 0.0f);
    d.TOTAREA(2) = 17.28f;  // a depth of 1 mm a day is 0.2 m3/s
    d.TOTAREA(3) = 17.28f;
    d.TOTAREA(1) = 8.64f;
    d.NOF = 2;
    d.NQM = 1;
    d.OFSUB = list({2, 3});
    d.IFSUB = list({1, 0});
    d.FROWSTART.alloc_range(0, 3);
    d.FROWS.alloc(2);
    build_site_rows(m);
    d.NOS = 2;
    d.NSQM = 1;
    d.OSSUB = list({3, 1});
    d.ISSUB = list({1, 0});
    d.SXFSUB = list({2, 0});
    d.NOPT = 1;
    d.NPTQM = 1;
    d.OPTSUB = list({2});
    d.IPTSUB = list({1});
    d.PTXFSUB = list({1});
    d.UFLOW = 30;
    d.USALT = 40;
    d.UPHOT = 50;
    d.ASCIIOUT = true;
    t.QP = table(2, {{1.5f, 2.5f}, {0.5f, 0.25f}});
    t.QM = table(2, {{1.0f, 3.0f}});
    t.SQP = table(2, {{2.0f, 4.0f}, {0.5f, 0.5f}});
    t.SQM = table(2, {{2.0f, 2.0f}});
    t.PTQP = table(2, {{0.0015f, 0.0025f}});
    t.PTQM = table(2, {{0.001f, 0.003f}});
    for (Array2<float>* a : diagnostics()) a->alloc(2, 2, 0.0f);
    int j = 0;
    for (Array2<float>* a : diagnostics()) {
      for (int32_t k = 1; k <= 2; ++k)
        for (int32_t r = 1; r <= 2; ++r) (*a)(k, r) = 100.0f * k + 10.0f * r + 0.25f * j;
      ++j;
    }
  }

  std::vector<Array2<float>*> diagnostics() { return stats_test::diagnostic_records(m.t); }

  std::string path(int unit) const { return (dir.path() / ("u" + std::to_string(unit))).string(); }

  // Opens the daily files (and the water sites' annual files, with a line already in them).
  void open_files(bool text) {
    for (int unit : {33, 36, 43, 46, 52}) {
      const bool observed = unit == 33 || unit == 43 || unit == 52;
      if (text) {
        m.ch.open(unit, path(unit), io::OpenStatus::Replace);
      } else {
        m.ch.open(unit, path(unit), io::OpenStatus::Replace, io::Access::Direct,
                  (observed ? 8 : 4) * (4 + m.d.NDAY));
      }
    }
    for (int unit : {34, 37}) {
      m.ch.open(unit, path(unit), io::OpenStatus::Replace);
      m.ch.write_raw(unit, "balances\n");
    }
  }
  std::string file(int unit) {
    m.ch.flush_all();
    return read_file(path(unit));
  }
};

// The 24 balance columns of row k on day r as the observed (F23.5) or unobserved (F28.6)
// layout writes them, or the missing marker in each.
std::string balance_columns(int32_t k, int32_t r, bool observed) {
  std::string s;
  for (int j = 1; j <= 24; ++j) {
    const double v = k == 0 ? -99.99f : 100.0f * k + 10.0f * r + 0.25f * j;
    s += fixed(observed ? "%23.5f" : "%28.6f", v);
  }
  return s;
}

TEST(DailyFile, TextLinesOfObservedAndUnobservedSites) {
  TwoDays f;
  f.open_files(true);
  Model& m = f.m;
  std::vector<io::Out> line;
  const int32_t js = m.d.JSTART;
  for (int32_t L = 1; L <= 2; ++L)
    write_daily_file(m, m.d.UFLOW, m.t.QP, m.t.QM, m.d.OFSUB, m.d.IFSUB, L, "water", line);
  for (int32_t L = 1; L <= 2; ++L)
    write_daily_file(m, m.d.USALT, m.t.SQP, m.t.SQM, m.d.OSSUB, m.d.ISSUB, L, "salt", line);
  write_daily_file(m, m.d.UPHOT, m.t.PTQP, m.t.PTQM, m.d.OPTSUB, m.d.IPTSUB, 1, "tot.P", line);

  // Water site 1, observed: rainfall, prediction, its flow, observation, its flow, row 1.
  const auto w1 = split_lines(f.file(33));
  ASSERT_EQ(w1.size(), 2u);
  EXPECT_EQ(w1[0], ints(1, js) + fixed("%23.5f", 110) + fixed("%23.5f", 1.5) +
                       std::string(16, ' ') + "0.30000" + fixed("%23.5f", 1.0) +
                       std::string(16, ' ') + "0.20000" + balance_columns(1, 1, true));
  EXPECT_EQ(w1[1], ints(2, js + 1) + fixed("%23.5f", 120) + fixed("%23.5f", 2.5) +
                       std::string(16, ' ') + "0.50000" + fixed("%23.5f", 3.0) +
                       std::string(16, ' ') + "0.60000" + balance_columns(1, 2, true));
  EXPECT_EQ(w1[0].size(), 679u);
  // Water site 2, not observed: 27 values in F28.6, row 2.
  const auto w2 = split_lines(f.file(36));
  ASSERT_EQ(w2.size(), 2u);
  EXPECT_EQ(w2[1], ints(2, js + 1) + fixed("%28.6f", 220) + fixed("%28.6f", 0.25) +
                       std::string(20, ' ') + "0.050000" + balance_columns(2, 2, false));
  EXPECT_EQ(w2[0].size(), 768u);
  // Salt site 1 shares subcatchment 3 with water site 2 and shows that site's records.
  const auto s1 = split_lines(f.file(43));
  EXPECT_EQ(s1[0], ints(1, js) + fixed("%23.5f", 210) + fixed("%23.5f", 2.0) +
                       std::string(16, ' ') + "0.40000" + fixed("%23.5f", 2.0) +
                       std::string(16, ' ') + "0.40000" + balance_columns(2, 1, true));
  // Salt site 2 has no water site at its subcatchment: its records are missing.
  const auto s2 = split_lines(f.file(46));
  EXPECT_EQ(s2[0], ints(1, js) + fixed("%28.6f", -99.99f) + fixed("%28.6f", 0.5) +
                       std::string(20, ' ') + "0.050000" + balance_columns(0, 1, false));
  // Total phosphorus: loads as held, not scaled.
  const auto p1 = split_lines(f.file(52));
  EXPECT_EQ(p1[1].substr(12 + 23, 23), fixed("%23.5f", 0.0025f));
  EXPECT_EQ(p1[1].substr(12 + 3 * 23, 23), fixed("%23.5f", 0.003f));
}

TEST(DailyFile, DirectAccessRecords) {
  TwoDays f;
  f.m.d.ASCIIOUT = false;
  f.m.t.QM(1, 2) = -99.99f;  // a missing day is written as loaded
  f.open_files(false);
  Model& m = f.m;
  std::vector<io::Out> line;
  for (int32_t L = 1; L <= 2; ++L)
    write_daily_file(m, m.d.UFLOW, m.t.QP, m.t.QM, m.d.OFSUB, m.d.IFSUB, L, "water", line);
  const std::string obs = f.file(33), unobs = f.file(36);
  ASSERT_EQ(obs.size(), 192u);
  ASSERT_EQ(unobs.size(), 96u);
  const std::vector<int32_t> head_obs{0, 0, 0, 0, m.d.JSTART, 0, m.d.JEND, 0};
  for (std::size_t w = 0; w < 8; ++w) EXPECT_EQ(le_i32(obs, 4 * w), head_obs[w]) << w;
  EXPECT_EQ(le_f32(obs, 32), 1.0f);
  EXPECT_EQ(le_f32(obs, 36), 1.5f);
  EXPECT_EQ(le_f32(obs, 40), -99.99f);
  EXPECT_EQ(le_f32(obs, 44), 2.5f);
  EXPECT_EQ(obs.substr(48), std::string(144, '\0'));
  const std::vector<int32_t> head{0, 0, m.d.JSTART, m.d.JEND};
  for (std::size_t w = 0; w < 4; ++w) EXPECT_EQ(le_i32(unobs, 4 * w), head[w]) << w;
  EXPECT_EQ(le_f32(unobs, 16), 0.5f);
  EXPECT_EQ(le_f32(unobs, 20), 0.25f);
  EXPECT_EQ(unobs.substr(24), std::string(72, '\0'));
}

// Fields of the statistics lines and rows, typed by hand.
const std::string kMarks3 = "************************";  // three efficiencies of -9999.999
const std::string kW1 = "     2   2.0000   1.0000   0.5000   0.5000   0.750" + kMarks3.substr(8);
const std::string kW2 = "     0 -99.9999 -99.9999 -99.9999 -99.9999" + kMarks3;
const std::string kS1 = "     2   2.0000   0.0000   1.0000   1.4142" + kMarks3;
const std::string kS2 = "     0 -99.9999 -99.9999 -99.9999 -99.9999" + kMarks3;
const std::string kP1 = "     2   2.0000   1.0000   0.5000   0.5000   0.750" + kMarks3.substr(8);
const std::string kHead2 = "         n  Mean_Obs  Var_Obs     MAE     RMSE     Eff    Month   Ann";

TEST(Statistics, EndOfRunSequenceOfEveryKind) {
  TwoDays f;
  f.open_files(true);
  write_statistics(f.m);
  const std::string console = f.run.console.output();
  EXPECT_EQ(console,
            "\n\nDAILY PREDICTION STATISTICS:\n"
            "\nSubc          n  Mean_Obs  Var_Obs     MAE     RMSE     Eff   Month    Annual\n"
            "  2  water" +
                kW1 +
                "\n"
                "  3  water" +
                kW2 +
                "\n"
                "===\n"
                "  3   salt" +
                kS1 +
                "\n"
                "  1   salt" +
                kS2 +
                "\n"
                "===\n"
                "  2  tot.P" +
                kP1 + "\n");
  for (const std::string& l : split_lines(console)) {
    if (l.size() > 12 && l[0] == ' ') {
      EXPECT_EQ(l.size(), 76u) << l;
    }
  }
  // Water site 1's annual file: its row under the headings, then the phosphorus row.
  EXPECT_EQ(f.file(34), "balances\n\n\nDAILY PREDICTION STATISTICS:\n" + kHead2 + "\nwater" + kW1 +
                            "\ntot.P" + kP1 + "\n");
  // Water site 2's: its row, then the salt site at the same subcatchment.
  EXPECT_EQ(f.file(37), "balances\n\n\nDAILY PREDICTION STATISTICS:\n" + kHead2 + "\nwater" + kW2 +
                            "\n salt" + kS1 + "\n");
  EXPECT_EQ(("water" + kW1).size(), 71u);
}

TEST(Statistics, RecessionColumns) {
  TwoDays f;
  f.m.d.RECSTAT = true;
  f.open_files(true);
  const SiteStats s = [&] {
    FitWork w(f.m);
    return site_statistics(f.m, w, f.m.t.QP, f.m.t.QM, f.m.d.IFSUB, 1, true);
  }();
  write_site_statistics(f.m, f.m.d.UFLOW, f.m.d.OFSUB, f.m.d.SXFSUB, "water", 1, s);
  // One rising pair: no ratio, so every recession efficiency is its marker; the balance is 1.
  const std::string rec =
      "************************"
      "************************";
  const std::string tail = rec.substr(0, 32) + "   1.000" + rec.substr(0, 8);
  const auto lines = split_lines(f.run.console.output());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "  2  water" + kW1 + tail);
  EXPECT_EQ(lines[0].size(), 124u);
  const auto annual = split_lines(f.file(34));
  ASSERT_EQ(annual.size(), 6u);
  EXPECT_EQ(annual[3],
            "DAILY PREDICTION STATISTICS                              RECESSION FACTOR STATISTICS");
  EXPECT_EQ(annual[4],
            "         n  Mean_Obs  Var_Obs     MAE     RMSE     Eff   Month   Eff_Mean   Eff_Med."
            "   Eff_var   Eff_Kur.   Eff_bal.  Eff_npt");
  EXPECT_EQ(annual[5], "water" + kW1 + " " + tail);
  EXPECT_EQ(annual[5].size(), 120u);
}

TEST(Statistics, LabelsAndScaledMarkers) {
  TwoDays f;
  f.open_files(true);
  const SiteStats none;  // a site without counted day
  const Array<int32_t> sub = list({12}), to_water = list({0});
  for (const char* type : {"seds", "NH4-N", "tot.N", "sol.P"})
    write_site_statistics(f.m, 60, sub, to_water, type, 1, none);
  const std::string marks = std::string(9, ' ').replace(1, 8, "-99.9999");
  const std::string stars(4 * 9 + 3 * 8, '*');
  // Loads of phosphorus and nitrogen are scaled to mg/m^2, markers included.
  EXPECT_EQ(f.run.console.output(), " 12   seds     0" + marks + marks + marks + marks + kMarks3 +
                                        "\n 12  NH4-N     0" + stars + "\n 12  tot.N     0" +
                                        stars + "\n 12  sol.P     0" + stars + "\n");
}

TEST(Statistics, OptimisationRunStoresByColumnAndWritesNothing) {
  TwoDays f;
  Model& m = f.m;
  m.d.FITMODE = true;
  m.d.FITEXP = 1.0f;
  m.d.IFSUB = list({0, 1});  // the second water site is observed, in column 1
  m.t.QP = table(2, {{9.0f, 9.0f}, {1.5f, 2.5f}});
  TRANS& t = m.t;
  for (Array<float>* a : {&t.EFFICF, &t.EFFIRECMF, &t.EFFIRECMDF, &t.EFFIRECVF, &t.EFFIRECKF,
                          &t.EFFIRECWTF, &t.EFFIRECNF, &t.EFFIMONTHF, &t.EFFIANNUF})
    a->alloc(2, 5.0f);
  t.NOBSF.alloc(2, 7);
  for (Array<float>* a :
       {&t.EFFICS, &t.EFFIMONTHS, &t.EFFIANNUS, &t.EFFIRECMX, &t.EFFIRECMDX, &t.EFFIRECVX,
        &t.EFFIRECKX, &t.EFFIRECWTX, &t.EFFIRECNX, &t.EFFIMONTHX, &t.EFFIANNUX, &t.EFFICPT})
    a->alloc(2, 5.0f);
  t.NOBSS.alloc(2, 7);
  t.NOBSPT.alloc(1, 7);
  // No file is open: any write would end the run.
  write_statistics(m);
  EXPECT_EQ(f.run.console.output(), "");
  EXPECT_EQ(t.NOBSF(1), 2);
  EXPECT_FLOAT_EQ(t.EFFICF(1), 0.75f);
  EXPECT_EQ(t.EFFIMONTHF(1), kNoVariance);
  EXPECT_EQ(t.EFFIRECMF(1), kNoRecession);  // recession statistics not requested
  EXPECT_EQ(t.NOBSF(2), 7);                 // no column 2: untouched
  EXPECT_EQ(t.NOBSS(1), 2);
  EXPECT_EQ(t.EFFICS(1), kNoVariance);  // constant observed salt load
  EXPECT_EQ(t.NOBSPT(1), 2);
  EXPECT_FLOAT_EQ(t.EFFICPT(1), 0.75f);
}

}  // namespace
}  // namespace brimot
