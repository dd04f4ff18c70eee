#pragma once
// The width that a count prints with in the set-up's fitted formats.
#include <cmath>
#include <cstdint>
#include <string>

namespace brimot::setup_detail {

// Digits of n from the single-precision decimal logarithm, as the fitted widths have always been
// formed: exact from 1 to 9 999 994 (a few values just below a power of ten get one more);
// 1 for n <= 0.
inline int32_t digit_count(int32_t n) {
  if (n < 1) return 1;
  return 1 + static_cast<int32_t>(std::log10(static_cast<float>(n)));
}

// The digit count as it stands in a format: a ten-digit number gets the width 10, not the
// character after '9', which is no width.
inline std::string width_text(int32_t n) { return std::to_string(digit_count(n)); }

// The edit descriptor "i" followed by the digit count of n.
inline std::string int_descriptor(int32_t n) { return "i" + width_text(n); }

}  // namespace brimot::setup_detail
