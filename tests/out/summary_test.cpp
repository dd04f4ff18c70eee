// The run summary: which lines each mix of output sites gives, where they go and what they show.
#include <gtest/gtest.h>

#include <string>

#include "model/out/balances.h"
#include "model/out/runsummary.h"
#include "out/balance_fixture.h"

namespace brimot::test {
namespace {

const std::string kHeading =
    "Subc   n     Obs.   Pred.  Error  %Error  Evap.   Rain    del-A   del-D   del-B   del-F";
// Built from kHeading, so it must stay defined below it: constants in one source file are
// initialised in the order they stand. The added part is 22 characters wide, which takes the
// heading from 87 to 109.
const std::string kHeadingOther = kHeading + "    n   S_Obs. S_Pred.";

// Two subcatchments of area 2, both live, over four days. Water site data (when the counts
// have water sites): predictions 1, 2, 3, 4 against 0.5, missing, 0, 2 at the first site.
// The whole-run evaporation and rainfall depths are 300 and 800 mm in 1 and 100 and 400 mm in
// 2; the catchment means of A, D, B, F end 1, 2, 3, 4 above their start.
class SummaryRun : public BalanceRun {
 public:
  // with_days must be static, because it runs before the base class is constructed. It overrides
  // whatever subcatchment and day counts a test passes, since the values below are written for
  // exactly two subcatchments and four days.
  explicit SummaryRun(Counts c) : BalanceRun(with_days(c)) {
    Model& mm = m();
    DECLAR& d = mm.d;
    STOR& s = mm.s;
    TRANS& t = mm.t;
    for (int32_t k = 1; k <= 2; ++k) {
      d.AREA(k) = 2.0;
      d.LIVESUB(k) = 1;
    }
    // The sum of the two areas. With equal areas the catchment depths are plain means: evaporation
    // (300 + 100) / 2 = 200 mm and rainfall (800 + 400) / 2 = 600 mm.
    d.TOTAREA(0) = 4.0f;
    t.CUMET(1) = 300.0f;
    t.CUMRAIN(1) = 800.0f;
    t.CUMET(2) = 100.0f;
    t.CUMRAIN(2) = 400.0f;
    const double A[] = {50, 11}, D[] = {60, 12}, B[] = {70, 13}, F[] = {80, 14};
    for (int32_t k = 1; k <= 2; ++k) {
      const auto x = static_cast<std::size_t>(k - 1);
      s.A(k) = A[x];
      s.D(k) = D[x];
      s.B(k) = B[x];
      s.F(k) = F[x];
    }
    s.AMEAN0 = 9.0f;
    s.DMEAN0 = 18.0f;
    s.BMEAN0 = 27.0f;
    s.FMEAN0 = 36.0f;
    // -99.99 marks the missing day, while 0 is a real observation. So three days count: observed
    // 0.5 + 0 + 2 = 2.5, predicted 1 + 3 + 4 = 8, error 5.5, or 220 %.
    const float qm[] = {0.5f, -99.99f, 0.0f, 2.0f};
    for (int32_t i = 1; i <= d.NOF; ++i) {
      d.OFSUB(i) = i;
      // Start values for every water site; the block after the loop replaces those of site 1, so
      // it has to come second. Site 2 keeps 0.5, which makes its change in A 11 - 0.5 = 10.5.
      s.A0(i) = s.D0(i) = s.B0(i) = s.F0(i) = 0.5f;
      for (int32_t j = 1; j <= 4; ++j) t.QP(i, j) = static_cast<float>(j);
    }
    if (d.NOF > 0) {
      s.A0(1) = 45.0f;
      s.D0(1) = 55.0f;
      s.B0(1) = 65.0f;
      s.F0(1) = 75.0f;
    }
    // Only site 1 gets observations. A site without any shows n = 0 and the prediction summed over
    // all four days, 1 + 2 + 3 + 4 = 10.
    if (d.NOF > 0 && d.NQM > 0) {
      d.IFSUB(1) = 1;
      for (int32_t j = 1; j <= 4; ++j) t.QM(1, j) = qm[j - 1];
    }
    // Salt site i predicts 0.25 i a day; salt site 1 is observed at 0.5 every day.
    for (int32_t i = 1; i <= d.NOS; ++i) {
      for (int32_t j = 1; j <= 4; ++j) t.SQP(i, j) = 0.25f * static_cast<float>(i);
    }
    if (d.NOS > 0 && d.NSQM > 0) {
      d.ISSUB(1) = 1;
      for (int32_t j = 1; j <= 4; ++j) t.SQM(1, j) = 0.5f;
    }
    for (int32_t i = 1; i <= d.NOD; ++i) {
      for (int32_t j = 1; j <= 4; ++j) t.DQP(i, j) = 1.5f;
    }
    for (int32_t i = 1; i <= d.NONO; ++i) {
      for (int32_t j = 1; j <= 4; ++j) t.NO3QP(i, j) = 0.25f;
    }
  }

  // The last four arguments are the end-of-run catchment means of A, D, B and F. Less the start
  // means 9, 18, 27 and 36 they give the changes 1, 2, 3 and 4 in the catchment line.
  void summarize() { SUMMARIZE(m(), 4.0f, 10.0f, 20.0f, 30.0f, 40.0f); }

 private:
  static Counts with_days(Counts c) {
    c.nsub = 2;
    c.nday = 4;
    return c;
  }
};

// The catchment TOTAL line of the water block and the water site 1 lines.
const std::string kCatchmentWater =
    total_line({3, 2.5f, 8.0f, 5.5f, 220.0f, 200.0f, 600.0f, 1.0f, 2.0f, 3.0f, 4.0f});
// Each store of subcatchment 1 ends 5 above its start, for example A at 50 - 45, so the four
// changes are equal here and a swap of columns shows only in the other lines.
const std::string kSite1Total =
    total_line({3, 2.5f, 8.0f, 5.5f, 220.0f, 300.0f, 800.0f, 5.0f, 5.0f, 5.0f, 5.0f});
const std::string kSite1Line =
    site_line({1, 3, 2.5f, 8.0f, 5.5f, 220.0f, 300.0f, 800.0f, 5.0f, 5.0f, 5.0f, 5.0f});

// A site of another kind at subcatchment 2: no water, its end-of-run stores, its totals.
std::string other_site_2(int32_t sn, float sobs, float spred) {
  // The stores stand as they end, 11 to 14, with no start value taken off, unlike the line of a
  // water site.
  return site_line(
      {2, 0, 0.0f, 0.0f, 0.0f, 0.0f, 100.0f, 400.0f, 11.0f, 12.0f, 13.0f, 14.0f, sn, sobs, spred});
}

TEST(RunSummary, NoSitesWriteNothing) {
  SummaryRun run({});
  run.summarize();
  EXPECT_EQ(run.output(), "");
}

TEST(RunSummary, WaterBesideSaltElsewhereGivesTheTable) {
  SummaryRun run({.nof = 1, .nqm = 1, .nos = 1, .nsqm = 1});
  // Salt site 1 lies away from the water site, so it gets a line of its own: four observed days of
  // 0.5 make 2, four predictions of 0.25 make 1. The catchment line then carries no salt.
  run.m().d.OSSUB(1) = 2;
  run.summarize();
  EXPECT_EQ(run.lines(), (Lines{kCatchmentWater, "", "", "SUBCATCHMENT SUMMARIES:", kHeadingOther,
                                "Water  (mm):", kSite1Line, other_site_2(4, 2.0f, 1.0f)}));
  EXPECT_EQ(kHeadingOther.size(), 109u);
  EXPECT_EQ(run.annual(1), (Lines{kSite1Total}));
}

TEST(RunSummary, WaterAndSedimentAtOneSiteGiveNoTable) {
  SummaryRun run({.nof = 1, .nqm = 1, .nod = 1});
  run.m().d.ODSUB(1) = 1;
  // Links the water site to the sediment site, so both count as one and the load, 4 x 1.5 = 6,
  // joins the water figures in the catchment line and in the site's annual file.
  run.m().d.FXDSUB(1) = 1;
  run.summarize();
  const std::string catchment = total_line(
      {3, 2.5f, 8.0f, 5.5f, 220.0f, 200.0f, 600.0f, 1.0f, 2.0f, 3.0f, 4.0f, 0, 0.0f, 6.0f});
  EXPECT_EQ(run.lines(), (Lines{catchment, "Sediment load  (g/m^2):"}));
  EXPECT_EQ(run.annual(1), (Lines{total_line({3, 2.5f, 8.0f, 5.5f, 220.0f, 300.0f, 800.0f, 5.0f,
                                              5.0f, 5.0f, 5.0f, 0, 0.0f, 6.0f})}));
}

TEST(RunSummary, SaltSitesWithoutWaterStandUnderTheTitleAlone) {
  SummaryRun run({.nos = 2, .nsqm = 1});
  // The sites are placed in reverse order of subcatchment, which shows that the lines follow the
  // site number. The catchment line takes the salt figures of the first site only.
  run.m().d.OSSUB(1) = 2;
  run.m().d.OSSUB(2) = 1;
  run.summarize();
  const std::string catchment = total_line(
      {0, 0.0f, 0.0f, 0.0f, 0.0f, 200.0f, 600.0f, 1.0f, 2.0f, 3.0f, 4.0f, 4, 2.0f, 1.0f});
  const std::string second = site_line(
      {1, 0, 0.0f, 0.0f, 0.0f, 0.0f, 300.0f, 800.0f, 50.0f, 60.0f, 70.0f, 80.0f, 0, 0.0f, 2.0f});
  EXPECT_EQ(run.lines(), (Lines{catchment, "", "",
                                "SUBCATCHMENT SUMMARIES:", other_site_2(4, 2.0f, 1.0f), second}));
}

TEST(RunSummary, ASedimentSiteAloneGivesTheLineAndItsTitle) {
  SummaryRun run({.nod = 1});
  run.m().d.ODSUB(1) = 2;
  run.summarize();
  const std::string catchment = total_line(
      {0, 0.0f, 0.0f, 0.0f, 0.0f, 200.0f, 600.0f, 1.0f, 2.0f, 3.0f, 4.0f, 0, 0.0f, 6.0f});
  EXPECT_EQ(run.lines(), (Lines{catchment, "Sediment load  (g/m^2):"}));
}

TEST(RunSummary, AWaterSiteCarriesSaltBeforeNitrate) {
  // Two water sites (so the table is wanted); water site 2 is also a salt and a nitrate site.
  SummaryRun run({.nof = 2, .nqm = 1, .nos = 1, .nono = 1});
  // OSSUB and FXSSUB describe the same pairing from its two ends, so both are set by hand, and
  // likewise for nitrate. The nitrate sum of 4 x 0.25 = 1 is printed as 1000 under its mg/m^2
  // title.
  Model& m = run.m();
  m.d.OSSUB(1) = 2;
  m.d.FXSSUB(2) = 1;
  m.d.ONOSUB(1) = 2;
  m.d.FXNOSUB(2) = 1;
  run.summarize();
  const std::string water2 = site_line(
      {2, 0, 0.0f, 10.0f, 0.0f, 0.0f, 100.0f, 400.0f, 10.5f, 11.5f, 12.5f, 13.5f, 0, 0.0f, 1.0f});
  EXPECT_EQ(run.lines(),
            (Lines{kCatchmentWater, "", "", "SUBCATCHMENT SUMMARIES:", kHeadingOther,
                   "Water  (mm):", kSite1Line, water2, other_site_2(0, 0.0f, 1.0f),
                   "Nitrate-nitrogen load  (mg/m^2):", other_site_2(0, 0.0f, 1000.0f)}));
  EXPECT_EQ(run.annual(2), (Lines{total_line({0, 0.0f, 10.0f, 0.0f, 0.0f, 100.0f, 400.0f, 10.5f,
                                              11.5f, 12.5f, 13.5f, 0, 0.0f, 1.0f})}));
}

TEST(RunSummary, TheKindsFollowInTheirBlockOrder) {
  SummaryRun run({.nof = 1, .nod = 1, .nops = 1, .nopt = 1, .nono = 1, .nonh = 1, .nont = 1});
  DECLAR& d = run.m().d;
  for (Array<int32_t>* sites : {&d.ODSUB, &d.OPSSUB, &d.OPTSUB, &d.ONOSUB, &d.ONHSUB, &d.ONTSUB}) {
    sites->fill(2);
  }
  run.summarize();
  Lines titles;
  for (const std::string& l : run.lines()) {
    // The column heading ends in "S_Pred." and the site lines in figures, so the colon picks out
    // the titles alone.
    if (l.ends_with(":")) titles.push_back(l);
  }
  EXPECT_EQ(titles, (Lines{"SUBCATCHMENT SUMMARIES:", "Water  (mm):", "Sediment load  (g/m^2):",
                           "Total phosphorus load  (mg/m^2):", "Soluble phosphorus load  (mg/m^2):",
                           "Total nitrogen load  (mg/m^2):", "Nitrate-nitrogen load  (mg/m^2):",
                           "Ammonium-nitrogen load  (mg/m^2):"}));
  // Four lines down to the summaries title, three for the heading, the water title and its site,
  // then a title and a site line for each of the six other kinds: 19 in all.
  EXPECT_EQ(run.lines().size(), 4u + 3u + 6u * 2u);
}

TEST(RunSummary, WaterSitesAloneHaveANarrowHeading) {
  SummaryRun run({.nof = 2, .nqm = 1});
  run.summarize();
  const Lines lines = run.lines();
  // Stops the test before lines[4] is read from a shorter output. The eight are the catchment
  // line, two blanks, two titles, the heading and two sites.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[4], kHeading);
  EXPECT_EQ(kHeading.size(), 87u);
}

TEST(RunSummary, AnOptimisationRunWritesTheCatchmentLineOnly) {
  SummaryRun run({.nof = 1, .nqm = 1, .nos = 1, .nsqm = 1, .fit = true});
  run.m().d.OSSUB(1) = 1;  // at the water site, but the forward maps stay 0 in such a run
  run.summarize();
  EXPECT_EQ(run.lines(), (Lines{kCatchmentWater}));
}

TEST(RunSummary, AnOptimisationRunOnAReportFileGivesOneSummaryLine) {
  SummaryRun run({.nof = 2, .nqm = 1, .nod = 1, .fit = true});
  Model& m = run.m();
  m.ch.open(9, run.path("report"), io::OpenStatus::Replace);
  // Sends the report to channel 9 instead of the console. The catchment line then has the form of
  // a site line with subcatchment number 0 in place of TOTAL, and no table follows although there
  // are three sites.
  m.d.LUOUT = 9;
  run.summarize();
  EXPECT_EQ(run.output(), "");
  EXPECT_EQ(
      run.file("report"),
      (Lines{site_line({0, 3, 2.5f, 8.0f, 5.5f, 220.0f, 200.0f, 600.0f, 1.0f, 2.0f, 3.0f, 4.0f})}));
}

TEST(RunSummary, WhenTheTableIsWanted) {
  struct Case {
    Counts c;
    bool same_subcatchment;
    bool wanted;
  };
  // A table needs more than one separate site. One water and one sediment site at the same place
  // count once, but with two sediment sites the table is wanted even when the map is filled.
  const Case cases[] = {
      {{.nof = 1}, false, false},           {{.nof = 2}, false, true},
      {{.nos = 1}, false, false},           {{.nos = 1, .nono = 1}, false, true},
      {{.nof = 1, .nod = 1}, true, false},  {{.nof = 1, .nod = 1}, false, true},
      {{.nof = 1, .nont = 1}, true, false}, {{.nof = 1, .nod = 2}, true, true},
  };
  for (const Case& c : cases) {
    // A fresh run for each case, so that maps filled for one case do not reach the next.
    SummaryRun run(c.c);
    if (c.same_subcatchment) {
      run.m().d.FXDSUB.fill(1);
      run.m().d.FXNTSUB.fill(1);
    }
    EXPECT_EQ(summary_wanted(run.m()), c.wanted)
        << c.c.nof << " " << c.c.nos << " " << c.c.nod << " " << c.c.nono << " " << c.c.nont;
  }
}

}  // namespace
}  // namespace brimot::test
