#pragma once
// The operating-system layer. Paths are kept as the system writes them ("..\catchments\creek\")
// and mapped to the native form only here, where a file is opened, tested, renamed or deleted.
#include <cstdint>
#include <string>
#include <string_view>

namespace brimot::io::platform {

// '\' becomes '/', trailing blanks are dropped.
std::string native_path(std::string_view path);

bool exists(std::string_view path);  // a file or a directory
bool is_directory(std::string_view path);
// Deletes one file (never a directory); false when nothing was deleted.
bool remove_file(std::string_view path);
// Deletes the files of `dir` whose names match the wildcard `pattern` ('*' and '?');
// returns how many were deleted. A directory part in the pattern ("..\catchments\creek\sc*.grn")
// is taken below `dir` (an empty `dir` is the working directory); directories never match.
int remove_matching(std::string_view dir, std::string_view pattern);
// True when `name` matches the wildcard `pattern` as a whole (case matters, as in the file
// system).
bool wildcard_match(std::string_view pattern, std::string_view name);
bool rename_file(std::string_view from, std::string_view to);
bool change_dir(std::string_view dir);
std::string current_dir();  // empty when it cannot be read
// Runs a command through the shell and waits; false when the shell could not be started.
bool run_shell(std::string_view command);
// The system's name as uname(2) gives it.
std::string system_name();

struct Date {
  int32_t year, month, day;
};
Date today();
// "Mon Mar 07 09:15:02 2011": 24 characters, day of the month with a leading zero.
std::string timestamp24();

struct CpuTime {
  double user, system;  // seconds
};
CpuTime cpu_time();

// Raises the limit of open files to the hard limit (a run may hold about 3000 channels).
void raise_open_file_limit();

}  // namespace brimot::io::platform
