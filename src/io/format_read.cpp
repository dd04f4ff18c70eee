// Formatted and free-format input.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "io/format.h"
#include "io/format_parse.h"

namespace brimot::io {

IoStat TextSource::next(std::string_view& record) {
  if (done_) return IoStat::End;
  std::size_t e = text_.find('\n', pos_);
  if (e == std::string_view::npos) {
    record = text_.substr(pos_);
    done_ = true;
  } else {
    record = text_.substr(pos_, e - pos_);
    pos_ = e + 1;
    if (pos_ >= text_.size()) done_ = true;
  }
  if (!record.empty() && record.back() == '\r') record.remove_suffix(1);
  return IoStat::Ok;
}

namespace {

using fmt::Item;
using fmt::Op;

// memcpy that takes the empty view of a null pointer.
void copy_chars(char* to, const char* from, std::size_t n) {
  if (n != 0) std::memcpy(to, from, n);
}

// The record being read and the column in it (0-based); columns past its end read as blanks.
struct Cursor {
  RecordSource& src;
  std::string_view rec{};
  std::size_t pos = 0;

  IoStat next() {
    const IoStat s = src.next(rec);
    if (s == IoStat::Ok && !rec.empty() && rec.back() == '\r') rec.remove_suffix(1);
    pos = 0;
    return s;
  }
  // The part of the next w columns that lies inside the record.
  std::string_view take(std::size_t w) {
    std::string_view f = pos < rec.size() ? rec.substr(pos, w) : std::string_view{};
    pos += w;
    return f;
  }
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Stores `s` in a text variable, left-justified and cut or blank-padded to its length.
void store_text(const In& v, std::string_view s) {
  if (v.len < 0) {
    const std::size_t len = static_cast<std::size_t>(-v.len);
    char* p = static_cast<char*>(v.p);
    const std::size_t n = std::min(len, s.size());
    copy_chars(p, s.data(), n);
    std::memset(p + n, ' ', len - n);
  } else {
    auto& str = *static_cast<std::string*>(v.p);
    const std::size_t len = static_cast<std::size_t>(v.len);
    str.assign(s.substr(0, std::min(len, s.size())));
    str.resize(len, ' ');
  }
}

std::size_t text_length(const In& v) {
  return static_cast<std::size_t>(v.len < 0 ? -v.len : v.len);
}

// An integer: optional sign, then digits; blanks are ignored and a blank field is 0.
IoStat parse_int(std::string_view f, int32_t& out) {
  std::size_t i = 0;
  auto skip = [&] {
    while (i < f.size() && is_blank(f[i])) ++i;
  };
  skip();
  if (i == f.size()) {
    out = 0;
    return IoStat::Ok;
  }
  bool neg = false;
  if (f[i] == '+' || f[i] == '-') neg = f[i++] == '-';
  int64_t v = 0;
  bool any = false;
  for (; i < f.size(); ++i) {
    const char c = f[i];
    if (is_blank(c)) continue;
    if (!is_digit(c)) return IoStat::Error;
    any = true;
    v = v * 10 + (c - '0');
    if (v > int64_t{1} << 31) return IoStat::Error;
  }
  if (!any) return IoStat::Error;
  if (neg) v = -v;
  if (v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min()) {
    return IoStat::Error;
  }
  out = static_cast<int32_t>(v);
  return IoStat::Ok;
}

// A real number: optional sign, digits with an optional decimal point, an optional exponent
// (E, D or Q with an optional sign, or a sign alone). Without a decimal point the last `d`
// digits are decimals. Blanks are ignored and a blank field is 0. A value too large for the
// variable, Infinity and NaN are errors; a value too small for it is 0.
//
// The general form: the digits and the exponent rewritten for std::from_chars, which rounds
// correctly whatever their number.
template <class T>
IoStat parse_real_general(std::string_view f, int d, T& out) {
  char small[256];
  std::string big;
  char* buf = small;
  if (f.size() + 24 > sizeof small) {
    big.resize(f.size() + 24);
    buf = big.data();
  }
  std::size_t n = 0;
  std::size_t i = 0;
  auto skip = [&] {
    while (i < f.size() && is_blank(f[i])) ++i;
  };
  skip();
  if (i == f.size()) {
    out = 0;
    return IoStat::Ok;
  }
  bool neg = false;
  if (f[i] == '+' || f[i] == '-') neg = f[i++] == '-';
  if (neg) buf[n++] = '-';
  const std::size_t first_digit = n;
  bool point = false;
  int64_t decimals = 0;
  for (; i < f.size(); ++i) {
    const char c = f[i];
    if (is_blank(c)) continue;
    if (is_digit(c)) {
      buf[n++] = c;
      if (point) ++decimals;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  const std::size_t ndigits = n - first_digit;
  if (ndigits == 0) return IoStat::Error;
  int64_t ex = 0;
  if (i < f.size()) {
    char c = f[i];
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q') {
      ++i;
      skip();
      if (i == f.size()) return IoStat::Error;
      c = f[i];
    }
    bool eneg = false;
    if (c == '+' || c == '-') {
      eneg = c == '-';
      ++i;
    }
    bool any = false;
    for (; i < f.size(); ++i) {
      const char e = f[i];
      if (is_blank(e)) continue;
      if (!is_digit(e)) return IoStat::Error;
      any = true;
      if (ex < 100000000) ex = ex * 10 + (e - '0');
    }
    if (!any) return IoStat::Error;
    if (eneg) ex = -ex;
  }
  const int64_t scale = ex - (point ? decimals : d);
  buf[n++] = 'e';
  const auto er = std::to_chars(buf + n, buf + n + 20, scale);
  n = static_cast<std::size_t>(er.ptr - buf);
  T v{};
  const auto res = std::from_chars(buf, buf + n, v);
  if (res.ec == std::errc::result_out_of_range) {
    // Underflow gives a signed 0, overflow an error.
    std::size_t z = first_digit;
    while (z < first_digit + ndigits && buf[z] == '0') ++z;
    const int64_t sig = static_cast<int64_t>(first_digit + ndigits - z);
    if (sig + scale - 1 >= 0) return IoStat::Error;
    v = neg ? -T{0} : T{0};
  } else if (res.ec != std::errc{} || res.ptr != buf + n || !std::isfinite(v)) {
    return IoStat::Error;
  }
  out = v;
  return IoStat::Ok;
}

// The same, reading the digits once: when the significand and the power of ten are both exact
// in T, one multiplication or division rounds correctly (the common case: a few significant
// digits and a small exponent); anything else goes to the general form.
template <class T>
IoStat parse_real(std::string_view f, int d, T& out) {
  constexpr uint64_t kExactInt = sizeof(T) == 8 ? (uint64_t{1} << 53) : (uint64_t{1} << 24);
  constexpr int kExactPow = sizeof(T) == 8 ? 22 : 10;
  static constexpr T kPow[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const char* c = f.data();
  const char* end = c + f.size();
  while (c < end && *c == ' ') ++c;
  while (end > c && end[-1] == ' ') --end;
  if (c == end) {
    out = 0;
    return IoStat::Ok;
  }
  bool neg = false;
  if (*c == '+' || *c == '-') neg = *c++ == '-';
  uint64_t m = 0;
  int ndigits = 0;
  int frac = 0;
  bool point = false;
  bool any = false;
  for (; c < end; ++c) {
    const char ch = *c;
    if (is_digit(ch)) {
      if (ndigits == 18) return parse_real_general(f, d, out);
      any = true;
      m = m * 10 + static_cast<uint64_t>(ch - '0');
      if (m != 0) ++ndigits;
      if (point) ++frac;
    } else if (ch == '.' && !point) {
      point = true;
    } else if (ch == 'E' || ch == 'e' || ch == 'D' || ch == 'd') {
      break;
    } else {
      return parse_real_general(f, d, out);  // blanks, a sign exponent, or an error
    }
  }
  int ex = 0;
  if (c < end) {  // at the exponent letter
    ++c;
    bool eneg = false;
    if (c < end && (*c == '+' || *c == '-')) eneg = *c++ == '-';
    if (c == end || end - c > 4) return parse_real_general(f, d, out);
    for (; c < end; ++c) {
      if (!is_digit(*c)) return parse_real_general(f, d, out);
      ex = ex * 10 + (*c - '0');
    }
    if (eneg) ex = -ex;
  }
  if (!any) return parse_real_general(f, d, out);  // "+", "." and the like: an error
  const int scale = ex - (point ? frac : d);
  if (m == 0) {
    out = neg ? -T{0} : T{0};
    return IoStat::Ok;
  }
  if (m > kExactInt || scale < -kExactPow || scale > kExactPow) {
    return parse_real_general(f, d, out);
  }
  T v = static_cast<T>(m);
  v = scale < 0 ? v / kPow[-scale] : v * kPow[scale];
  out = neg ? -v : v;
  return IoStat::Ok;
}

// A logical: blanks, an optional '.', then T or F; what follows is ignored.
IoStat parse_logical(std::string_view f, L4& out) {
  std::size_t i = 0;
  while (i < f.size() && is_blank(f[i])) ++i;
  if (i < f.size() && f[i] == '.') ++i;
  if (i == f.size()) return IoStat::Error;
  const char c = f[i];
  if (c == 'T' || c == 't') {
    out = L4(true);
  } else if (c == 'F' || c == 'f') {
    out = L4(false);
  } else {
    return IoStat::Error;
  }
  return IoStat::Ok;
}

IoStat parse_number(std::string_view f, int d, const In& v) {
  switch (v.kind) {
    case In::Kind::I4:
      return parse_int(f, *static_cast<int32_t*>(v.p));
    case In::Kind::R4:
      return parse_real(f, d, *static_cast<float*>(v.p));
    case In::Kind::R8:
      return parse_real(f, d, *static_cast<double*>(v.p));
    default:
      return IoStat::Error;
  }
}

// Aw into a text variable of length len: w >= len takes the rightmost len characters of the
// field, a narrower field is stored left-justified. The record is blank-padded as needed.
void read_text(Cursor& c, std::size_t w, const In& v) {
  const std::size_t len = text_length(v);
  const std::size_t start = c.pos;
  const std::string_view f = c.take(w);
  if (w <= len) return store_text(v, f);
  // The rightmost len columns of the field, of which the part inside the record.
  const std::size_t from = start + (w - len);
  std::string_view tail =
      from < c.rec.size() ? c.rec.substr(from, std::min(len, c.rec.size() - from)) : "";
  store_text(v, tail);
}

IoStat read_item(Cursor& c, const Item& it, const In& v) {
  using K = In::Kind;
  const std::size_t w = static_cast<std::size_t>(it.w < 0 ? 0 : it.w);
  switch (it.op) {
    case Op::I:
      if (v.kind != K::I4 || it.w == 0) return IoStat::Error;
      return parse_int(c.take(w), *static_cast<int32_t*>(v.p));
    case Op::F:
    case Op::E:
    case Op::D:
      if ((v.kind != K::R4 && v.kind != K::R8) || it.w == 0) return IoStat::Error;
      return parse_number(c.take(w), it.d, v);
    case Op::G:
      if (v.kind == K::Text) {
        read_text(c, w, v);
        return IoStat::Ok;
      }
      if (v.kind == K::L4) return parse_logical(c.take(w), *static_cast<L4*>(v.p));
      return parse_number(c.take(w), it.d, v);
    case Op::A:
      if (v.kind != K::Text) return IoStat::Error;
      read_text(c, it.w < 0 ? text_length(v) : w, v);
      return IoStat::Ok;
    case Op::L:
      if (v.kind != K::L4) return IoStat::Error;
      return parse_logical(c.take(it.w < 0 ? 2 : w), *static_cast<L4*>(v.p));
    default:
      return IoStat::Error;
  }
}

}  // namespace

IoStat read_formatted(RecordSource& src, std::string_view fmt_text, std::span<const In> items) {
  const fmt::Format& f = fmt::compiled(fmt_text);
  if (!f.error.empty()) return IoStat::Error;
  Cursor c{src};
  IoStat s = c.next();
  if (s != IoStat::Ok) return s;
  fmt::Walker walk(f);
  std::size_t k = 0;
  const std::size_t n = items.size();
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
        if (k == n) return IoStat::Ok;
        s = read_item(c, it, items[k++]);
        if (s != IoStat::Ok) return s;
        break;
      case Op::Lit:
        c.pos += static_cast<std::size_t>(it.len);
        break;
      case Op::X:
      case Op::T:
      case Op::TL:
        c.pos = fmt::tab_to(c.pos, it);
        break;
      case Op::Slash:
        for (int32_t j = 0; j < it.rep; ++j) {
          s = c.next();
          if (s != IoStat::Ok) return s;
        }
        break;
      case Op::Colon:
        if (k == n) return IoStat::Ok;
        break;
      case Op::Dollar:
      case Op::Open:
      case Op::Close:
        break;
      case Op::End:
        if (k == n) return IoStat::Ok;
        if (!f.revert_has_data) return IoStat::Error;
        s = c.next();
        if (s != IoStat::Ok) return s;
        walk.revert();
        break;
    }
  }
}

IoStat read_formatted(std::string_view text, std::string_view fmt_text,
                      std::initializer_list<In> items) {
  TextSource src(text);
  return read_formatted(src, fmt_text, std::span<const In>(items.begin(), items.size()));
}

namespace {

// Character classes of free-format input.
enum : uint8_t { kOther, kBlank, kComma, kSlash, kStar, kQuote };

constexpr std::array<uint8_t, 256> kClasses = [] {
  std::array<uint8_t, 256> t{};
  t[' '] = t['\t'] = kBlank;
  t[','] = kComma;
  t['/'] = kSlash;
  t['*'] = kStar;
  t['\''] = t['"'] = kQuote;
  return t;
}();

uint8_t char_class(char c) { return kClasses[static_cast<unsigned char>(c)]; }

// One value of a free-format record into `v`; `quoted` marks a quoted text.
IoStat assign_value(const In& v, std::string_view tok, bool quoted) {
  if (v.kind == In::Kind::Text) {
    store_text(v, tok);
    return IoStat::Ok;
  }
  if (quoted) return IoStat::Error;
  if (v.kind == In::Kind::L4) return parse_logical(tok, *static_cast<L4*>(v.p));
  return parse_number(tok, 0, v);
}

}  // namespace

IoStat read_list(RecordSource& src, std::span<const In> items) {
  Cursor c{src};
  IoStat s = c.next();
  if (s != IoStat::Ok) return s;
  std::string quoted_text;
  bool comma_ends_value = false;  // right after a value one comma is only its separator
  std::size_t k = 0;
  const std::size_t n = items.size();
  const char* p = c.rec.data();
  const char* e = p + c.rec.size();
  while (k < n) {
    for (;;) {
      while (p < e && char_class(*p) == kBlank) ++p;
      if (p == e) {
        s = c.next();
        if (s != IoStat::Ok) return s;
        p = c.rec.data();
        e = p + c.rec.size();
        continue;
      }
      if (*p == ',' && comma_ends_value) {
        ++p;
        comma_ends_value = false;
        continue;
      }
      break;
    }
    // A slash ends the read (the remaining items keep their values), except where a text is
    // read: there it belongs to the value, so that paths typed with '/' read whole.
    const bool text_item = items[k].kind == In::Kind::Text;
    if (*p == '/' && !text_item) return IoStat::Ok;
    if (*p == ',') {  // a null value: the item keeps its value
      ++p;
      ++k;
      continue;
    }
    // The value up to the next separator; r*value repeats it, r* is r null values.
    std::size_t repeat = 1;
    const char* t = p;
    const char* star = nullptr;
    if (char_class(*p) != kQuote) {
      for (; p < e; ++p) {
        const uint8_t cl = char_class(*p);
        if (cl == kBlank || cl == kComma || (cl == kSlash && !text_item)) break;
        if (cl == kStar && star == nullptr) star = p;
      }
      if (star != nullptr && star > t && std::all_of(t, star, is_digit)) {
        int32_t r = 0;
        if (parse_int({t, static_cast<std::size_t>(star - t)}, r) != IoStat::Ok || r <= 0) {
          return IoStat::Error;
        }
        repeat = static_cast<std::size_t>(r);
        t = star + 1;
        if (t == p) {
          k += std::min(repeat, n - k);
          comma_ends_value = true;
          continue;
        }
        if (char_class(*t) == kQuote) p = t;  // r*'text': read as quoted below
      }
    }
    std::string_view tok;
    bool quoted = false;
    if (char_class(*t) == kQuote) {
      // A quoted text; a doubled quote stands for one. An unclosed quote ends with the record.
      const char q = *t;
      quoted = true;
      quoted_text.clear();
      p = t + 1;
      while (p < e) {
        if (*p == q) {
          if (p + 1 < e && p[1] == q) {
            quoted_text.push_back(q);
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        quoted_text.push_back(*p++);
      }
      tok = quoted_text;
    } else {
      tok = {t, static_cast<std::size_t>(p - t)};
    }
    for (std::size_t j = 0; j < repeat && k < n; ++j) {
      s = assign_value(items[k++], tok, quoted);
      if (s != IoStat::Ok) return s;
    }
    comma_ends_value = true;
  }
  return IoStat::Ok;
}

IoStat read_list(std::string_view text, std::initializer_list<In> items) {
  TextSource src(text);
  return read_list(src, std::span<const In>(items.begin(), items.size()));
}

}  // namespace brimot::io
