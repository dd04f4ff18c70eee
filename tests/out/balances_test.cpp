// Period totals, the three balance-line layouts (against gfortran) and the annual balances.
#include "model/out/balances.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "out/balance_fixture.h"

namespace brimot::test {
namespace {

// ---------------------------------------------------------------------------------------------
// The layouts, column by column: every case of balance_line_cases.txt against the line that
// gfortran writes for it (balance_line_expected.txt, made by make_balance_lines.sh).

struct LineCase {
  std::string name;
  int kind = 0;  // 1 annual, 2 TOTAL, 3 site summary
  int32_t subc = 0, year = 0, q = 0;
  BalanceValues v;
  float lai = 0.0f;
};

std::vector<LineCase> read_cases() {
  std::ifstream in(std::string(BRIMOT_SOURCE_DIR) + "/tests/out/balance_line_cases.txt");
  std::vector<LineCase> cases;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    LineCase c;
    std::string f[22];
    s >> c.name;
    for (std::string& x : f) s >> x;
    auto i = [&](int k) { return static_cast<int32_t>(std::stol(f[k])); };
    auto r = [&](int k) { return std::strtof(f[k].c_str(), nullptr); };
    c.kind = i(0);
    c.subc = i(1);
    c.year = i(2);
    c.q = i(3);
    c.v = {i(4),  r(5),  r(6),  i(7),  r(8),  r(9),  r(10), r(11),
           r(12), r(13), r(14), r(15), r(16), r(17), r(18), r(19)};
    c.lai = r(20);
    cases.push_back(c);
  }
  return cases;
}

std::map<std::string, std::string> read_expected() {
  std::ifstream in(std::string(BRIMOT_SOURCE_DIR) + "/tests/out/balance_line_expected.txt");
  std::map<std::string, std::string> out;
  std::string line, name;
  while (std::getline(in, line)) {
    if (line.rfind("@@", 0) == 0) {
      name = line.substr(2);
    } else {
      out[name] = line;
    }
  }
  return out;
}

TEST(BalanceLines, EveryLayoutAsGfortranWritesIt) {
  const std::vector<LineCase> cases = read_cases();
  const std::map<std::string, std::string> expected = read_expected();
  ASSERT_GE(cases.size(), 15u);
  ASSERT_EQ(cases.size(), expected.size());
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    BalanceRun run({.nsub = 1});
    // Annual and TOTAL lines on the console channel; the site summary line with UNIT -1.
    const int32_t unit = c.kind == 3 ? -1 : io::kConsoleOut;
    ANNWRITE(run.m(), c.subc, c.q, unit, c.kind == 1 ? c.year : 0, c.v, c.lai, true);
    ASSERT_TRUE(expected.count(c.name));
    EXPECT_EQ(run.output(), expected.at(c.name) + "\n");
  }
}

TEST(BalanceLines, WidthsWithAndWithoutTheOtherQuantity) {
  const std::map<std::string, std::string> expected = read_expected();
  EXPECT_EQ(expected.at("annual_plain").size(), 95u);
  EXPECT_EQ(expected.at("annual_other").size(), 117u);
  EXPECT_EQ(expected.at("total_plain").size(), 89u);
  EXPECT_EQ(expected.at("total_other").size(), 117u);
  EXPECT_EQ(expected.at("site_plain").size(), 87u);
  EXPECT_EQ(expected.at("site_other").size(), 109u);
  // The TOTAL line leaves the greenness columns blank and puts S_n where the annual line has it.
  const std::string& total = expected.at("total_other");
  EXPECT_EQ(total.substr(89, 6), "      ");
  EXPECT_EQ(total.substr(95, 6), "    44");
  EXPECT_EQ(expected.at("annual_other").substr(95, 6), "   120");
}

// Which line goes where for a whole-run call: TOTAL on UNIT when UNIT > 0 and the report is on
// the console; the site summary line on the report channel when wanted and UNIT is not 6.
TEST(BalanceLines, WholeRunLinesFollowTheChannelRules) {
  struct Case {
    int32_t luout, unit;
    bool subflag;
    bool total_on_console, total_in_file, site_on_console, site_in_report;
  };
  const Case cases[] = {
      {6, 6, true, true, false, false, false},    {6, 51, true, false, true, true, false},
      {6, 51, false, false, true, false, false},  {6, -1, true, false, false, true, false},
      {6, 0, false, false, false, false, false},  {9, 9, true, false, false, false, true},
      {9, 6, true, false, false, false, false},   {9, 51, true, false, false, false, true},
      {9, -1, false, false, false, false, false},
  };
  BalanceValues v;
  v.N = 3;
  v.OBS = 2.5f;
  v.PRED = 8.0f;
  const std::string total =
      total_line({3, 2.5f, 8.0f, 5.5f, 220.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
  const std::string site =
      site_line({12, 3, 2.5f, 8.0f, 5.5f, 220.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.luout) + " " + std::to_string(c.unit) + " " +
                 std::to_string(c.subflag));
    BalanceRun run({.nsub = 1});
    run.m().ch.open(51, run.path("annual"), io::OpenStatus::Replace);
    run.m().ch.open(9, run.path("report"), io::OpenStatus::Replace);
    run.m().d.LUOUT = c.luout;
    ANNWRITE(run.m(), 12, 0, c.unit, 0, v, 7.0f, c.subflag);
    Lines console;
    if (c.total_on_console) console.push_back(total);
    if (c.site_on_console) console.push_back(site);
    EXPECT_EQ(run.lines(), console);
    EXPECT_EQ(run.file("annual"), c.total_in_file ? Lines{total} : Lines{});
    EXPECT_EQ(run.file("report"), c.site_in_report ? Lines{site} : Lines{});
  }
}

// ---------------------------------------------------------------------------------------------
// CUMULATE

TEST(Cumulate, CountsOnlyObservedDays) {
  struct Case {
    const char* what;
    std::vector<float> pred, obs;
    int32_t column;
    int32_t n;
    float total_obs, total_pred;
  };
  const float miss = -99.99f;
  const std::vector<Case> cases = {
      {"missing and zero", {1, 2, 3, 4}, {0.5f, miss, 0.0f, 2.0f}, 1, 3, 2.5f, 8.0f},
      {"not observed", {1, 2, 3, 4}, {0.5f, miss, 0.0f, 2.0f}, 0, 0, 0.0f, 10.0f},
      {"all missing", {1, 2, 3, 4}, {miss, miss, miss, miss}, 1, 0, 0.0f, 10.0f},
      // -1.0E-4 itself is not observed; the next value above it is.
      {"at the limit",
       {1, 2, 4},
       {-1.0E-4f, std::nextafter(-1.0E-4f, 0.0f), -0.5f},
       1,
       1,
       std::nextafter(-1.0E-4f, 0.0f),
       2.0f},
      {"observed zeros", {1.5f, 2.5f}, {0.0f, 0.0f}, 1, 2, 0.0f, 4.0f},
      {"empty period", {}, {}, 1, 0, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t n = static_cast<int32_t>(c.pred.size());
    // The site is row 2 of the predictions, its column 2 of the observations; row 1 and column
    // 1 hold other values, and the days are 3 .. n + 2 of a longer run.
    Array2<float> P, QM;
    P.alloc(2, n + 4, 1000.0f);
    QM.alloc(2, n + 4, 500.0f);
    for (int32_t j = 0; j < n; ++j) {
      P(2, j + 3) = c.pred[static_cast<std::size_t>(j)];
      QM(2, j + 3) = c.obs[static_cast<std::size_t>(j)];
    }
    Array<int32_t> IFSUB;
    IFSUB.alloc(2);
    IFSUB(1) = 1;
    IFSUB(2) = c.column == 0 ? 0 : 2;
    int32_t N = -1;
    float OBS = -1.0f, PRED = -1.0f;
    CUMULATE(P, 2, QM, IFSUB, 2, 3, n, N, OBS, PRED);
    EXPECT_EQ(N, c.n);
    EXPECT_EQ(OBS, c.total_obs);
    EXPECT_EQ(PRED, c.total_pred);
  }
}

// ---------------------------------------------------------------------------------------------
// ANNOUT on a three-subcatchment fixture: 3 is not live; water sites at 1 (observed) and 2
// (not observed); a salt and a nitrate site at 2, a total-nitrogen and a soluble-phosphorus
// site at 1.

class Annout : public ::testing::Test {
 protected:
  Annout()
      : run_({.nsub = 3,
              .nof = 2,
              .nqm = 1,
              .nos = 1,
              .nsqm = 1,
              .nops = 1,
              .nono = 1,
              .nont = 1,
              .nday = 6}) {
    Model& m = run_.m();
    DECLAR& d = m.d;
    STOR& s = m.s;
    TRANS& t = m.t;
    const double area[] = {1, 3, 5};
    const int32_t live[] = {1, 1, 0};
    const float grn[] = {2.0f, 0.5f, 9.0f};
    const double A[] = {10, 20, 99}, D[] = {1, 2, 3}, B[] = {100, 200, 300}, F[] = {5, 6, 7};
    const float et[] = {100, 600, 0}, rain[] = {300, 1200, 0};
    for (int32_t k = 1; k <= 3; ++k) {
      const std::size_t x = static_cast<std::size_t>(k - 1);
      d.AREA(k) = area[x];
      d.LIVESUB(k) = live[x];
      d.GRN0(k) = grn[x];
      s.A(k) = A[x];
      s.D(k) = D[x];
      s.B(k) = B[x];
      s.F(k) = F[x];
      t.ANNET(k) = et[x];
      t.ANNPREC(k) = rain[x];
      t.CUMET(k) = 1.0f;
      t.CUMRAIN(k) = 2.0f;
    }
    d.TOTAREA(0) = 4.0f;
    d.OFSUB(1) = 1;
    d.OFSUB(2) = 2;
    d.IFSUB(1) = 1;
    d.OSSUB(1) = 2;
    d.ISSUB(1) = 1;
    d.FXSSUB(2) = 1;
    d.ONOSUB(1) = 2;
    d.FXNOSUB(2) = 1;
    d.ONTSUB(1) = 1;
    d.FXNTSUB(1) = 1;
    d.OPSSUB(1) = 1;  // total nitrogen is looked for before soluble phosphorus
    d.FXPSSUB(1) = 1;
    const float miss = -99.99f;
    const float qm[] = {5.0f, 1.5f, miss, 0.0f, 7.0f, 7.0f};
    const float sqm[] = {miss, miss, 2.0f, miss, miss, miss};
    for (int32_t j = 1; j <= 6; ++j) {
      const std::size_t x = static_cast<std::size_t>(j - 1);
      t.QP(1, j) = static_cast<float>(j);
      t.QP(2, j) = 10.0f * static_cast<float>(j);
      t.QM(1, j) = qm[x];
      t.SQP(1, j) = 0.5f * static_cast<float>(j);
      t.SQM(1, j) = sqm[x];
      t.NTQP(1, j) = static_cast<float>(j) / 1024.0f;
      t.NO3QP(1, j) = 1000.0f;
      t.PSQP(1, j) = 5.0f;
    }
    const float alast[][4] = {{4, 0.5f, 150, 5}, {8, 1, 90, 5.5f}, {25, 2.5f, 210, 6}};
    for (int32_t i = 0; i <= 2; ++i) {
      const auto x = static_cast<std::size_t>(i);
      s.ALAST(i) = alast[x][0];
      s.DLAST(i) = alast[x][1];
      s.BLAST(i) = alast[x][2];
      s.FLAST(i) = alast[x][3];
    }
    d.IYEAR = 2002;
  }

  // The year of run days 2 to 4, with the catchment means passed as the day loop passes them.
  void close_year() { ANNOUT(run_.m(), 4.0f, 17.5f, 1.75f, 175.0f, 5.75f, 2, 3); }

  BalanceRun run_;
};

TEST_F(Annout, YearLinesOfTheCatchmentAndEveryWaterSite) {
  close_year();
  // Water of site 1: days 2 and 4 observed (1.5 and 0), predictions 2 + 4; its other quantity
  // is total nitrogen (no salt, sediment or total-phosphorus site there), (2+3+4)/1024 x 1000.
  const float tn = 9.0f / 1024.0f * 1000.0f;
  EXPECT_EQ(run_.lines(), (Lines{annual_line({2001, 2, 1.5f, 6.0f, 4.5f, 300.0f, 175.0f, 375.0f,
                                              13.5f, 1.25f, 25.0f, 0.75f, 0.875f, 0, 0.0f, tn})}));
  EXPECT_EQ(run_.annual(1), (Lines{annual_line({2001, 2, 1.5f, 6.0f, 4.5f, 300.0f, 100.0f, 300.0f,
                                                2.0f, 0.0f, 10.0f, -0.5f, 2.0f, 0, 0.0f, tn})}));
  // Site 2 is not observed: all three days predicted; it carries salt (before nitrate), one
  // observed salt day.
  EXPECT_EQ(run_.annual(2),
            (Lines{annual_line({2001, 0, 0.0f, 90.0f, 0.0f, 0.0f, 200.0f, 400.0f, -5.0f, -0.5f,
                                -10.0f, 0.0f, 0.5f, 1, 2.0f, 1.5f})}));
  EXPECT_EQ(run_.annual(1)[0].substr(0, 4), "2001");
}

TEST_F(Annout, AYearEndRollsTheSumsAndTheStartValues) {
  close_year();
  const Model& m = run_.m();
  for (int32_t k = 1; k <= 3; ++k) {
    EXPECT_EQ(m.t.ANNET(k), 0.0f);
    EXPECT_EQ(m.t.ANNPREC(k), 0.0f);
  }
  EXPECT_EQ(m.t.CUMET(1), 101.0f);
  EXPECT_EQ(m.t.CUMET(2), 201.0f);
  EXPECT_EQ(m.t.CUMET(3), 1.0f);
  EXPECT_EQ(m.t.CUMRAIN(1), 302.0f);
  EXPECT_EQ(m.t.CUMRAIN(2), 402.0f);
  // Element 0 from the catchment means in the order A, D, B, F of the arguments.
  EXPECT_EQ(m.s.ALAST(0), 17.5f);
  EXPECT_EQ(m.s.DLAST(0), 1.75f);
  EXPECT_EQ(m.s.BLAST(0), 175.0f);
  EXPECT_EQ(m.s.FLAST(0), 5.75f);
  EXPECT_EQ(m.s.ALAST(2), 20.0f);
  EXPECT_EQ(m.s.DLAST(2), 2.0f);
  EXPECT_EQ(m.s.BLAST(2), 200.0f);
  EXPECT_EQ(m.s.FLAST(2), 6.0f);
}

TEST_F(Annout, TheLastYearKeepsItsDepthsAndStartValues) {
  run_.m().d.ENDRUN = true;
  close_year();
  const Model& m = run_.m();
  EXPECT_EQ(run_.lines()[0].substr(0, 4), "2002");  // the year of the run's last day
  EXPECT_EQ(m.t.ANNET(1), 100.0f);
  EXPECT_EQ(m.t.ANNET(2), 200.0f);
  EXPECT_EQ(m.t.ANNPREC(2), 400.0f);
  EXPECT_EQ(m.t.CUMRAIN(2), 402.0f);
  EXPECT_EQ(m.s.ALAST(0), 4.0f);
  EXPECT_EQ(m.s.ALAST(1), 8.0f);
  EXPECT_EQ(m.s.FLAST(2), 6.0f);
}

TEST_F(Annout, AStoreNotExactInSinglePrecisionIsTakenAsItsNearestValue) {
  run_.m().s.A(1) = 10.1;  // not a float
  close_year();
  EXPECT_EQ(run_.m().s.ALAST(1), 10.1f);
}

TEST(AnnoutRuns, AnOptimisationRunWritesOneCatchmentLineAndNoSiteLine) {
  BalanceRun run({.nsub = 2, .nof = 2, .nqm = 1, .nos = 1, .nday = 3, .fit = true});
  Model& m = run.m();
  m.d.AREA(1) = m.d.AREA(2) = 1.0;
  m.d.LIVESUB(1) = m.d.LIVESUB(2) = 1;
  m.d.TOTAREA(0) = 2.0f;
  m.d.OFSUB(1) = 1;
  m.d.OFSUB(2) = 2;
  m.d.IFSUB(1) = 1;
  m.d.OSSUB(1) = 1;  // the forward maps stay 0 in an optimisation run
  for (int32_t j = 1; j <= 3; ++j) {
    m.t.QP(1, j) = 1.0f;
    m.t.QP(2, j) = 50.0f;
    m.t.QM(1, j) = 2.0f;
  }
  m.s.ALAST(1) = 33.0f;
  m.d.IYEAR = 1990;
  ANNOUT(m, 2.0f, 1.0f, 2.0f, 3.0f, 4.0f, 1, 3);
  EXPECT_EQ(run.lines(), (Lines{annual_line({1989, 3, 6.0f, 3.0f, -3.0f, -50.0f, 0.0f, 0.0f, 1.0f,
                                             2.0f, 3.0f, 4.0f, 0.0f})}));
  EXPECT_EQ(m.s.ALAST(0), 1.0f);
  EXPECT_EQ(m.s.ALAST(1), 33.0f);  // site elements are not renewed
}

TEST(AnnoutRuns, WithoutWaterSitesTheFirstKindWithSitesFillsTheLine) {
  // Soluble phosphorus and nitrate sites: total nitrogen and soluble phosphorus come before
  // nitrate in the search, so soluble phosphorus is taken; its flag is its site count.
  BalanceRun run({.nsub = 1, .nops = 2, .npsqm = 1, .nono = 1, .nday = 2});
  Model& m = run.m();
  m.d.AREA(1) = 2.0;
  m.d.LIVESUB(1) = 1;
  m.d.IPSSUB(1) = 1;
  m.t.PSQP(1, 1) = 0.25f;
  m.t.PSQP(1, 2) = 0.5f;
  m.t.PSQM(1, 1) = 0.125f;
  m.t.PSQM(1, 2) = -99.99f;
  m.t.NO3QP(1, 1) = 9.0f;
  m.d.IYEAR = 1995;
  m.d.ENDRUN = true;
  ANNOUT(m, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1, 2);
  EXPECT_EQ(run.lines(), (Lines{annual_line({1995, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                             0.0f, 0.0f, 0.0f, 0.0f, 1, 125.0f, 250.0f})}));
}

// Values with no area to form them over are 0, not a division by 0.
TEST(AnnoutRuns, NoLiveAreaGivesZerosNotNaN) {
  BalanceRun run({.nsub = 2, .nday = 2});
  Model& m = run.m();
  m.d.AREA(1) = 0.0;  // neither has an area
  m.d.IYEAR = 2000;
  m.d.ENDRUN = true;
  ANNOUT(m, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1, 2);
  EXPECT_EQ(run.lines(), (Lines{annual_line({2000, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                             0.0f, 0.0f, 0.0f, 0.0f})}));
  EXPECT_EQ(m.t.CUMET(1), 0.0f);
  EXPECT_FALSE(std::isnan(m.t.CUMRAIN(2)));
}

}  // namespace
}  // namespace brimot::test
