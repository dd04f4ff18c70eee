// The end of a run: its sequence and, on runs of four shapes driven day by day as the daily
// loop drives the balances, the annual lines, the TOTAL lines and their identities.
#include "model/driver/end.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "driver/balance_line_parse.h"
#include "model/calendar.h"
#include "model/out/balances.h"
#include "out/balance_fixture.h"

namespace brimot::test {
namespace {

const std::string kHeading = "DAILY PREDICTION STATISTICS:";
const std::string kColumns =
    "Subc          n  Mean_Obs  Var_Obs     MAE     RMSE     Eff   Month    Annual";

struct Ymd {
  int32_t y, m, d;
};

int32_t day_number(Ymd x) {
  int32_t j = 0;
  DATE2JUL(x.d, x.m, x.y, j);
  return j;
}

// Two live subcatchments of area 2, 2 draining into 1; one water site at the outlet, observed
// every day. Each day every subcatchment gets whole millimetres of rain, evaporation and
// runoff, and its stores take the difference (with a transfer between A and B on even days),
// so that the water closes exactly: catchment rain - evaporation - outflow - store changes = 0.
class RunShape {
 public:
  RunShape(Ymd start, Ymd end)
      : jstart_(day_number(start)),
        jend_(day_number(end)),
        run_({.nsub = 2, .nof = 1, .nqm = 1, .nday = jend_ - jstart_ + 1}) {
    Model& m = run_.m();
    DECLAR& d = m.d;
    STOR& s = m.s;
    d.JSTART = jstart_;
    d.JEND = jend_;
    d.IYSTART = start.y;
    d.IYEND = end.y;
    d.NYEARS = end.y - start.y + 1;
    d.NMONTHS = (end.y - start.y) * 12 + end.m - start.m + 1;
    d.IMDAY = 100;
    for (int32_t k = 1; k <= 2; ++k) {
      d.AREA(k) = 2.0;
      d.LIVESUB(k) = 1;
      d.GRN0(k) = 1.5f;
      s.A(k) = 1500.0;
      s.D(k) = 100.0;
      s.B(k) = 900.0;
      s.F(k) = 1000.0;
    }
    d.NEXT(2) = 1;
    d.TOTAREA(0) = 4.0f;
    d.TOTAREA(1) = 4.0f;
    d.TOTAREA(2) = 2.0f;
    d.OFSUB(1) = 1;
    d.IFSUB(1) = 1;
    // The start values as the run preparation sets them.
    s.AMEAN0 = s.ALAST(0) = 1500.0f;
    s.DMEAN0 = s.DLAST(0) = 100.0f;
    s.BMEAN0 = s.BLAST(0) = 900.0f;
    s.FMEAN0 = s.FLAST(0) = 1000.0f;
    s.A0(1) = s.ALAST(1) = 1500.0f;
    s.D0(1) = s.DLAST(1) = 100.0f;
    s.B0(1) = s.BLAST(1) = 900.0f;
    s.F0(1) = s.FLAST(1) = 1000.0f;
  }

  // The days of the run as the daily loop takes them, then the end of the run.
  int run() {
    Model& m = run_.m();
    DECLAR& d = m.d;
    STOR& s = m.s;
    TRANS& t = m.t;
    for (d.JDAY = d.JSTART; d.JDAY <= d.JEND; ++d.JDAY) {
      ++d.IDAY;
      JUL2DATE(d.JDAY, d.IMDAY, d.IMONTH, d.IYEAR);
      if (d.IMONTH * d.IMDAY == 1 && d.IYEAR != d.IYSTART) {
        d.NDY = d.IDAY - d.IFIRST;
        ANNOUT(m, d.TOTAREA(0), t.ASUM(0), t.DSUM(0), t.BSUM(0), t.FSUM(0), d.IFIRST, d.NDY);
        d.IFIRST = d.IDAY;
      }
      double outflow = 0.0;
      for (int32_t k = 1; k <= 2; ++k) {
        const int32_t j = d.JDAY;
        const double rain = (j * 7 + k * 3) % 11;
        const double evap = (j * 5 + k) % 6;
        const double runoff = (j * 3 + k) % 6;
        t.PREC(k) = static_cast<float>(rain);
        t.ET(k) = static_cast<float>(evap);
        s.A(k) += rain - evap - runoff;
        if (j % 2 == 0) {
          s.A(k) -= 1.0;
          s.B(k) += 1.0;
        }
        if (j % 3 == 0) {
          s.F(k) -= 2.0;
          s.D(k) += 2.0;
        }
        outflow += runoff * d.AREA(k);
      }
      t.QP(1, d.IDAY) = static_cast<float>(outflow / d.TOTAREA(1));
      t.QM(1, d.IDAY) = t.QP(1, d.IDAY);
      // The catchment sums of the day's close.
      auto mean = [&](const Array<double>& x) {
        return static_cast<float>((x(1) * d.AREA(1) + x(2) * d.AREA(2)) / d.TOTAREA(0));
      };
      t.ASUM(0) = mean(s.A);
      t.DSUM(0) = mean(s.D);
      t.BSUM(0) = mean(s.B);
      t.FSUM(0) = mean(s.F);
      for (int32_t k = 1; k <= 2; ++k) {
        t.ANNET(k) = static_cast<float>(t.ANNET(k) + static_cast<double>(t.ET(k)) * d.AREA(k));
        t.ANNPREC(k) =
            static_cast<float>(t.ANNPREC(k) + static_cast<double>(t.PREC(k)) * d.AREA(k));
      }
    }
    d.IDAY = d.NDAY;
    return end_run(m);
  }

  BalanceRun& fixture() { return run_; }
  std::vector<Printed> console_lines() const { return balance_lines(run_.lines()); }
  std::vector<Printed> annual_lines() { return balance_lines(run_.annual(1)); }

 private:
  int32_t jstart_, jend_;
  BalanceRun run_;
};

struct Shape {
  const char* what;
  Ymd start, end;
  std::vector<std::pair<int32_t, int32_t>> years;  // year and its days in the run
};

// Days per year from Python's datetime for the same periods.
const Shape kShapes[] = {
    {"starts on 1 January", {2000, 1, 1}, {2001, 6, 30}, {{2000, 366}, {2001, 181}}},
    {"inside one year", {2001, 3, 15}, {2001, 10, 20}, {{2001, 220}}},
    {"ends on 31 December", {1999, 7, 1}, {2000, 12, 31}, {{1999, 184}, {2000, 366}}},
    {"ends on 1 January", {1999, 12, 30}, {2001, 1, 1}, {{1999, 2}, {2000, 366}, {2001, 1}}},
};

TEST(EndRun, RunShapesGiveOneLinePerYearAndDaysThatAddUp) {
  for (const Shape& sh : kShapes) {
    SCOPED_TRACE(sh.what);
    RunShape run(sh.start, sh.end);
    EXPECT_EQ(run.run(), 0);
    for (const auto& lines : {run.console_lines(), run.annual_lines()}) {
      ASSERT_EQ(lines.size(), sh.years.size() + 1);
      int32_t days = 0;
      for (std::size_t y = 0; y < sh.years.size(); ++y) {
        EXPECT_EQ(lines[y].year, sh.years[y].first);
        EXPECT_EQ(lines[y].n, sh.years[y].second);
        days += lines[y].n;
      }
      EXPECT_EQ(lines.back().year, 0);  // TOTAL
      EXPECT_EQ(lines.back().n, days);
      EXPECT_EQ(days, run.fixture().m().d.NDAY);
    }
  }
}

TEST(EndRun, YearlyStoreChangesAddUpToTheTotalAndTheWaterCloses) {
  for (const Shape& sh : kShapes) {
    SCOPED_TRACE(sh.what);
    RunShape run(sh.start, sh.end);
    run.run();
    // Catchment lines on the console, the site's lines in its annual file.
    for (const auto& lines : {run.console_lines(), run.annual_lines()}) {
      Printed sum;
      for (std::size_t y = 0; y + 1 < lines.size(); ++y) {
        sum.dA += lines[y].dA;
        sum.dD += lines[y].dD;
        sum.dB += lines[y].dB;
        sum.dF += lines[y].dF;
        sum.rain += lines[y].rain;
        sum.evap += lines[y].evap;
        sum.pred += lines[y].pred;
        sum.obs += lines[y].obs;
      }
      const Printed& total = lines.back();
      EXPECT_NEAR(sum.dA, total.dA, 1e-6);
      EXPECT_NEAR(sum.dD, total.dD, 1e-6);
      EXPECT_NEAR(sum.dB, total.dB, 1e-6);
      EXPECT_NEAR(sum.dF, total.dF, 1e-6);
      EXPECT_NEAR(sum.rain, total.rain, 1e-6);
      EXPECT_NEAR(sum.evap, total.evap, 1e-6);
      EXPECT_NEAR(sum.pred, total.pred, 1e-6);
      EXPECT_NEAR(sum.obs, total.obs, 1e-6);
    }
    // The catchment lines close every year and over the run.
    for (const Printed& p : run.console_lines()) {
      SCOPED_TRACE(p.year);
      EXPECT_NEAR(p.rain - p.evap - p.pred - p.dA - p.dD - p.dB - p.dF, 0.0, 1e-6);
      EXPECT_NE(p.rain, 0.0);
    }
  }
}

TEST(EndRun, ASimulationRunEndsWithWarningsTimeBellAndClosingLine) {
  RunShape run({2001, 3, 15}, {2001, 3, 20});
  ASSERT_EQ(run.run(), 0);
  const Lines lines = run.fixture().lines();
  const auto heading = std::find(lines.begin(), lines.end(), "DAILY PREDICTION STATISTICS:");
  ASSERT_NE(heading, lines.end());
  Lines tail(heading, lines.end());
  ASSERT_EQ(tail.size(), 19u);
  // The outlet's statistics: predicted equals observed on each of the six days.
  EXPECT_TRUE(std::regex_match(tail[3], std::regex("  1  water     6 .*"))) << tail[3];
  EXPECT_TRUE(std::regex_match(tail[10], std::regex("    user time:[ 0-9]{6}\\.[0-9] s")));
  EXPECT_TRUE(std::regex_match(tail[11], std::regex("    system time:[ 0-9]{4}\\.[0-9] s")));
  tail[3] = "site";
  tail[10] = "user";
  tail[11] = "system";
  EXPECT_EQ(tail, (Lines{"DAILY PREDICTION STATISTICS:", "", kColumns, "site", "", "",
                         "  THERE WERE NO DAYS WITHOUT ANY RAINFALL OBSERVATIONS", "", "",
                         "  Elapsed time...", "user", "system", "", "", " \a", "", "",
                         "Programme terminated normally after successful execution.", ""}));
  // The log ends with the rainfall totals, and the annual file is complete and closed.
  EXPECT_EQ(run.fixture().log(),
            (Lines{"", "  THERE WERE NO DAYS WITHOUT ANY RAINFALL OBSERVATIONS"}));
  EXPECT_FALSE(run.fixture().m().ch.is_open(run.fixture().annual_channel(1)));
  EXPECT_FALSE(run.fixture().m().ch.is_open(run.fixture().log_channel()));
  EXPECT_TRUE(run.fixture().m().d.ENDRUN);
  EXPECT_EQ(run.fixture().m().d.NDY, 6);
}

// ---------------------------------------------------------------------------------------------
// The statistics heading, the separators and the closing lines per kind of run.

class EndSequence : public BalanceRun {
 public:
  explicit EndSequence(Counts c) : BalanceRun(with_sub(c)) {
    Model& mm = m();
    mm.d.AREA(1) = 1.0;
    mm.d.LIVESUB(1) = 1;
    mm.d.TOTAREA(0) = 1.0f;
    mm.d.IYEAR = 2003;
    mm.d.IDAY = mm.d.NDAY;
    DECLAR& d = mm.d;
    d.IYSTART = d.IYEND = 2003;
    d.JSTART = day_number({2003, 1, 1});
    d.JEND = d.JSTART + d.NDAY - 1;
    d.NMONTHS = d.NYEARS = 1;
    for (Array<int32_t>* sites :
         {&d.OFSUB, &d.OSSUB, &d.ODSUB, &d.OPSSUB, &d.OPTSUB, &d.ONOSUB, &d.ONHSUB, &d.ONTSUB}) {
      sites->fill(1);
    }
  }
  // The headings and separators among the console lines between the run summary and the
  // rainfall warnings (the site lines left out).
  Lines statistics_lines() const {
    static const std::regex site_line(" *[0-9]+ .*");
    const Lines all = lines();
    Lines out;
    bool in = false;
    for (const std::string& l : all) {
      if (l.find("THERE WERE") != std::string::npos || l == "  Elapsed time...") break;
      if (l.rfind("DAILY PREDICTION", 0) == 0 || l == "===") in = true;
      if (in && !l.empty() && !std::regex_match(l, site_line)) out.push_back(l);
    }
    return out;
  }

 private:
  static Counts with_sub(Counts c) {
    c.nsub = 1;
    c.nday = 3;
    return c;
  }
};

TEST(EndSequence, HeadingAndSeparatorsFollowTheObservedFiles) {
  struct Case {
    const char* what;
    Counts c;
    bool recstat;
    Lines expected;
  };
  const std::string rec_heading =
      "DAILY PREDICTION STATISTICS/CONCENTRATION                    RECESSION FACTOR "
      "STATISTICS/SPECIES CONC";
  const std::string rec_columns =
      "Subc          n  Mean_Obs  Var_Obs     MAE     RMSE     Eff   Month    Annual   Eff_Mn  "
      "Eff_Md  Eff_vr  Eff_Kr. Eff_bl  Eff_np";
  const Case cases[] = {
      {"nothing observed", {.nof = 1, .nos = 1}, false, {}},
      {"water observed", {.nof = 1, .nqm = 1, .nos = 1}, false, {kHeading, kColumns}},
      {"water and salt observed",
       {.nof = 1, .nqm = 1, .nos = 1, .nsqm = 1, .nod = 1},
       false,
       {kHeading, kColumns, "==="}},
      {"only sediment observed, no water sites",
       {.nos = 1, .nod = 2, .ndqm = 1},
       false,
       {kHeading, kColumns, "==="}},
      {"observed files of a kind without sites give no separator",
       {.nof = 1, .nsqm = 1},
       false,
       {kHeading, kColumns}},
      {"recession statistics", {.nof = 1, .nqm = 1}, true, {rec_heading, rec_columns}},
      {"every kind observed",
       {.nof = 1,
        .nqm = 1,
        .nos = 1,
        .nsqm = 1,
        .nod = 1,
        .ndqm = 1,
        .nops = 1,
        .npsqm = 1,
        .nopt = 1,
        .nptqm = 1,
        .nono = 1,
        .nno3qm = 1,
        .nonh = 1,
        .nnh4qm = 1,
        .nont = 1,
        .nntqm = 1},
       false,
       {kHeading, kColumns, "===", "===", "===", "===", "===", "===", "==="}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EndSequence run(c.c);
    run.m().d.RECSTAT = c.recstat;
    EXPECT_EQ(end_run(run.m()), 0);
    EXPECT_EQ(run.statistics_lines(), c.expected);
  }
}

TEST(EndSequence, ChannelsClosedAndLeftOpen) {
  EndSequence run({.nof = 1, .nos = 1});
  Model& m = run.m();
  const int32_t lake = m.d.ULAKE + 1;
  for (int32_t unit : {12, 19, 22, lake}) {
    m.ch.open(unit, run.path("channel" + std::to_string(unit)), io::OpenStatus::Replace);
  }
  end_run(m);
  EXPECT_TRUE(m.ch.is_open(12));  // the riparian-greenness archive stays open
  EXPECT_FALSE(m.ch.is_open(19));
  EXPECT_FALSE(m.ch.is_open(22));
  EXPECT_FALSE(m.ch.is_open(run.annual_channel(1)));
  EXPECT_TRUE(m.ch.is_open(lake));  // lake files stay open to the program's end
}

TEST(EndSequence, AnOptimisationRunEndsWithTheTimeOnly) {
  EndSequence run({.nof = 1, .nqm = 1, .nos = 1, .nsqm = 1, .fit = true});
  Model& m = run.m();
  m.d.NDRYDAYS = 4;
  EXPECT_EQ(end_run(m), 0);
  const Lines lines = run.lines();
  // The catchment line, then the time: no statistics heading, separator, warnings or bell.
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0].substr(0, 4), "2003");
  EXPECT_EQ(lines[1].substr(0, 5), "TOTAL");
  EXPECT_EQ(lines[4], "  Elapsed time...");
  EXPECT_EQ(run.output().find('\a'), std::string::npos);
  EXPECT_EQ(run.output().find("Programme"), std::string::npos);
}

TEST(EndSequence, AReportFileTakesTheTime) {
  EndSequence run({.nof = 1, .nqm = 1, .fit = true});
  Model& m = run.m();
  m.ch.open(9, run.path("report"), io::OpenStatus::Replace);
  m.d.LUOUT = 9;
  end_run(m);
  EXPECT_EQ(run.output(), "");
  const Lines report = run.file("report");
  ASSERT_EQ(report.size(), 8u);
  EXPECT_EQ(report[0].substr(0, 4), "2003");  // the year's catchment line, no TOTAL line
  EXPECT_EQ(report[3], "  Elapsed time...");
}

}  // namespace
}  // namespace brimot::test
