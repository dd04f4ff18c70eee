#pragma once
// Day numbers: whole days of the proleptic Gregorian calendar, 31 December 1900 = day 0.
#include <cstdint>

namespace brimot {

void DATE2JUL(int32_t day, int32_t month, int32_t year, int32_t& jday);
void JUL2DATE(int32_t jday, int32_t& day, int32_t& month, int32_t& year);

}  // namespace brimot
