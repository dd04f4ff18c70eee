#pragma once
// Command-line and operating-system helpers.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "io/types.h"

namespace brimot {

// The program's arguments, taken once from main (element 0 is the program name).
struct CommandLine {
  std::vector<std::string> args;
  CommandLine() = default;
  CommandLine(int argc, char** argv) : args(argv, argv + argc) {}
  explicit CommandLine(std::vector<std::string> a) : args(std::move(a)) {}
};

int32_t NARG(const CommandLine& cl);
Chars<50> COMMARG(const CommandLine& cl, int32_t n);
// -1 when a > b, 1 when a < b, else 0: an ascending sort with it puts the largest value first.
// A NaN counts as less than every number (it goes last) and equal to another NaN.
int16_t CMP_FUNCTION(const double& a, const double& b);
// Today's date as "dd:mm:yyyy" followed by 14 blanks.
Chars<24> GETDATE();
// The text GETDATE gives for the date given.
Chars<24> date_text(int32_t year, int32_t month, int32_t day);
bool SYSCOM(std::string_view command);
bool CHANGEDIR(std::string_view dir);
bool MOVEF(std::string_view old_name, std::string_view new_name);
Chars<1> GETDIR();
// The system's name (uname(2)), cut or padded to 12 characters.
Chars<12> GETPLAT();

}  // namespace brimot
