// Three years of daily tables written as a run writes them at its end; the independent script
// tests/stats/daily_efficiency.py recomputes each water site's efficiency from its daily file
// and agrees with the report line to the printed digits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "io/channels.h"
#include "model/stats/stats.h"
#include "stats/stats_fixture.h"
#include "support/files.h"

namespace brimot {
namespace {

using stats_test::list;
using stats_test::StatsRun;
using test_support::read_file;
using test_support::TempDir;

// Fills a model state by hand, lets write_statistics print it through channels opened here, then
// runs the script on the finished directory. The script's exit status and printed text decide the
// result; where python3 does not start, the test is skipped.
TEST(DailyEfficiencyScript, AgreesWithTheReportOnThreeYears) {
  if (std::system("python3 --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
  StatsRun run(1990, 3, 10, 1992, 12, 31);
  TempDir dir;
  Model& m = run.m();
  DECLAR& d = m.d;
  TRANS& t = m.t;
  const int32_t n = run.nday();
  d.NWARM = 100;
  d.ASCIIOUT = true;
  d.NSUB = 4;
  d.TOTAREA.alloc_range(0, 4, 12.5f);
  d.NOF = 4;
  d.NQM = 3;
  // Sites 3 and 4 are crossed on purpose of coverage: site 3 lies in subcatchment 4 and has no
  // observations (0 in IFSUB), site 4 lies in subcatchment 3 and reads row 3 of QM, the constant
  // one.
  d.OFSUB = list({1, 2, 4, 3});
  d.IFSUB = list({1, 2, 0, 3});
  d.FROWSTART.alloc_range(0, 4);
  d.FROWS.alloc(4);
  build_site_rows(m);
  t.QP.alloc(4, n);
  t.QM.alloc(3, n);
  for (Array2<float>* a : stats_test::diagnostic_records(t)) a->alloc(4, n, 1.0f);
  for (int32_t day = 1; day <= n; ++day) {
    const double x = day;
    const float obs = static_cast<float>(2.0 + 1.5 * std::sin(x / 29.0) + 0.3 * std::cos(x / 3.1));
    t.QM(1, day) = obs;
    t.QP(1, day) = static_cast<float>(obs + 0.4 * std::sin(x / 7.0));
    // Days 17, 34, 51 and so on hold a negative marker and count as absent.
    t.QM(2, day) = day % 17 == 0 ? -99.99f : obs * 3.0f;
    t.QP(2, day) = static_cast<float>(2.0 + 1.5 * std::sin(x / 31.0)) * 2.5f;
    t.QP(3, day) = 1.0f;
    t.QM(3, day) = 4.25f;  // constant observations: no variance
    t.QP(4, day) = 4.0f + static_cast<float>(day % 5) * 0.1f;
  }
  d.UFLOW = 30;
  d.LUOUT = 9;
  const std::string cat = dir.path().string();
  m.ch.open(9, cat + "/report.txt", io::OpenStatus::Replace);
  for (int32_t L = 1; L <= d.NOF; ++L) {
    char name[32];
    std::snprintf(name, sizeof name, "/sc%03d_", d.OFSUB(L));
    // Site L takes channels 33 to 43 in steps of three: site 1 has 33 and 34, site 4 has 42 and
    // 43, clear of the report on 9.
    m.ch.open(d.UFLOW + 3 * L, cat + name + "daily.wat", io::OpenStatus::Replace);
    m.ch.open(d.UFLOW + 3 * L + 1, cat + name + "annual.wat", io::OpenStatus::Replace);
  }
  write_statistics(m);
  // Closed before the script starts, so that it reads complete files.
  m.ch.close_all();

  const std::string out = (dir.path() / "script.txt").string();
  // The 100 is the warm-up length and must stay equal to NWARM above.
  const std::string cmd = "python3 '" BRIMOT_SOURCE_DIR "/tests/stats/daily_efficiency.py' '" +
                          cat + "' '" + cat + "/report.txt' 100 > '" + out + "' 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << read_file(out) << read_file(cat + "/report.txt");
  const std::string said = read_file(out);
  EXPECT_NE(said.find("sc001_daily.wat n "), std::string::npos) << said;
  EXPECT_NE(said.find("sc003_daily.wat n "), std::string::npos) << said;
}

}  // namespace
}  // namespace brimot
