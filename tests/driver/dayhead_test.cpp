// The head of each day: the date across month and year ends, the yearly reads on 1 January, the
// month's greenness, fertiliser, the yearly nutrient transfer and the potential evaporation.
#include "model/driver/dayhead.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "driver/day_fixture.h"
#include "model/state.h"

namespace brimot::testing {
namespace {

using std::chrono::year_month_day;

TEST(DayDate, EveryDayMatchesTheCalendar) {
  // Day numbers of the standard library's calendar checked against Python's datetime:
  // (date(y, m, d) - date(1900, 12, 31)).days.
  EXPECT_EQ(day_number(1999, 12, 25), 36153);
  EXPECT_EQ(day_number(2000, 2, 29), 36219);
  EXPECT_EQ(day_number(2001, 1, 1), 36526);
  EXPECT_EQ(day_number(2002, 3, 5), 36954);

  // From Christmas 1999 over 29 February 2000, a common year and two year ends.
  DayRig r(3, day_number(1999, 12, 25), day_number(2002, 3, 5));
  DECLAR& d = r.m.d;
  int32_t n = 0;
  for (d.JDAY = d.JSTART; d.JDAY <= d.JEND; ++d.JDAY) {
    advance_date(r.m);
    ++n;
    const year_month_day want = date_of(d.JDAY);
    ASSERT_EQ(d.IDAY, n);
    ASSERT_EQ(d.IMDAY, static_cast<int32_t>(static_cast<unsigned>(want.day()))) << d.JDAY;
    ASSERT_EQ(d.IMONTH, static_cast<int32_t>(static_cast<unsigned>(want.month()))) << d.JDAY;
    ASSERT_EQ(d.IYEAR, static_cast<int32_t>(want.year())) << d.JDAY;
  }
  EXPECT_EQ(n, 36954 - 36153 + 1);
}

struct YearClosing {
  int32_t iday, ndy, ifirst;
  float grn0;
};
std::vector<YearClosing> g_closings;
void record_closing(Model& m) {
  g_closings.push_back({m.d.IDAY, m.d.NDY, m.d.IFIRST, m.d.GRN0(1)});
}

// A run from 15 March 1990 to 10 March 1992 over three subcatchments (3 not live), two lakes on
// subcatchment 2, a water site on 2, phosphorus simulated with fertiliser applications.
class YearRun : public ::testing::Test {
 protected:
  YearRun() : r(3, day_number(1990, 3, 15), day_number(1992, 3, 10)) {
    DECLAR& d = r.m.d;
    d.NOF = 1;
    d.NOPS = 1;
    d.NLAK = 2;
    d.NFERP = 4;
    d.IYSTART = 1990;
    d.IYEND = 1992;
    d.IFIRST = 1;  // as the year-start values leave it
    r.alloc();
    d.LIVESUB(3) = 0;
    d.OFSUB(1) = 2;
    d.IDLAK(1) = 2;
    d.IDLAK(2) = 2;
    d.LAKAMAX(1) = 0.36f;  // 0.3 of AREA(2) = 1.2
    d.LAKAMAX(2) = 0.48f;  // 0.4
    for (int32_t mo = 1; mo <= 12; ++mo) d.SEAS(mo) = 0.5f + 0.05f * static_cast<float>(mo);
    for (int32_t i = 1; i <= 3; ++i) {
      d.GRN0(i) = 0.2f * static_cast<float>(i);  // first year, as the set-up left it
      d.RIP0(i) = 0.1f * static_cast<float>(i);
      d.IMPERV(i) = 0.05f;
      d.FORFRACGRN(i) = 0.25f;
      d.EPBASE(i) = 4.0f;
    }
    // Applications: 1 January; 31 February (never); 10 March twice.
    const int32_t days[] = {1, 31, 10, 10}, months[] = {1, 2, 3, 3};
    for (int32_t a = 1; a <= 4; ++a) {
      d.DFERP(a) = days[a - 1];
      d.MFERP(a) = months[a - 1];
      for (int32_t j = 1; j <= 3; ++j) d.PHOSFERT(j, a) = 10.0f * static_cast<float>(a);
    }
    std::vector<std::vector<float>> rain;
    for (int32_t day = d.JSTART; day <= d.JEND; ++day) {
      const float v = static_cast<float>(day - d.JSTART) * 0.25f;
      rain.push_back({v, v + 1.0f, v + 2.0f});
    }
    r.open_rainfall(d.JSTART, rain);
    r.open_log();
    // Archives of 1989 to 1991: 1992 is missing.
    r.open_greenness(1989, {{9, 9, 9}, {0.3f, 0.4f, 0.5f}, {0.6f, 0.7f, 0.8f}},
                     {{9, 9, 9}, {0.15f, 0.25f, 0.35f}, {0.45f, 0.55f, 0.65f}});
    r.open_fractions({{10, 20, 30}, {40, 50, 60}}, {{30, 30, 5}, {10, 20, 30}});
    g_closings.clear();
  }
  DayRig r;
};

TEST_F(YearRun, YearReadsMonthlyGreennessAndFertiliser) {
  DECLAR& d = r.m.d;
  STOR& s = r.m.s;
  const int32_t jan91 = day_number(1991, 1, 1), jan92 = day_number(1992, 1, 1);
  std::vector<double> fert_expected(4, 0.0);
  for (d.JDAY = d.JSTART; d.JDAY <= d.JEND; ++d.JDAY) {
    std::vector<double> pus_before(4, 0.0);
    for (int32_t j = 1; j <= 3; ++j) pus_before[j] = s.PUS(j);
    day_head(r.m, record_closing);
    const auto date = date_of(d.JDAY);
    const auto mon = static_cast<unsigned>(date.month());
    const auto mday = static_cast<unsigned>(date.day());

    // The water site keeps subcatchment 2's rainfall of the day.
    ASSERT_EQ(r.m.t.PRECFORFILE(1, d.IDAY), static_cast<float>(d.JDAY - d.JSTART) * 0.25f + 1.0f);
    // Every day, greenness is the year's value times the month's factor.
    for (int32_t i = 1; i <= 3; ++i) {
      ASSERT_EQ(d.GRN(i), d.GRN0(i) * d.SEAS(static_cast<int32_t>(mon))) << d.JDAY;
      ASSERT_EQ(d.RIP(i), d.RIP0(i) * d.SEAS(static_cast<int32_t>(mon))) << d.JDAY;
    }
    // Fertiliser on the application dates, on the open share of the day's fractions.
    for (int32_t j = 1; j <= 3; ++j) {
      double add = 0.0;
      for (int32_t a = 1; a <= 4; ++a) {
        if (static_cast<unsigned>(d.DFERP(a)) == mday && static_cast<unsigned>(d.MFERP(a)) == mon) {
          const double open = std::max(1.0 - d.FORFRACGRN(j) - d.IMPERV(j), 0.0);
          add += d.PHOSFERT(j, a) * open;
        }
      }
      ASSERT_NEAR(s.PUS(j) - pus_before[j], add, 1e-5) << d.JDAY << " " << j;
      ASSERT_GE(s.PUS(j), 0.0);
    }

    if (d.JDAY == jan91) {
      // The new year's values, greenness times LIVESUB, lake areas impervious.
      EXPECT_FLOAT_EQ(d.GRN0(1), 0.6f);
      EXPECT_FLOAT_EQ(d.GRN0(2), 0.7f);
      EXPECT_EQ(d.GRN0(3), 0.0f);
      EXPECT_FLOAT_EQ(d.RIP0(2), 0.55f);
      EXPECT_EQ(d.RIP0(3), 0.0f);
      EXPECT_FLOAT_EQ(d.IMPERV(1), 0.1f);
      EXPECT_NEAR(d.IMPERV(2), 0.2 + 0.3 + 0.4, 1e-6);
      EXPECT_EQ(d.IMPERV(3), 0.0f);
      EXPECT_FLOAT_EQ(d.FORFRACGRN(1), 0.3f);
      EXPECT_FLOAT_EQ(d.FORFRACGRN(3), 0.05f);
      // Subcatchment 2: forest 0.3 + impervious 0.9 leave no open share; no phosphorus taken.
      EXPECT_EQ(s.PUS(2), pus_before[2]);
      EXPECT_NEAR(s.PUS(1) - pus_before[1], 10.0 * (1.0 - 0.3 - 0.1), 1e-5);
    }
    if (d.JDAY == jan92) {
      // The archives end with 1991: the greenness stays; the fractions read on; two lakes and
      // 50 % give more than the whole subcatchment, capped at 1.
      EXPECT_FLOAT_EQ(d.GRN0(2), 0.7f);
      EXPECT_FLOAT_EQ(d.RIP0(1), 0.45f);
      EXPECT_FLOAT_EQ(d.IMPERV(1), 0.4f);
      EXPECT_EQ(d.IMPERV(2), 1.0f);
      EXPECT_FLOAT_EQ(d.FORFRACGRN(2), 0.2f);
    }
  }
  // The year closes on each 1 January after the first, with the closing year's greenness and
  // its day count; the first year began on run day 1.
  ASSERT_EQ(g_closings.size(), 2u);
  const int32_t day91 = jan91 - d.JSTART + 1, day92 = jan92 - d.JSTART + 1;
  EXPECT_EQ(g_closings[0].iday, day91);
  EXPECT_EQ(g_closings[0].ndy, day91 - 1);
  EXPECT_EQ(g_closings[0].ifirst, 1);
  EXPECT_FLOAT_EQ(g_closings[0].grn0, 0.2f);
  EXPECT_EQ(g_closings[1].iday, day92);
  EXPECT_EQ(g_closings[1].ndy, 365);
  EXPECT_EQ(g_closings[1].ifirst, day91);
  EXPECT_FLOAT_EQ(g_closings[1].grn0, 0.6f);
  EXPECT_EQ(d.IFIRST, day92);
}

TEST(DayHead, RunStartingOnFirstJanuaryClosesNoYearOnItsFirstDay) {
  DayRig r(3, day_number(1990, 1, 1), day_number(1990, 1, 3));
  DECLAR& d = r.m.d;
  d.IYSTART = 1990;
  r.alloc();
  r.open_rainfall(d.JSTART, {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}});
  r.open_log();
  d.IFIRST = 1;
  g_closings.clear();
  for (d.JDAY = d.JSTART; d.JDAY <= d.JEND; ++d.JDAY) day_head(r.m, record_closing);
  EXPECT_TRUE(g_closings.empty());
  EXPECT_EQ(d.IFIRST, 1);
  EXPECT_EQ(r.m.t.PREC(2), 3.0f);
}

TEST(DayHead, YearlyNutrientTransferOnlyForSimulatedNutrients) {
  struct Case {
    int32_t nops, nono;
  };
  for (const Case c : {Case{1, 0}, Case{0, 1}, Case{1, 1}}) {
    DayRig r(2, 100, 101);
    DECLAR& d = r.m.d;
    d.NOPS = c.nops;
    d.NONO = c.nono;
    r.alloc();
    STOR& s = r.m.s;
    r.m.p.kyp = 0.25;
    r.m.p.kyn = 0.5;
    d.IDTRANS = 5;
    d.IMTRANS = 7;
    for (int32_t i = 1; i <= 2; ++i) {
      if (c.nops > 0) {
        s.PUS(i) = s.PAS(i) = 1.0;
        s.PUB(i) = 8.0;
        s.PAB(i) = 4.0;
      }
      if (c.nono > 0) {
        s.NUO(i) = s.NAO(i) = 2.0;
        s.NUB(i) = 6.0;
        s.NAB(i) = 10.0;
      }
    }
    d.IMDAY = 4;
    d.IMONTH = 7;
    yearly_nutrient_transfer(r.m);  // not the day
    d.IMDAY = 5;
    yearly_nutrient_transfer(r.m);
    for (int32_t i = 1; i <= 2; ++i) {
      if (c.nops > 0) {
        EXPECT_EQ(s.PUS(i), 3.0);
        EXPECT_EQ(s.PAS(i), 2.0);
        EXPECT_EQ(s.PUB(i) + s.PAB(i), 0.0);
      }
      if (c.nono > 0) {
        EXPECT_EQ(s.NUO(i), 5.0);
        EXPECT_EQ(s.NAO(i), 7.0);
        EXPECT_EQ(s.NUB(i) + s.NAB(i), 0.0);
      }
    }
  }
}

TEST(DayHead, PotentialEvaporationFollowsTheSeasonAndIsNeverNegative) {
  DayRig r(2, 100, 101);
  DECLAR& d = r.m.d;
  r.alloc();
  d.EPBASE(1) = 4.0f;
  d.EPBASE(2) = 2.5f;
  for (const float amp : {0.0f, 0.4f, 1.8f}) {
    d.EVAMP = amp;
    d.EVPHASE = -80.0f;
    int negative_days = 0;
    for (int32_t mo = 1; mo <= 12; ++mo) {
      for (int32_t day : {1, 15, 28}) {
        d.IMONTH = mo;
        d.IMDAY = day;
        potential_evaporation(r.m);
        const double arg = 2.0 * 3.14159265358979 / 365.25 * (30.44 * (mo - 1) + day - 80.0);
        const double seas = 1.0 + amp * std::sin(arg);
        if (seas < 0.0) ++negative_days;
        for (int32_t i = 1; i <= 2; ++i) {
          const double want = std::max(d.EPBASE(i) * seas, 0.0);
          ASSERT_NEAR(r.m.t.EP(i), want, 1e-4) << amp << " " << mo << " " << day;
          if (amp == 0.0f) {
            ASSERT_EQ(r.m.t.EP(i), d.EPBASE(i));
          }
        }
      }
    }
    if (amp > 1.0f) {
      EXPECT_GT(negative_days, 0);  // the curve dips below 0 and is cut there
    }
  }
}

}  // namespace
}  // namespace brimot::testing
