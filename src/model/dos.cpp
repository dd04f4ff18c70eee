/*
 * Turns the program's arguments, the clock and the io::platform calls into the fixed-length texts
 * and plain results that the model uses. The argument helpers read a CommandLine passed in, while
 * the others ask the platform anew at each call. No state is kept here, and the shell, directory
 * and rename calls hand the platform's result straight back.
 */
#include "model/dos.h"

#include <cmath>
#include <cstdio>

#include "io/platform.h"

namespace brimot {

int32_t NARG(const CommandLine& cl) {
  // The empty list is tested first because size() is unsigned and size() - 1 would wrap round.
  return cl.args.empty() ? 0 : static_cast<int32_t>(cl.args.size() - 1);
}

Chars<50> COMMARG(const CommandLine& cl, int32_t n) {
  // n = 0 gives the program name, and an n outside the list gives an empty text.
  if (n < 0 || static_cast<std::size_t>(n) >= cl.args.size()) return Chars<50>();
  return Chars<50>(cl.args[static_cast<std::size_t>(n)]);
}

int16_t CMP_FUNCTION(const double& a, const double& b) {
  // Larger values first; a NaN sorts after every number, so that a sort stays well defined.
  const bool na = std::isnan(a), nb = std::isnan(b);
  if (na || nb) return static_cast<int16_t>(na == nb ? 0 : (na ? 1 : -1));
  if (a > b) return -1;
  if (a < b) return 1;
  return 0;
}

Chars<24> date_text(int32_t year, int32_t month, int32_t day) {
  // "(2(I2.2,':'),I4)" and 14 blanks; the clock's values always fit these fields.
  char buf[40];
  // 5 March 2001 gives "05:03:2001", day before month.
  std::snprintf(buf, sizeof buf, "%02d:%02d:%4d", static_cast<int>(day), static_cast<int>(month),
                static_cast<int>(year));
  return Chars<24>(buf);
}

Chars<24> GETDATE() {
  const io::platform::Date t = io::platform::today();
  return date_text(t.year, t.month, t.day);
}

bool SYSCOM(std::string_view command) { return io::platform::run_shell(command); }

bool CHANGEDIR(std::string_view dir) { return io::platform::change_dir(dir); }

bool MOVEF(std::string_view old_name, std::string_view new_name) {
  return io::platform::rename_file(old_name, new_name);
}

Chars<1> GETDIR() {
  const std::string dir = io::platform::current_dir();
  return dir.empty() ? Chars<1>() : Chars<1>(dir.substr(0, 1));
}

Chars<12> GETPLAT() { return Chars<12>(io::platform::system_name()); }

}  // namespace brimot
