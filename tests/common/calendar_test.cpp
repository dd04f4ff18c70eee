// Day numbers against independent calendars: std::chrono over years 0 to 9999, and the
// civil-from-days algorithm (H. Hinnant) written out here for the whole 32-bit range.
#include "model/calendar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <vector>

namespace brimot {
namespace {

namespace chr = std::chrono;

// Day number of 31 December 1900 counted from 1 January 1970.
const int64_t kDay0 =
    chr::sys_days{chr::year{1900} / chr::December / 31}.time_since_epoch().count();

// The year is 64-bit to match the arithmetic that produces it.
struct Ymd {
  int64_t year;
  int32_t month, day;
};

// Proleptic Gregorian date of a count of days from 1 January 1970, in 64-bit arithmetic.
Ymd civil_from_days(int64_t z) {
  // The shift moves day 0 to 1 March of year 0. Years then start in March, and the leap day falls
  // at the end of a year.
  z += 719468;
  // An era is 400 years or 146097 days. Division truncates towards zero, so negative days are
  // lowered first: z = -1 gives -146097 / 146097 = -1 and doe = 146096, the last day of the era
  // before.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // The corrections remove leap days before dividing by 365. For doe = 1460, the leap day ending
  // the fourth year, (1460 - 1) / 365 = 3 keeps it in that year, where 1460 / 365 would give 4.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March = 0, and five of them span 153 days. For doy = 31, mp = 157 / 153 = 1
  // and the day is 31 - 155 / 5 + 1 = 1, which is 1 April.
  const int64_t mp = (5 * doy + 2) / 153;
  const int32_t d = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
  const int32_t m = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
  // January and February belong to the March-based year before, so they get one year added.
  return Ymd{yoe + era * 400 + (m <= 2), m, d};
}

int32_t d2j(int32_t day, int32_t month, int32_t year) {
  int32_t j = -1;
  DATE2JUL(day, month, year, j);
  return j;
}

TEST(DayNumbers, KnownDates) {
  struct Case {
    int32_t day, month, year, jday;
  };
  // Day 1 is 1 January 1901. For example, 1 January 2000 follows 99 years with 24 leap days: 99 *
  // 365 + 24 + 1 = 36160.
  const Case cases[] = {
      {1, 1, 1901, 1},
      {31, 12, 1900, 0},
      {1, 1, 1601, -109571},
      {1, 1, 2000, 36160},
      {29, 2, 2000, 36219},
      {1, 3, 2000, 36220},
      {31, 12, 2000, 36525},
      {1, 1, 2001, 36526},
      {31, 12, 1600, -109572},
      {30, 12, 2000, 36524},
      {1, 1, 0, -694325},
      {31, 12, 9999, 2958099},
      // 1900 is not a leap year: 29 February counts on to 1 March.
      {29, 2, 1900, -305},
      {1, 3, 1900, -305},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.day << "." << c.month << "." << c.year);
    EXPECT_EQ(d2j(c.day, c.month, c.year), c.jday);
    // 29 February 1900 does not exist and shares its number with 1 March, so converting back
    // cannot return it.
    if (!(c.day == 29 && c.month == 2 && c.year == 1900)) {
      int32_t d = 0, m = 0, y = 0;
      JUL2DATE(c.jday, d, m, y);
      EXPECT_EQ(d, c.day);
      EXPECT_EQ(m, c.month);
      EXPECT_EQ(y, c.year);
    }
  }
}

TEST(DayNumbers, DayOutsideItsMonthCountsOn) {
  EXPECT_EQ(d2j(31, 4, 2001), 36646);  // 1 May 2001
  EXPECT_EQ(d2j(1, 5, 2001), 36646);
  // Day 0 is the day before the first of the month.
  EXPECT_EQ(d2j(0, 3, 2001), 36584);  // 28 February 2001
  EXPECT_EQ(d2j(28, 2, 2001), 36584);
  EXPECT_EQ(d2j(32, 12, 2000), d2j(1, 1, 2001));
}

TEST(DayNumbers, MonthOutsideTheTableCarriesIntoTheYear) {
  // Every such month lands where the calendar's month arithmetic puts it.
  for (int32_t month = -40; month <= 40; ++month) {
    for (int32_t day : {1, 15, 31}) {
      SCOPED_TRACE(testing::Message() << "month " << month << " day " << day);
      // Adding months to a year_month carries into the year: month 13 becomes January 2001 and
      // month 0 December 1999. The day is added afterwards as a plain count, since day 31 may not
      // exist in that month.
      const auto ym = chr::year{2000} / chr::January + chr::months{month - 1};
      const chr::sys_days first{ym / 1};
      const int64_t expected = first.time_since_epoch().count() - kDay0 + day - 1;
      EXPECT_EQ(d2j(day, month, 2000), expected);
    }
  }
  EXPECT_EQ(d2j(1, 13, 2000), d2j(1, 1, 2001));
  EXPECT_EQ(d2j(31, 0, 2000), d2j(31, 12, 1999));
  // Extreme months stay inside the table and the 32-bit result, whatever it holds.
  int32_t j = 0;
  DATE2JUL(1, std::numeric_limits<int32_t>::max(), 2000, j);
  DATE2JUL(1, std::numeric_limits<int32_t>::min(), 2000, j);
  DATE2JUL(std::numeric_limits<int32_t>::max(), 2, std::numeric_limits<int32_t>::max(), j);
}

TEST(DayNumbers, NegativeYearsFollowTheTruncatingFormula) {
  EXPECT_EQ(d2j(1, 1, -1), -694689);  // the calendar has -694691
}

TEST(DayNumbers, EveryDayOfYears0To9999RoundTrips) {
  const int64_t first =
      chr::sys_days{chr::year{0} / chr::January / 1}.time_since_epoch().count() - kDay0;
  const int64_t last =
      chr::sys_days{chr::year{9999} / chr::December / 31}.time_since_epoch().count() - kDay0;
  // These two checks pin the loop to the stated years; a wrong kDay0 would otherwise shift the
  // range unnoticed.
  ASSERT_EQ(first, -694325);
  ASSERT_EQ(last, 2958099);
  int failures = 0;
  // The range has 3652425 days, so the loop stops after ten failures to keep a systematic error
  // from flooding the log.
  for (int64_t j = first; j <= last && failures < 10; ++j) {
    const chr::year_month_day ymd{chr::sys_days{chr::days{j + kDay0}}};
    const int32_t year = static_cast<int>(ymd.year());
    // The chrono month and day convert explicitly to unsigned, hence the two casts.
    const int32_t month = static_cast<int32_t>(static_cast<unsigned>(ymd.month()));
    const int32_t day = static_cast<int32_t>(static_cast<unsigned>(ymd.day()));
    int32_t d = 0, m = 0, y = 0;
    JUL2DATE(static_cast<int32_t>(j), d, m, y);
    int32_t back = 0;
    // The conversion back starts from the chrono date, not from what JUL2DATE returned, so errors
    // in the two functions cannot cancel out.
    DATE2JUL(day, month, year, back);
    if (d != day || m != month || y != year || back != j) {
      ++failures;
      ADD_FAILURE() << "day " << j << ": calendar " << day << "." << month << "." << year
                    << ", JUL2DATE " << d << "." << m << "." << y << ", DATE2JUL " << back;
    }
  }
}

TEST(DayNumbers, FarDaysGetTheirCalendarDate) {
  const int32_t lo = std::numeric_limits<int32_t>::min();
  const int32_t hi = std::numeric_limits<int32_t>::max();
  // Besides the 32-bit limits, the list holds the days just before year 0 and just after year
  // 9999.
  std::vector<int32_t> days = {lo, lo + 1, -694326, 2958100, 2147374076, hi - 1, hi};
  // The counter is 64-bit, so the step past the highest 32-bit value ends the loop instead of
  // overflowing. The stride gives about 43000 samples.
  for (int64_t j = lo; j <= hi; j += 99991) days.push_back(static_cast<int32_t>(j));
  for (int32_t j : days) {
    SCOPED_TRACE(j);
    // std::chrono::year ends at 32767, while 32-bit day numbers reach years in the millions, so
    // the algorithm above serves as the reference.
    const Ymd want = civil_from_days(j + kDay0);
    int32_t d = 0, m = 0, y = 0;
    JUL2DATE(j, d, m, y);
    EXPECT_EQ(y, want.year);
    EXPECT_EQ(m, want.month);
    EXPECT_EQ(d, want.day);
    // Negative years are left out because DATE2JUL departs from the calendar there.
    if (y >= 0) {
      int32_t back = 0;
      DATE2JUL(d, m, y, back);
      EXPECT_EQ(back, j);
    }
  }
}

// Calendar dates against std::chrono: every day 0 to 32 of every month 0 to 13 of years around
// the century rules and the ends of the range 1 to 9999.
TEST(CalendarDates, AgreeWithChrono) {
  // 1900 and 2100 are not leap years while 2000 and 2400 are; 0 and 10000 lie just outside the
  // accepted range.
  const int32_t years[] = {-1,   0,    1,    4,    100,  1900, 1901, 1999,
                           2000, 2001, 2023, 2024, 2100, 2400, 9999, 10000};
  for (const int32_t y : years) {
    for (int32_t m = 0; m <= 13; ++m) {
      for (int32_t d = 0; d <= 32; ++d) {
        // Chrono accepts impossible parts such as month 0 or day 32 at construction and reports
        // them through ok(), which makes it usable as the reference here.
        const chr::year_month_day ymd{chr::year{y}, chr::month{static_cast<unsigned>(m)},
                                      chr::day{static_cast<unsigned>(d)}};
        const bool want = ymd.ok() && y >= 1 && y <= 9999;
        EXPECT_EQ(is_calendar_date(d, m, y), want) << d << "-" << m << "-" << y;
      }
    }
  }
}

}  // namespace
}  // namespace brimot
