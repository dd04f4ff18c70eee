#pragma once
// Message helpers shared by the input readers.
#include <cstdint>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "io/channels.h"
#include "model/state.h"

namespace brimot::input_detail {

inline constexpr int kParUnit = 1;

// "(/,'INPUT ERROR:')" and one line per detail, indented by two blanks, on the report channel;
// clears INPUTOK. Takes a braced list of lines or a container of lines built at run time.
template <class Lines = std::initializer_list<std::string_view>>
void input_error(Model& m, const Lines& details) {
  m.ch.write(m.d.LUOUT, "(/,'INPUT ERROR:')", {});
  for (std::string_view line : details) m.ch.write(m.d.LUOUT, "('  ',A)", {line});
  m.d.INPUTOK = false;
}

// A file that holds less than it announces: "<label> data file, <path>, is cut short:" and
// "<announced>, but it holds <held>." under "INPUT ERROR:"; clears INPUTOK.
inline void cut_short(Model& m, std::string_view label, std::string_view path,
                      const std::string& announced, const std::string& held) {
  const std::string head =
      std::string(label) + " data file, " + std::string(path) + ", is cut short:";
  const std::string detail = announced + ", but it holds " + held + ".";
  input_error(m, {head, detail});
}

// Lines read so far on a text channel: the line of the last read.
inline int64_t current_line(Model& m, int unit) { return m.ch.text(unit).line_number(); }

// "line 14 of the parameter file, <path>" for the line just read from channel 1.
inline std::string par_line(Model& m) {
  return "line " + std::to_string(current_line(m, kParUnit)) + " of the parameter file, " +
         std::string(m.ch.name(kParUnit));
}

// A value as a user reads it: shortest form, no trailing zeros.
template <class T>
std::string show(T v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

inline bool is_control(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 0x20 || u == 0x7f;
}

// A text with control characters shown as '?', for quoting bad names.
inline std::string printable(std::string_view s) {
  std::string r(s);
  for (char& c : r) {
    if (is_control(c)) c = '?';
  }
  return r;
}

}  // namespace brimot::input_detail
