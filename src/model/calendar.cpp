#include "model/calendar.h"

#include <cstdio>

namespace brimot {

namespace {

// Remainder rounded toward minus infinity: 0 to d - 1.
constexpr int64_t floor_mod(int64_t a, int64_t d) {
  const int64_t r = a % d;
  return r < 0 ? r + d : r;
}

constexpr int64_t floor_div(int64_t a, int64_t d) { return (a - floor_mod(a, d)) / d; }

constexpr bool is_leap(int64_t year) {
  return floor_mod(year, 4) == 0 && (floor_mod(year, 100) != 0 || floor_mod(year, 400) == 0);
}

}  // namespace

void DATE2JUL(int32_t day, int32_t month, int32_t year, int32_t& jday) {
  // Days of a common year before the first of each month.
  static constexpr int32_t NM[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  // A month outside 1 to 12 is carried into the year so that the table is never left.
  int64_t y = year;
  int64_t mon = month;
  if (mon < 1 || mon > 12) {
    y += floor_div(mon - 1, 12);
    mon = floor_mod(mon - 1, 12) + 1;
  }
  // 64-bit sums, cut to 32 bits at the end as the stored day number is: no overflow on any
  // input. Divisions truncate toward zero, as the day-number formula is defined.
  int64_t j = (y - 1901) * 365 + NM[mon - 1] + day + y / 4 - y / 100 + y / 400 - 460;
  if (is_leap(y) && mon <= 2) j -= 1;
  jday = static_cast<int32_t>(j);
}

void JUL2DATE(int32_t jday, int32_t& day, int32_t& month, int32_t& year) {
  // Days of a common year up to and including the last of each month.
  static constexpr int32_t NM[12] = {31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
  // Days since 1 January 1601, in 64 bits so that every 32-bit day number has its date.
  const int64_t n0 = static_cast<int64_t>(jday) + 109571;
  const int32_t n = static_cast<int32_t>(floor_mod(n0, 146097)) + 1;  // day of the 400-year cycle
  const int64_t k = floor_div(n0, 146097);                            // whole cycles before it
  const int32_t q = static_cast<int32_t>(static_cast<double>(n) / 36524.26);
  // Single precision on purpose: the year within the cycle comes from a float sum; over a
  // whole cycle the quotient stays at least 0.00025 away from a whole number.
  const float s = (static_cast<float>(n) + 365.1f) + static_cast<float>(q);
  const int32_t yr = static_cast<int32_t>(static_cast<double>(s) / 365.25);
  year = static_cast<int32_t>(1600 + 400 * k + yr);
  const int32_t doy =
      n - static_cast<int32_t>(365.25 * yr - static_cast<double>(365.1f)) + q;  // 1 to 366
  if (doy <= NM[0]) {
    month = 1;
    day = doy;
    return;
  }
  const int32_t leap = is_leap(yr) ? 1 : 0;
  int32_t m = 2;
  while (m < 12 && NM[m - 1] + leap < doy) ++m;
  month = m;
  day = doy - NM[m - 2] - (m >= 3 ? leap : 0);
}

bool is_calendar_date(int32_t day, int32_t month, int32_t year) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  // A day past the end of its month is the first of the next month, or later, to DATE2JUL.
  int32_t jday = 0, next_month = 0;
  DATE2JUL(day, month, year, jday);
  DATE2JUL(1, month + 1, year, next_month);
  return jday < next_month;
}

std::string day_text(int32_t jday) {
  int32_t day = 0, month = 0, year = 0;
  JUL2DATE(jday, day, month, year);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", day, month, year);
  return buf;
}

std::string days_held_text(int32_t first, int64_t last_held) {
  if (last_held < first) return "no day of it";
  return "days up to " + day_text(static_cast<int32_t>(last_held)) + " only";
}

}  // namespace brimot
