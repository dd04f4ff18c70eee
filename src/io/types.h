#pragma once
// Value types shared by the whole system: fixed-length blank-padded text and the 32-bit
// truth value of the stored files and the model state.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace brimot {

// Text without its trailing blanks.
inline std::string_view rtrim(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}

// Text cut or blank-padded to exactly n characters.
inline std::string pad(std::string_view s, std::size_t n) {
  std::string r(s.substr(0, std::min(n, s.size())));
  r.resize(n, ' ');
  return r;
}

// Texts compared as the system compares them: trailing blanks do not count.
inline bool same_text(std::string_view a, std::string_view b) { return rtrim(a) == rtrim(b); }

// A text of exactly N characters, blank-padded (C*N).
template <std::size_t N>
class Chars {
 public:
  static constexpr std::size_t length = N;
  Chars() { c_.fill(' '); }
  Chars(std::string_view s) { assign(s); }    // NOLINT: implicit like a character assignment
  Chars(const char* s) { assign(s); }         // NOLINT
  Chars(const std::string& s) { assign(s); }  // NOLINT
  Chars& operator=(std::string_view s) {
    assign(s);
    return *this;
  }
  Chars& operator=(const char* s) { return *this = std::string_view(s); }
  Chars& operator=(const std::string& s) { return *this = std::string_view(s); }
  void assign(std::string_view s) {
    std::size_t n = std::min(N, s.size());
    std::copy_n(s.data(), n, c_.data());
    std::fill(c_.begin() + n, c_.end(), ' ');
  }
  std::string_view full() const { return {c_.data(), N}; }    // all N characters
  std::string_view trimmed() const { return rtrim(full()); }  // without trailing blanks
  std::string str() const { return std::string(trimmed()); }
  bool blank() const { return trimmed().empty(); }
  char& operator[](std::size_t i) { return c_[i]; }  // 0-based
  char operator[](std::size_t i) const { return c_[i]; }
  char* data() { return c_.data(); }
  const char* data() const { return c_.data(); }
  friend bool operator==(const Chars& a, std::string_view b) { return a.trimmed() == rtrim(b); }
  template <std::size_t M>
  friend bool operator==(const Chars& a, const Chars<M>& b) {
    return a.trimmed() == b.trimmed();
  }

 private:
  std::array<char, N> c_;
};

// L4: a 32-bit truth value (0 false, anything else true), as stored.
struct L4 {
  int32_t v = 0;
  constexpr L4() = default;
  constexpr L4(bool b) : v(b ? 1 : 0) {}              // NOLINT
  constexpr operator bool() const { return v != 0; }  // NOLINT
};

}  // namespace brimot
