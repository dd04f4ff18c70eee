// Exact rounding of F, E and G fields over many values, against std::to_chars (which rounds the
// exact binary value half to even, as gfortran does). Fields are wide enough that neither
// asterisks nor the dropped leading zero come into play; those are in the reference table.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "io/format.h"

namespace {

using brimot::io::format;
using brimot::io::Out;

std::string right(const std::string& s, int w) {
  if (static_cast<int>(s.size()) > w) return std::string(w, '*');
  return std::string(w - s.size(), ' ') + s;
}

template <class T>
std::string chars(T v, std::chars_format f, int prec) {
  char buf[1024];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, f, prec);
  return std::string(buf, r.ptr);
}

// Fw.d as gfortran writes it when the field has room: "-" and the digits, a point after them
// when d is 0.
template <class T>
std::string want_f(T v, int w, int d) {
  std::string s = chars(v, std::chars_format::fixed, d);
  if (d == 0) s += '.';
  if (std::signbit(v) && s[0] != '-') s = "-" + s;
  return right(s, w);
}

// d significant digits and the exponent X of 0.ddd x 10^X.
template <class T>
std::string sig(T v, int d, int& x) {
  if (v == 0) {
    x = 0;
    return std::string(d, '0');
  }
  const std::string s = chars(std::fabs(v), std::chars_format::scientific, d - 1);
  const auto e = s.find('e');
  std::string digits = s.substr(0, 1) + (d > 1 ? s.substr(2, d - 1) : "");
  x = std::atoi(s.c_str() + e + 1) + 1;
  return digits;
}

template <class T>
std::string want_e(T v, int w, int d, int e) {
  int x = 0;
  const std::string digits = sig(v, d, x);
  const int ax = std::abs(x);
  std::string ex;
  if (e > 0) {
    ex = std::to_string(ax);
    if (static_cast<int>(ex.size()) > e) return std::string(w, '*');  // exponent too wide
    ex = std::string(e - ex.size(), '0') + ex;
    ex = std::string("E") + (x < 0 ? "-" : "+") + ex;
  } else if (ax <= 99) {
    ex = std::string("E") + (x < 0 ? "-" : "+") + (ax < 10 ? "0" : "") + std::to_string(ax);
  } else {
    ex = std::string(x < 0 ? "-" : "+") + std::to_string(ax);
  }
  return right(std::string(std::signbit(v) ? "-" : "") + "0." + digits + ex, w);
}

template <class T>
std::string want_g(T v, int w, int d, int e) {
  int x = 0;
  sig(v, d, x);
  const int n = e > 0 ? e + 2 : 4;
  if (v == 0) return want_f(v, w - n, d - 1) + std::string(n, ' ');
  if (x >= 0 && x <= d) return want_f(v, w - n, d - x) + std::string(n, ' ');
  return want_e(v, w, d, e);
}

struct Lcg {
  uint64_t x = 0x2545F4914F6CDD1Dull;
  uint64_t next() {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return x;
  }
  double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }
};

// Values of every kind the fields meet: everyday magnitudes, exact halves at the rounding
// digit, values just beside powers of ten, and random bit patterns over the whole range.
template <class T>
std::vector<T> values() {
  Lcg g;
  std::vector<T> v;
  for (int i = 0; i < 20000; ++i) v.push_back(static_cast<T>((g.unit() - 0.5) * 2e6));
  for (int i = 0; i < 20000; ++i) {
    v.push_back(static_cast<T>(
        static_cast<double>(static_cast<int64_t>(g.next() % 2000000) - 1000000) / 8.0));
  }
  for (int i = 0; i < 20000; ++i) {
    v.push_back(static_cast<T>((g.unit() * 2 - 1) * std::pow(10.0, g.unit() * 60 - 30)));
  }
  for (int p = -30; p <= 30; ++p) {
    const T t = static_cast<T>(std::pow(10.0, p));
    v.push_back(t);
    v.push_back(std::nextafter(t, T{0}));
    v.push_back(std::nextafter(t, T{1e38}));
    v.push_back(-t);
  }
  using U = std::conditional_t<sizeof(T) == 8, uint64_t, uint32_t>;
  for (int i = 0; i < 20000; ++i) {
    const T x = std::bit_cast<T>(static_cast<U>(g.next()));
    if (std::isfinite(x)) v.push_back(x);
  }
  v.push_back(T{0});
  v.push_back(-T{0});
  return v;
}

template <class T>
void check_all() {
  struct Field {
    char kind;
    int w, d, e;
  };
  const Field fields[] = {
      {'F', 60, 2, 0}, {'F', 60, 0, 0},  {'F', 60, 7, 0},  {'F', 70, 19, 0}, {'F', 70, 20, 0},
      {'E', 15, 7, 0}, {'E', 30, 16, 0}, {'E', 30, 19, 0}, {'E', 30, 20, 3}, {'E', 12, 1, 3},
      {'G', 15, 7, 2}, {'G', 24, 15, 3}, {'G', 30, 19, 3}, {'G', 12, 3, 0},  {'G', 40, 25, 3},
  };
  const auto vs = values<T>();
  int failures = 0;
  for (const Field& f : fields) {
    std::string fmt = "(" + std::string(1, f.kind) + std::to_string(f.w) + "." +
                      std::to_string(f.d) + (f.e ? "E" + std::to_string(f.e) : "") + ")";
    for (T v : vs) {
      if (f.kind == 'F' && !(std::fabs(v) < 1e30)) continue;
      const std::string want = (f.kind == 'F'   ? want_f(v, f.w, f.d)
                                : f.kind == 'E' ? want_e(v, f.w, f.d, f.e)
                                                : want_g(v, f.w, f.d, f.e)) +
                               "\n";
      const std::string got = format(fmt, {Out(v)});
      if (got != want && ++failures <= 20) {
        ADD_FAILURE() << fmt << " of " << chars(v, std::chars_format::scientific, 20) << ": got ["
                      << got << "] want [" << want << "]";
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

TEST(Rounding, DoublePrecisionFieldsRoundTheExactBinaryValue) { check_all<double>(); }
TEST(Rounding, SinglePrecisionFieldsRoundTheExactBinaryValue) { check_all<float>(); }

// Reading: every field the writer makes, read back free-format and formatted, gives the value
// std::from_chars makes of the same digits (the correctly rounded one).
template <class T>
void check_reads() {
  const char* formats[] = {"(f13.2)", "(g15.7e2)", "(e24.16e3)",
                           "(f30.9)", "(e12.3)",   "(g24.15e3)"};
  int failures = 0;
  for (const char* fmt : formats) {
    for (T v : values<T>()) {
      if (!(std::fabs(v) < 1e30)) continue;
      std::string text = format(fmt, {Out(v)});
      text.pop_back();  // the record end
      if (text.find('*') != std::string::npos) continue;
      // The oracle: the same text without blanks, with the exponent letter that from_chars takes.
      std::string digits;
      for (char c : text) {
        if (c != ' ') digits += c;
      }
      const auto e = digits.find_first_of("+-", 1);
      if (e != std::string::npos && digits[e - 1] != 'E') digits.insert(e, "E");
      T want{};
      std::from_chars(digits.data(), digits.data() + digits.size(), want);
      T listed = -1;
      T formatted = -1;
      const auto st1 = brimot::io::read_list(text, {listed});
      const std::string rfmt = "(f" + std::to_string(text.size()) + ".0)";
      const auto st2 = brimot::io::read_formatted(text, rfmt, {formatted});
      if ((st1 != brimot::io::IoStat::Ok || st2 != brimot::io::IoStat::Ok ||
           std::bit_cast<std::conditional_t<sizeof(T) == 8, uint64_t, uint32_t>>(listed) !=
               std::bit_cast<std::conditional_t<sizeof(T) == 8, uint64_t, uint32_t>>(want) ||
           formatted != want) &&
          ++failures <= 20) {
        ADD_FAILURE() << "[" << text << "]: list "
                      << chars(listed, std::chars_format::scientific, 20) << " formatted "
                      << chars(formatted, std::chars_format::scientific, 20) << " want "
                      << chars(want, std::chars_format::scientific, 20);
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

TEST(Rounding, ReadsRoundTheDecimalOnceToDoublePrecision) { check_reads<double>(); }
TEST(Rounding, ReadsRoundTheDecimalOnceToSinglePrecision) { check_reads<float>(); }

}  // namespace
