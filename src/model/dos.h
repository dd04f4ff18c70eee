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
int16_t CMP_FUNCTION(const double& a, const double& b);
Chars<24> GETDATE();
bool SYSCOM(std::string_view command);
bool CHANGEDIR(std::string_view dir);
bool MOVEF(std::string_view old_name, std::string_view new_name);
Chars<1> GETDIR();
Chars<12> GETPLAT();

}  // namespace brimot
