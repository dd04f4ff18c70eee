// Monthly and calendar-year totals, worked out by hand from the calendar, and MONTHOUT.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "model/stats/stats.h"
#include "stats/stats_fixture.h"

namespace brimot {
namespace {

using stats_test::list;
using stats_test::StatsRun;
using stats_test::table;

struct Totals {
  std::vector<float> obs, pred, jd;
};

// Totals of site 1 with `obs` and `pred` every day (observed unless `observed` is false).
Totals months_of(StatsRun& run, float obs, float pred, bool observed = true, int32_t nobsl = 1,
                 float prefill = 7.0f) {
  const int32_t n = run.nday();
  const Array2<float> QP = table(n, {std::vector<float>(static_cast<std::size_t>(n), pred)});
  const Array2<float> QM = table(n, {std::vector<float>(static_cast<std::size_t>(n), obs)});
  Array<float> O, P, J;
  for (Array<float>* a : {&O, &P, &J}) a->alloc(run.m().d.NMONTHS, prefill);
  CUMULATEMONTH(run.m(), QP, QM, nobsl, O, P, J, list({observed ? 1 : 0}), 1);
  return {{O.begin(), O.end()}, {P.begin(), P.end()}, {J.begin(), J.end()}};
}

Totals years_of(StatsRun& run, float obs, float pred) {
  const int32_t n = run.nday();
  const Array2<float> QP = table(n, {std::vector<float>(static_cast<std::size_t>(n), pred)});
  const Array2<float> QM = table(n, {std::vector<float>(static_cast<std::size_t>(n), obs)});
  Array<float> O, P, J;
  for (Array<float>* a : {&O, &P, &J}) a->alloc(run.m().d.NYEARS, 0.0f);
  CUMULATEYEAR(run.m(), QP, QM, 1, O, P, J, list({1}), 1);
  return {{O.begin(), O.end()}, {P.begin(), P.end()}, {J.begin(), J.end()}};
}

using V = std::vector<float>;

TEST(Periods, MonthsFollowTheCalendarAndClipToTheRun) {
  struct Case {
    int32_t y0, m0, d0, y1, m1, d1;
    V days;  // run days in each month
  } cases[] = {
      {1990, 3, 15, 1990, 5, 10, {17, 30, 10}},
      {1996, 2, 29, 1996, 4, 1, {1, 31, 1}},
      {1996, 2, 1, 1996, 3, 31, {29, 31}},
      {1993, 4, 3, 1993, 4, 28, {26}},      // inside one month
      {1999, 12, 31, 2000, 1, 1, {1, 1}},   // two days, two months, two years
      {2100, 2, 1, 2100, 3, 31, {28, 31}},  // 2100 is a common year
      {1991, 11, 20, 1992, 3, 5, {11, 31, 31, 29, 5}},
  };
  for (const Case& c : cases) {
    StatsRun run(c.y0, c.m0, c.d0, c.y1, c.m1, c.d1);
    const Totals t = months_of(run, 1.0f, 2.0f);
    V pred;
    for (float d : c.days) pred.push_back(2.0f * d);
    EXPECT_EQ(t.obs, c.days) << c.y0 << "-" << c.m0 << "-" << c.d0;
    EXPECT_EQ(t.pred, pred) << c.y0 << "-" << c.m0 << "-" << c.d0;
  }
}

TEST(Periods, MonthPositionsUseCommonYearLengths) {
  StatsRun a(1990, 3, 15, 1990, 5, 10);
  const float js = static_cast<float>(a.m().d.JSTART);
  EXPECT_EQ(months_of(a, 1, 1).jd, (V{js, js + 31, static_cast<float>(a.m().d.JEND)}));
  StatsRun b(1996, 2, 1, 1996, 4, 30);
  const Totals t = months_of(b, 1, 1);
  EXPECT_EQ(t.jd[1] - t.jd[0], 28.0f);  // February 1996 has 29 days, the position counts 28
  StatsRun c(1990, 1, 10, 1990, 2, 3);
  EXPECT_EQ(months_of(c, 1, 1).jd,
            (V{static_cast<float>(c.m().d.JSTART), static_cast<float>(c.m().d.JEND)}));
}

TEST(Periods, YearsAndTheirPositions) {
  StatsRun run(1990, 7, 1, 1992, 12, 31);
  const Totals t = years_of(run, 1.0f, 0.5f);
  EXPECT_EQ(t.obs, (V{184, 365, 366}));
  EXPECT_EQ(t.pred, (V{92, 182.5f, 183}));
  EXPECT_EQ(t.jd, (V{184, 549, 915}));
  StatsRun one(1993, 2, 10, 1993, 11, 20);  // inside one year: one element, the run's days
  EXPECT_EQ(years_of(one, 1.0f, 1.0f).obs, (V{284}));
  EXPECT_EQ(years_of(one, 1.0f, 1.0f).jd, (V{284}));
  StatsRun leap(2099, 7, 1, 2101, 1, 1);
  EXPECT_EQ(years_of(leap, 1.0f, 1.0f).obs, (V{184, 365, 1}));
}

TEST(Periods, WarmUpAndAbsentDaysLeaveTheObservedTotals) {
  StatsRun run(1990, 1, 1, 1990, 3, 31);
  run.m().d.NWARM = 40;
  Totals t = months_of(run, 1.0f, 3.0f);
  EXPECT_EQ(t.obs, (V{0, 19, 31}));
  EXPECT_EQ(t.pred, (V{0, 57, 93}));
  // A site without observations totals every day, warm-up included, negative values unchanged,
  // and clears the observed totals and the positions whatever they held.
  t = months_of(run, 1.0f, -1.0f, false);
  EXPECT_EQ(t.obs, (V{0, 0, 0}));
  EXPECT_EQ(t.jd, (V{0, 0, 0}));
  EXPECT_EQ(t.pred, (V{-31, -28, -31}));
  // An observed site without counted day leaves the arrays as they were.
  t = months_of(run, 1.0f, 1.0f, true, 0, 7.0f);
  EXPECT_EQ(t.obs, (V{7, 7, 7}));
  EXPECT_EQ(t.jd, (V{7, 7, 7}));
  // Present values just above -1.0E-4 total 0.0, never below; -1.0E-4 itself is absent.
  run.m().d.NWARM = 0;
  t = months_of(run, -0.5E-4f, -2.0f);
  EXPECT_EQ(t.obs, (V{0, 0, 0}));
  EXPECT_EQ(t.pred, (V{0, 0, 0}));
  t = months_of(run, -1.0E-4f, 2.0f);
  EXPECT_EQ(t.pred, (V{0, 0, 0}));
}

TEST(MonthOut, TotalsAndEfficiencyPerColumn) {
  StatsRun run(1990, 1, 1, 1990, 3, 31);
  Model& m = run.m();
  const int32_t n = run.nday();
  // Site 1 observed in column 2, site 2 not observed.
  const Array2<float> QP =
      table(n, {V(static_cast<std::size_t>(n), 2.0f), V(static_cast<std::size_t>(n), 0.5f)});
  const Array2<float> QM =
      table(n, {V(static_cast<std::size_t>(n), 9.0f), V(static_cast<std::size_t>(n), 1.0f)});
  Array2<float> CUMMOQP, CUMMOQM;
  CUMMOQP.alloc(2, 3, -5.0f);
  CUMMOQM.alloc(2, 3, -5.0f);
  Array<float> EFFM;
  EFFM.alloc(2, 42.0f);
  MONTHOUT(m, QP, QM, list({3, 5}), list({2, 0}), CUMMOQP, CUMMOQM, EFFM);
  EXPECT_EQ((V{CUMMOQM(2, 1), CUMMOQM(2, 2), CUMMOQM(2, 3)}), (V{31, 28, 31}));
  EXPECT_EQ((V{CUMMOQP(1, 1), CUMMOQP(1, 2), CUMMOQP(1, 3)}), (V{62, 56, 62}));
  EXPECT_EQ((V{CUMMOQP(2, 1), CUMMOQP(2, 2), CUMMOQP(2, 3)}), (V{15.5f, 14, 15.5f}));
  EXPECT_EQ(CUMMOQM(1, 1), -5.0f);  // column 1 belongs to no site
  EXPECT_EQ(EFFM(2), 42.0f);        // a simulation run stores no efficiency

  // Optimisation run with exponent 1: totals 31, 28, 31 against 62, 56, 62 give a variance of
  // 2 and a mean squared error of 2706 / 3 = 902: efficiency 1 - 902 / 2 = -450.
  m.d.FITMODE = true;
  m.d.FITEXP = 1.0f;
  MONTHOUT(m, QP, QM, list({3, 5}), list({2, 0}), CUMMOQP, CUMMOQM, EFFM);
  EXPECT_NEAR(EFFM(2), -450.0f, 1e-3f);
  EXPECT_EQ(EFFM(1), 42.0f);

  // All observations 0 (or in the warm-up): variance exactly 0, the marker.
  const Array2<float> zero = table(n, {V(), V(static_cast<std::size_t>(n), 0.0f)});
  MONTHOUT(m, QP, zero, list({3}), list({2}), CUMMOQP, CUMMOQM, EFFM);
  EXPECT_EQ(EFFM(2), kMonthOutNoVariance);
  m.d.NWARM = 90;  // every day in the warm-up: no counted day, every total 0
  MONTHOUT(m, QP, QM, list({3}), list({2}), CUMMOQP, CUMMOQM, EFFM);
  EXPECT_EQ(EFFM(2), kMonthOutNoVariance);
  EXPECT_EQ(CUMMOQP(1, 2), 0.0f);
}

TEST(Recession, HandWorkedRatios) {
  test_support::StringConsole console;
  Model m(console.console);
  RecessionResult r;
  auto run = [&](const std::vector<double>& pred, const std::vector<double>& obs) {
    r = RecessionResult{};
    RECESSION(m, 10, 10 + static_cast<int32_t>(obs.size()) - 1, pred, obs, r);
  };
  // 10, 5, 4.5: ratios 0.5 and 0.9 in bins 12 and 22.
  run({10, 5, 4.5}, {10, 5, 4.5});
  EXPECT_EQ(r.NRECO, 2);
  EXPECT_EQ(r.NRECP, 2);
  EXPECT_FLOAT_EQ(r.MEANO, 0.7f);
  EXPECT_FLOAT_EQ(r.VARO, 0.04f);
  EXPECT_FLOAT_EQ(r.KURO, 1.0f);
  EXPECT_EQ(r.MEDO, 0.47999999f);
  EXPECT_EQ(r.MEDP, 0.47999999f);
  // 0.81 and 0.83, both in bin 20: the median is 0.04 x 19 + 0.02.
  run({1, 0.81, 0.81 * 0.83}, {1, 0.81, 0.81 * 0.83});
  EXPECT_FLOAT_EQ(r.MEDO, 0.78f);
  // Two days: at most one ratio; the predicted spread is not formed.
  run({2, 1}, {2, 1.5});
  EXPECT_EQ(r.NRECP, 1);
  EXPECT_EQ(r.MEANP, 0.5f);
  EXPECT_EQ(r.VARP, -1.0f);
  EXPECT_EQ(r.KURP, -1.0f);
  EXPECT_EQ(r.MEDP, -1.0f);
  EXPECT_EQ(r.VARO, 0.0f);   // one ratio: variance 0 ...
  EXPECT_EQ(r.KURO, -1.0f);  // ... so no kurtosis
  // A constant series: ratios of 1 are not counted; nothing can be formed.
  run({3, 3, 3, 3}, {3, 3, 3, 3});
  EXPECT_EQ(r.NRECO, 0);
  EXPECT_EQ(r.MEANO, -1.0f);
  EXPECT_EQ(r.MEDO, -1.0f);
  EXPECT_EQ(r.MEANP, -1.0f);
  // An observed 0, or a negative next value, starts no ratio, whatever the prediction does.
  run({8, 4, 2, 1, 0.5}, {0, 4, -1, 2, 1});
  EXPECT_EQ(r.NRECO, 1);
  EXPECT_EQ(r.NRECP, 1);
  EXPECT_EQ(r.MEANP, 0.5f);
  // Ratios below 0.04 fall in the first bin: more than half there, no median.
  run({1, 0.5, 0.25, 0.125}, {1, 0.01, 0.0002, 0.000199});
  EXPECT_EQ(r.NRECO, 3);
  EXPECT_EQ(r.MEDO, -1.0f);
  EXPECT_NE(r.MEDP, -1.0f);
}

}  // namespace
}  // namespace brimot
