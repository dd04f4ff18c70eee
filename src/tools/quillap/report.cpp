/*
 * Builds the line and date wording of input messages, and prints collected details before ending
 * the run.
 */
#include "tools/quillap/report.h"

#include "io/format.h"

namespace brimot::quillap {

void input_error(io::Channels& ch, const std::vector<std::string>& details) {
  ch.write(io::kConsoleOut, "(/,'INPUT ERROR:')", {});
  for (const std::string& d : details) ch.write(io::kConsoleOut, "(2X,A)", {d});
  // Must not return: input_error is declared noreturn.
  ch.console().fail("");
}

std::string line_ref(int64_t number, std::string_view path) {
  return "line " + std::to_string(number) + " of " + std::string(path);
}

std::string date_text(int32_t day, int32_t month, int32_t year) {
  // I2.2 zero-fills but I4 pads with blanks: 5, 3, 811 gives "05-03- 811".
  std::string s = io::format("(I2.2,'-',I2.2,'-',I4)", {day, month, year});
  while (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

}  // namespace brimot::quillap
