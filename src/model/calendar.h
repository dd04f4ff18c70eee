#pragma once
// Day numbers: whole days of the proleptic Gregorian calendar, 31 December 1900 = day 0.
#include <cstdint>
#include <string>

namespace brimot {

// A day outside its month counts on from the first of the month (31 April is 1 May); a month
// outside 1 to 12 counts on from January of the year given (month 13 of 2000 is January 2001,
// month 0 December 1999).
void DATE2JUL(int32_t day, int32_t month, int32_t year, int32_t& jday);
void JUL2DATE(int32_t jday, int32_t& day, int32_t& month, int32_t& year);

// A date of the calendar with a year of 1 to 9999 (what the I4 fields of the reports show):
// no day 0, no 31 April, no 29 February outside leap years, no month 0 or 13.
bool is_calendar_date(int32_t day, int32_t month, int32_t year);

// The date of a day number as messages show it: "05-03-2011".
std::string day_text(int32_t jday);

// What a file cut short holds of a period that begins on day `first`, when its last value is of
// day `last_held`: "no day of it" (last_held before first) or "days up to 05-03-2011 only".
std::string days_held_text(int32_t first, int64_t last_held);

}  // namespace brimot
