/*
 * Settles which catchment directory to use, from the command line or the console, and builds the
 * file stems and line formats for its greenness files. The dialogue repeats until the directory
 * exists or the answer sorts below "A". The stem and the line format both come from record_text,
 * which formats one record and drops its line end.
 */
#include "tools/greenness/greenness_files.h"

#include <algorithm>

#include "io/format.h"
#include "io/platform.h"

namespace brimot::greenness {

bool name_missing(const Chars<16>& name) {
  // Blank-padded comparison with "A" in the order of the unsigned character codes.
  const std::string a = pad("A", Chars<16>::length);
  const std::string_view n = name.full();
  // Codes are compared unsigned so that characters above 127 sort after "A". Digits sort below it,
  // so a typed "1abc" counts as no name.
  return std::lexicographical_compare(n.begin(), n.end(), a.begin(), a.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

bool ask_catchment(io::Channels& ch, const CommandLine& cl, int32_t& nargs, Chars<16>& name,
                   Chars<32>& catdir, bool pause_on_exit) {
  name = "";
  nargs = NARG(cl);
  for (;;) {
    if (nargs == 1) {
      name = COMMARG(cl, 1).full();
    } else {
      ch.write(io::kConsoleOut, "(/,/,'Print name of catchment (<return> to exit):  ',$)", {});
      // The answer's first 16 characters, as "(A)" reads them.
      std::string answer;
      ch.try_read_line(io::kConsoleIn, answer);
      name = answer;
      if (name_missing(name)) {
        ch.write(io::kConsoleOut, "(/,'Programme terminated by user.  No output.',/,/)", {});
        if (pause_on_exit) ch.console().pause_after_cancel();
        return false;
      }
    }
    catdir = std::string(kCatchRoot) + std::string(name.full());
    if (io::platform::is_directory(catdir.trimmed())) return true;
    ch.write(io::kConsoleOut, "(/,'The directory, ',A,', does not exist.')", {catdir.trimmed()});
    ch.write(io::kConsoleOut, "(/,'  Please create a subdirectory named:  ',A)", {name});
    ch.write(io::kConsoleOut, "('  in the directory:  ',A)", {pad(kCatchRoot, 20)});
    ch.write_list(io::kConsoleOut, {"  or enter the name of a directory that exists."});
    // Clearing the count sends the next pass to the prompt; otherwise a rejected argument would be
    // tried again without end.
    nargs = 0;
    name = "";
  }
}

std::string sub_stem(std::string_view catdir, char sep, int32_t s) {
  const std::string_view fmt = sep == '/' ? "(A,'/sc',I3.3)" : "(A,'\\sc',I3.3)";
  return record_text(fmt, {rtrim(catdir), s});
}

// For nsub = 12 this gives "(  12f6.3)".
std::string packed_line_format(int32_t nsub) { return record_text("('(',I4,'f6.3)')", {nsub}); }

std::string record_text(std::string_view fmt, std::initializer_list<io::Out> items) {
  std::string s = io::format(fmt, items);
  if (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

// A value too wide for its field prints as asterisks: in F6.3, 99.999 fits but 100.0 needs seven
// columns.
bool fits_field(std::string_view field, float v) {
  return io::format(field, {v}).find('*') == std::string::npos;
}

}  // namespace brimot::greenness
