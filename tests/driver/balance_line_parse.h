#pragma once
// The values of the printed balance lines (annual lines and the TOTAL line), read back by
// column for checks on what a run wrote.
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

namespace brimot::test {

// The values of one balance line as printed: year (0 for TOTAL), count, then the columns.
struct Printed {
  int32_t year = 0, n = 0;
  double obs = 0, pred = 0, evap = 0, rain = 0, dA = 0, dD = 0, dB = 0, dF = 0;
};

inline Printed parse(const std::string& line) {
  Printed p;
  std::string head = line.substr(0, 5);
  p.year = head == "TOTAL" ? 0 : std::atoi(head.c_str());
  auto col = [&](std::size_t from, std::size_t width) {
    return std::strtod(line.substr(from, width).c_str(), nullptr);
  };
  p.n = static_cast<int32_t>(col(5, 6));
  p.obs = col(11, 8);
  p.pred = col(19, 8);
  p.evap = col(41, 8);
  p.rain = col(49, 8);
  p.dA = col(57, 8);
  p.dD = col(65, 8);
  p.dB = col(73, 8);
  p.dF = col(81, 8);
  return p;
}

// An annual line (led by a four-digit year) or a TOTAL line.
inline bool is_balance_line(const std::string& l) {
  static const std::regex lead("(TOTAL|[0-9]{4} ).*");
  return l.size() >= 89 && std::regex_match(l, lead);
}

// The balance lines among `lines`, parsed, in their order.
inline std::vector<Printed> balance_lines(const std::vector<std::string>& lines) {
  std::vector<Printed> out;
  for (const std::string& l : lines) {
    if (is_balance_line(l)) out.push_back(parse(l));
  }
  return out;
}

}  // namespace brimot::test
