// Formatted and free-format output.
#include "io/format.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "io/format_parse.h"

namespace brimot::io {

namespace {

using fmt::Item;
using fmt::Op;

// memcpy that takes the empty view of a null pointer.
void copy_chars(char* to, const char* from, std::size_t n) {
  if (n != 0) std::memcpy(to, from, n);
}

// Large enough for any fixed-point number of at most 400 decimals (309 + 1 + 400 digits).
constexpr std::size_t kNumBuf = 768;

// The record being written: from `start` in `out`; `pos` is the column (0-based). Columns
// skipped by X or T and never written are not part of the record. `out` is grown in blank-filled
// steps and cut to the text written (`len`) by close(), so that a field costs no reallocation.
struct Record {
  static constexpr std::size_t kSlack = 128;
  std::string& out;
  std::size_t start;
  std::size_t len;  // end of the text written so far
  std::size_t pos = 0;

  explicit Record(std::string& o) : out(o), start(o.size()), len(o.size()) {}

  // `w` characters at the current column; the gap to it, if any, is blank.
  char* field(std::size_t w) {
    const std::size_t end = start + pos + w;
    if (end > len) {
      if (end > out.size()) out.resize(end + kSlack, ' ');
      len = end;
    }
    char* p = out.data() + start + pos;
    pos += w;
    return p;
  }
  void put(std::string_view s) { copy_chars(field(s.size()), s.data(), s.size()); }
  void end_record() {
    if (len == out.size()) out.resize(len + kSlack, ' ');
    out[len++] = '\n';
    start = len;
    pos = 0;
  }
  void close() { out.resize(len); }
};

void stars(char* p, std::size_t w) { std::memset(p, '*', w); }

// Right-justifies `s` in the `w` characters at `p`; asterisks when it does not fit.
void right(char* p, std::size_t w, std::string_view s) {
  if (s.size() > w) return stars(p, w);
  std::memset(p, ' ', w - s.size());
  copy_chars(p + (w - s.size()), s.data(), s.size());
}

// Infinity and NaN as gfortran writes them: the longest form that fits the field (w 0: no
// limit); empty when none fits.
std::string_view nonfinite_text(double v, std::size_t w) {
  if (w == 0) w = 9;
  if (std::isnan(v)) return w >= 3 ? "NaN" : "";
  if (v > 0) return w >= 8 ? "Infinity" : (w >= 3 ? "Inf" : "");
  return w >= 9 ? "-Infinity" : (w >= 4 ? "-Inf" : "");
}

void put_nonfinite(char* p, std::size_t w, double v) {
  const std::string_view s = nonfinite_text(v, w);
  if (s.empty()) return stars(p, w);
  right(p, w, s);
}

// ---- Iw.m ----------------------------------------------------------------------------------

// The text of Iw.m (m < 0: none) in `buf`; returns its length.
std::size_t int_text(char* buf, int32_t v, int32_t m) {
  char digits[16];
  std::size_t nd = 0;
  uint32_t u = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
  while (u != 0) {
    digits[nd++] = static_cast<char>('0' + u % 10);
    u /= 10;
  }
  // Iw writes one digit for 0, Iw.0 none.
  const std::size_t want = m < 0 ? 1 : static_cast<std::size_t>(m);
  std::size_t n = 0;
  if (v < 0) buf[n++] = '-';
  for (std::size_t k = nd; k < want; ++k) buf[n++] = '0';
  while (nd > 0) buf[n++] = digits[--nd];
  return n;
}

void put_int(Record& r, const Item& it, int32_t v) {
  char buf[kNumBuf];  // m is at most 400
  const std::size_t n = int_text(buf, v, it.d);
  if (it.w == 0) return r.put({buf, n});
  right(r.field(static_cast<std::size_t>(it.w)), static_cast<std::size_t>(it.w), {buf, n});
}

// ---- Exact decimal rounding -----------------------------------------------------------------
//
// Every number is rounded exactly from its binary value, half to even, as gfortran does. The fast
// path scales the value's integer significand by a power of ten in 128-bit arithmetic; values
// outside its range go through std::to_chars, which rounds the same way.

using u128 = unsigned __int128;

constexpr uint64_t kPow10[20] = {1ull,
                                 10ull,
                                 100ull,
                                 1000ull,
                                 10000ull,
                                 100000ull,
                                 1000000ull,
                                 10000000ull,
                                 100000000ull,
                                 1000000000ull,
                                 10000000000ull,
                                 100000000000ull,
                                 1000000000000ull,
                                 10000000000000ull,
                                 100000000000000ull,
                                 1000000000000000ull,
                                 10000000000000000ull,
                                 100000000000000000ull,
                                 1000000000000000000ull,
                                 10000000000000000000ull};

// A positive finite value as m x 2^e with m an integer below 2^53.
struct Binary {
  uint64_t m;
  int e;
};

Binary binary(double a) {
  const auto bits = std::bit_cast<uint64_t>(a);
  const auto field = static_cast<int>(bits >> 52);  // a is positive: no sign bit
  const uint64_t frac = bits & ((uint64_t{1} << 52) - 1);
  Binary b = field == 0 ? Binary{frac, -1074} : Binary{frac | (uint64_t{1} << 52), field - 1075};
  // Without its trailing zero bits the significand keeps more products within 64 bits (a
  // single-precision value has at least 29 of them).
  if (b.m == 0) return b;
  const int tz = std::countr_zero(b.m);
  b.m >>= tz;
  b.e += tz;
  return b;
}

int bits(u128 v) {
  const auto hi = static_cast<uint64_t>(v >> 64);
  return hi != 0 ? 64 + std::bit_width(hi) : std::bit_width(static_cast<uint64_t>(v));
}

// q = a x 10^k rounded half to even; false when outside the fast path's range.
bool scaled_round(Binary b, int k, uint64_t& q) {
  u128 qq = 0;
  if (k >= 0) {
    if (k > 19) return false;
    const u128 p = static_cast<u128>(b.m) * kPow10[k];  // below 2^117
    if (b.e >= 0) {
      if (bits(p) + b.e > 127) return false;
      qq = p << b.e;
    } else {
      const int s = -b.e;
      if (s >= 118) {
        q = 0;  // below half a unit
        return true;
      }
      qq = p >> s;
      const u128 rem = p - (qq << s);
      const u128 half = static_cast<u128>(1) << (s - 1);
      if (rem > half || (rem == half && (qq & 1) != 0)) ++qq;
    }
  } else {
    if (k < -19) return false;
    u128 num = b.m;
    u128 den = kPow10[-k];
    if (b.e >= 0) {
      if (bits(num) + b.e > 127) return false;
      num <<= b.e;
    } else {
      if (bits(den) - b.e > 127) return false;
      den <<= -b.e;
    }
    if (((num | den) >> 64) == 0) {  // 64-bit division where it suffices
      const auto n64 = static_cast<uint64_t>(num);
      const auto d64 = static_cast<uint64_t>(den);
      uint64_t q64 = n64 / d64;
      const uint64_t rem = n64 - q64 * d64;
      const uint64_t rest = d64 - rem;
      if (rem > rest || (rem == rest && (q64 & 1) != 0)) ++q64;
      q = q64;
      return true;
    }
    qq = num / den;
    const u128 rem = num - qq * den;
    const u128 rest = den - rem;
    if (rem > rest || (rem == rest && (qq & 1) != 0)) ++qq;
  }
  if ((qq >> 64) != 0) return false;
  q = static_cast<uint64_t>(qq);
  return true;
}

// The number of decimal digits of q (1 for 0).
int digit_count(uint64_t q) {
  const int t = (std::bit_width(q) * 1233) >> 12;  // 1233 / 4096 ~ log10(2)
  return t + (q >= kPow10[t] ? 1 : 0) + (q == 0 ? 1 : 0);
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The digits of q, at least `min` of them (leading zeros), at `buf`; returns their count.
int decimal(char* buf, uint64_t q, int min) {
  const int n = std::max(digit_count(q), min);
  char* p = buf + n;
  while (q >= 10) {
    const auto k = static_cast<std::size_t>(q % 100) * 2;
    q /= 100;
    *--p = kDigitPairs[k + 1];
    *--p = kDigitPairs[k];
  }
  if (p > buf) *--p = static_cast<char>('0' + q);
  while (p > buf) *--p = '0';
  return n;
}

// A decimal number as text: `nd` digits of which the last `nfrac` follow the point.
struct Decimal {
  char digits[kNumBuf];
  int nd = 0;
  int nfrac = 0;
};

// |v| rounded to d decimals; false when it does not fit the buffer.
template <class T>
bool round_fixed(Decimal& out, T v, int d) {
  const double a = std::fabs(static_cast<double>(v));
  uint64_t q = 0;
  out.nfrac = d;
  if (d <= 19 && (a == 0 || scaled_round(binary(a), d, q))) {
    out.nd = decimal(out.digits, q, 1);
    return true;
  }
  char buf[kNumBuf];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed, d);
  if (res.ec != std::errc{}) return false;
  out.nd = 0;
  for (const char* c = buf; c < res.ptr; ++c) {
    if (*c != '.') out.digits[out.nd++] = *c;
  }
  return true;
}

// d significant digits of |v| (exactly rounded) and the exponent X of the form 0.ddd x 10^X;
// false when d is too large for the buffer.
template <class T>
bool round_significant(Decimal& out, T v, int d, int& x) {
  out.nd = d;
  if (v == 0) {
    std::memset(out.digits, '0', static_cast<std::size_t>(d));
    x = 0;
    return true;
  }
  const double a = std::fabs(static_cast<double>(v));
  if (d <= 19) {
    const Binary b = binary(a);
    // From 2^(be-1) <= a < 2^be: X or X - 1; 78913 / 2^18 is log10(2) closely enough to give
    // the exact floor over the whole exponent range.
    int est = (((b.e + std::bit_width(b.m) - 1) * 78913) >> 18) + 1;
    for (int tries = 0; tries < 4; ++tries) {
      uint64_t q = 0;
      if (!scaled_round(b, d - est, q)) break;
      if (q >= kPow10[d]) {
        ++est;
      } else if (q < kPow10[d - 1]) {
        --est;
      } else {
        decimal(out.digits, q, d);
        x = est;
        return true;
      }
    }
  }
  char buf[kNumBuf];
  const auto res =
      std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, d - 1);
  if (res.ec != std::errc{}) return false;
  // buf: "d.ddde+XX", or "de+XX" when d is 1.
  out.digits[0] = buf[0];
  const char* p = buf + 1;
  if (*p == '.') {
    copy_chars(out.digits + 1, p + 1, static_cast<std::size_t>(d - 1));
    p += d;
  }
  int ex = 0;
  std::from_chars(p + (p[1] == '+' ? 2 : 1), res.ptr, ex);
  x = ex + 1;
  return true;
}

// ---- Fw.d ----------------------------------------------------------------------------------

// The width of the F text of `n`, and whether it is written without the zero before the point:
// that zero is dropped when the field would be too narrow with it, and always in F0.d, as
// gfortran does ("0." keeps it). A width above w means asterisks.
struct FixedShape {
  int nint;   // integer digits written (0: none, the value is below 1)
  bool zero;  // a "0" before the point
  int width;
};

FixedShape fixed_shape(const Decimal& n, bool neg, int w) {
  int nint = n.nd - n.nfrac;
  int first = 0;  // leading zeros of the integer part are not written
  while (nint > 0 && n.digits[first] == '0') {
    ++first;
    --nint;
  }
  if (nint < 0) nint = 0;
  FixedShape s{nint, nint == 0, (neg ? 1 : 0) + std::max(nint, 1) + 1 + n.nfrac};
  if (s.zero && n.nfrac > 0 && (w == 0 || s.width == w + 1)) {
    s.zero = false;
    --s.width;
  }
  return s;
}

// Writes the F text of `n` right-justified in p[0..w), w >= the shape's width.
void write_fixed(char* p, int w, const Decimal& n, const FixedShape& s, bool neg) {
  char* t = p + w;
  int k = n.nd - 1;  // the digit written next, from the right
  for (int i = 0; i < n.nfrac; ++i) *--t = k >= 0 ? n.digits[k--] : '0';
  *--t = '.';
  for (int i = 0; i < s.nint; ++i) *--t = n.digits[k--];
  if (s.zero) *--t = '0';
  if (neg) *--t = '-';
  std::memset(p, ' ', static_cast<std::size_t>(t - p));
}

template <class T>
void put_fixed(Record& r, const Item& it, T v) {
  const std::size_t w = static_cast<std::size_t>(it.w);
  if (!std::isfinite(v)) {
    if (w == 0) return r.put(nonfinite_text(v, 0));
    return put_nonfinite(r.field(w), w, v);
  }
  Decimal n;
  if (!round_fixed(n, v, it.d)) return w == 0 ? r.put("*") : stars(r.field(w), w);
  const bool neg = std::signbit(v);
  const FixedShape s = fixed_shape(n, neg, it.w);
  if (w == 0) return write_fixed(r.field(static_cast<std::size_t>(s.width)), s.width, n, s, neg);
  char* p = r.field(w);
  if (s.width > it.w) return stars(p, w);
  write_fixed(p, it.w, n, s, neg);
}

// ---- Ew.d, Ew.dEe, Dw.d -------------------------------------------------------------------

// Writes "0.ddd" and the exponent of d significant digits right-justified in p[0..w):
// E+XX (or +XXX for 99 < |X| <= 999) without Ee, E+ and e digits with it; asterisks when the
// exponent or the number does not fit.
void write_exp(char* p, int w, const Decimal& n, int x, int e, char letter, bool neg) {
  char* t = p + w;
  const int ax = x < 0 ? -x : x;
  int ndig = 0;
  bool with_letter = true;
  if (e > 0) {
    ndig = e;
    if (e < 10 && ax >= static_cast<int>(kPow10[e])) return stars(p, static_cast<std::size_t>(w));
  } else if (ax <= 99) {
    ndig = 2;
  } else if (ax <= 999) {
    ndig = 3;
    with_letter = false;
  } else {
    return stars(p, static_cast<std::size_t>(w));
  }
  const int nex = ndig + 1 + (with_letter ? 1 : 0);
  int need = (neg ? 1 : 0) + 2 + n.nd + nex;
  bool zero = true;
  if (need > w) {
    if (need - 1 != w) return stars(p, static_cast<std::size_t>(w));
    zero = false;
    --need;
  }
  for (int i = 0, q = ax; i < ndig; ++i, q /= 10) *--t = static_cast<char>('0' + q % 10);
  *--t = x < 0 ? '-' : '+';
  if (with_letter) *--t = letter;
  for (int k = n.nd - 1; k >= 0; --k) *--t = n.digits[k];
  *--t = '.';
  if (zero) *--t = '0';
  if (neg) *--t = '-';
  std::memset(p, ' ', static_cast<std::size_t>(t - p));
}

template <class T>
void put_exp(Record& r, const Item& it, T v, char letter) {
  const std::size_t w = static_cast<std::size_t>(it.w);
  char* p = r.field(w);
  if (!std::isfinite(v)) return put_nonfinite(p, w, v);
  Decimal n;
  int x = 0;
  if (it.d <= 0 || !round_significant(n, v, it.d, x)) return stars(p, w);
  write_exp(p, it.w, n, x, it.e, letter, std::signbit(v));
}

// ---- Gw.d, Gw.dEe --------------------------------------------------------------------------

// F form when 0.1 <= |v rounded to d digits| < 10^d (and for 0), then 4 blanks (e + 2 with
// Ee); E form otherwise.
template <class T>
void put_general(Record& r, const Item& it, T v) {
  const std::size_t w = static_cast<std::size_t>(it.w);
  char* p = r.field(w);
  if (!std::isfinite(v)) return put_nonfinite(p, w, v);
  Decimal n;
  int x = 0;
  if (it.d <= 0 || !round_significant(n, v, it.d, x)) return stars(p, w);
  const bool neg = std::signbit(v);
  const bool zero = v == 0;
  if (zero || (x >= 0 && x <= it.d)) {
    // The same significant digits, X of them before the point; 0 takes d - 1 decimals.
    const int blanks = it.e > 0 ? it.e + 2 : 4;
    const int fw = it.w - blanks;
    n.nfrac = zero ? it.d - 1 : it.d - x;
    const FixedShape s = fixed_shape(n, neg, fw);
    if (fw <= 0 || s.width > fw) return stars(p, w);
    write_fixed(p, fw, n, s, neg);
    std::memset(p + fw, ' ', static_cast<std::size_t>(blanks));
    return;
  }
  write_exp(p, it.w, n, x, it.e, 'E', neg);
}

// ---- A, L ----------------------------------------------------------------------------------

void put_text(Record& r, const Item& it, std::string_view s) {
  if (it.w < 0) return r.put(s);
  const std::size_t w = static_cast<std::size_t>(it.w);
  char* p = r.field(w);
  if (s.size() >= w) {
    copy_chars(p, s.data(), w);  // the leftmost w characters
  } else {
    std::memset(p, ' ', w - s.size());
    copy_chars(p + (w - s.size()), s.data(), s.size());
  }
}

void put_logical(Record& r, const Item& it, bool v) {
  const std::size_t w = it.w < 0 ? 2 : static_cast<std::size_t>(it.w);
  char* p = r.field(w);
  std::memset(p, ' ', w - 1);
  p[w - 1] = v ? 'T' : 'F';
}

// A value given to a descriptor of another type: a field of asterisks, as wide as the field,
// or for A without a width as the value's storage size in bytes.
void put_mismatch(Record& r, const Item& it, const Out& v) {
  std::size_t w = static_cast<std::size_t>(it.w);
  if (it.w < 0) w = it.op == Op::L ? 2 : (v.kind == Out::Kind::R8 ? 8 : 4);
  if (w == 0) w = 1;
  stars(r.field(w), w);
}

void put_item(Record& r, const Item& it, const Out& v) {
  using K = Out::Kind;
  switch (it.op) {
    case Op::I:
      if (v.kind == K::I4) return put_int(r, it, v.i);
      break;
    case Op::F:
      if (v.kind == K::R8) return put_fixed(r, it, v.d);
      if (v.kind == K::R4) return put_fixed(r, it, v.f);
      break;
    case Op::E:
    case Op::D: {
      const char letter = it.op == Op::E ? 'E' : 'D';
      if (v.kind == K::R8) return put_exp(r, it, v.d, letter);
      if (v.kind == K::R4) return put_exp(r, it, v.f, letter);
      break;
    }
    case Op::G:
      switch (v.kind) {
        case K::R8:
          return put_general(r, it, v.d);
        case K::R4:
          return put_general(r, it, v.f);
        case K::I4: {
          Item i = it;
          i.d = -1;
          return put_int(r, i, v.i);
        }
        case K::L4:
          return put_logical(r, it, v.i != 0);
        case K::Text:
          return put_text(r, it, v.s);
      }
      break;
    case Op::A:
      if (v.kind == K::Text) return put_text(r, it, v.s);
      break;
    case Op::L:
      if (v.kind == K::L4) return put_logical(r, it, v.i != 0);
      break;
    default:
      break;
  }
  put_mismatch(r, it, v);
}

}  // namespace

void format_to(std::string& out, std::string_view fmt_text, std::span<const Out> items) {
  const fmt::Format& f = fmt::compiled(fmt_text);
  Record r(out);
  if (!f.error.empty()) {
    // A programming fault; the record shows it rather than passing for data.
    r.put("*** invalid format ");
    r.put(fmt_text);
    r.end_record();
    r.close();
    return;
  }
  fmt::Walker walk(f);
  std::size_t k = 0;
  const std::size_t n = items.size();
  bool open = false;
  for (;;) {
    const Item& it = walk.next();
    switch (it.op) {
      case Op::I:
      case Op::F:
      case Op::E:
      case Op::D:
      case Op::G:
      case Op::A:
      case Op::L:
        if (k == n) goto done;
        put_item(r, it, items[k++]);
        break;
      case Op::Lit:
        r.put(std::string_view(f.lits).substr(static_cast<std::size_t>(it.n),
                                              static_cast<std::size_t>(it.len)));
        break;
      case Op::X:
      case Op::T:
      case Op::TL:
        r.pos = fmt::tab_to(r.pos, it);
        break;
      case Op::Slash:
        for (int32_t j = 0; j < it.rep; ++j) r.end_record();
        break;
      case Op::Colon:
        if (k == n) goto done;
        break;
      case Op::Dollar:
        open = true;
        break;
      case Op::Open:
      case Op::Close:
        break;  // taken by the walker
      case Op::End:
        // Reversion: a new record.
        if (k == n || !f.revert_has_data) goto done;
        r.end_record();
        open = false;
        walk.revert();
        break;
    }
  }
done:
  if (!open) r.end_record();
  r.close();
}

std::string format(std::string_view fmt_text, std::initializer_list<Out> items) {
  std::string s;
  format_to(s, fmt_text, std::span<const Out>(items.begin(), items.size()));
  return s;
}

bool format_keeps_record_open(std::string_view fmt_text) {
  return fmt::compiled(fmt_text).ends_open;
}

std::string format_problem(std::string_view fmt_text) { return fmt::compiled(fmt_text).error; }

void list_to(std::string& out, std::span<const Out> items) {
  Record r(out);
  // I12, G15.7E2, G24.15E3 and L2.
  static constexpr Item i4{Op::I, 1, 12};
  static constexpr Item g4{Op::G, 1, 15, 7, 2};
  static constexpr Item g8{Op::G, 1, 24, 15, 3};
  static constexpr Item l2{Op::L, 1, 2};
  r.put(" ");
  for (const Out& v : items) {
    switch (v.kind) {
      case Out::Kind::I4:
        put_int(r, i4, v.i);
        break;
      case Out::Kind::R4:
        put_general(r, g4, v.f);
        break;
      case Out::Kind::R8:
        put_general(r, g8, v.d);
        break;
      case Out::Kind::L4:
        put_logical(r, l2, v.i != 0);
        break;
      case Out::Kind::Text:
        r.put(v.s);
        break;
    }
  }
  r.end_record();
  r.close();
}

}  // namespace brimot::io
