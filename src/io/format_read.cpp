// Formatted and free-format input.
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
template <class T>
IoStat parse_real(std::string_view f, int d, T& out) {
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
  const Item* ops = f.items.data();
  int32_t stack[fmt::kMaxDepth + 1];
  int sp = 0;
  std::size_t k = 0;
  const std::size_t n = items.size();
  int32_t ip = 0;
  int32_t count = 0;
  for (;;) {
    const Item& it = ops[ip];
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
        if (++count < it.rep) continue;
        count = 0;
        break;
      case Op::Lit:
        c.pos += static_cast<std::size_t>(it.len);
        break;
      case Op::X:
        c.pos += static_cast<std::size_t>(it.n);
        break;
      case Op::T:
        c.pos = static_cast<std::size_t>(it.n - 1);
        break;
      case Op::TL:
        c.pos = c.pos > static_cast<std::size_t>(it.n) ? c.pos - static_cast<std::size_t>(it.n) : 0;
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
        break;
      case Op::Open:
        stack[sp++] = it.rep;
        break;
      case Op::Close:
        if (--stack[sp - 1] > 0) {
          ip = it.n + 1;
          continue;
        }
        --sp;
        break;
      case Op::End:
        if (k == n) return IoStat::Ok;
        if (!f.revert_has_data) return IoStat::Error;
        s = c.next();
        if (s != IoStat::Ok) return s;
        ip = f.revert;
        continue;
    }
    ++ip;
  }
}

IoStat read_formatted(std::string_view text, std::string_view fmt_text,
                      std::initializer_list<In> items) {
  TextSource src(text);
  return read_formatted(src, fmt_text, std::span<const In>(items.begin(), items.size()));
}

namespace {

bool ends_value(char c) { return is_blank(c) || c == ',' || c == '/'; }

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
  while (k < n) {
    char ch = 0;
    for (;;) {
      while (c.pos < c.rec.size() && is_blank(c.rec[c.pos])) ++c.pos;
      if (c.pos >= c.rec.size()) {
        s = c.next();
        if (s != IoStat::Ok) return s;
        continue;
      }
      ch = c.rec[c.pos];
      if (ch == ',' && comma_ends_value) {
        ++c.pos;
        comma_ends_value = false;
        continue;
      }
      break;
    }
    if (ch == '/') return IoStat::Ok;  // the remaining items keep their values
    if (ch == ',') {                   // a null value: the item keeps its value
      ++c.pos;
      ++k;
      continue;
    }
    const std::string_view rec = c.rec;
    // r*value or r* (r null values)
    std::size_t q = c.pos;
    while (q < rec.size() && is_digit(rec[q])) ++q;
    std::size_t repeat = 1;
    if (q > c.pos && q < rec.size() && rec[q] == '*') {
      int32_t r = 0;
      if (parse_int(rec.substr(c.pos, q - c.pos), r) != IoStat::Ok || r <= 0) return IoStat::Error;
      repeat = static_cast<std::size_t>(r);
      c.pos = q + 1;
      if (c.pos >= rec.size() || ends_value(rec[c.pos])) {
        k += std::min(repeat, n - k);
        comma_ends_value = true;
        continue;
      }
    }
    std::string_view tok;
    bool quoted = false;
    const char open = rec[c.pos];
    if (open == '\'' || open == '"') {
      // A quoted text; a doubled quote stands for one. An unclosed quote ends with the record.
      quoted = true;
      quoted_text.clear();
      std::size_t p = c.pos + 1;
      while (p < rec.size()) {
        if (rec[p] == open) {
          if (p + 1 < rec.size() && rec[p + 1] == open) {
            quoted_text.push_back(open);
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        quoted_text.push_back(rec[p++]);
      }
      c.pos = p;
      tok = quoted_text;
    } else {
      std::size_t p = c.pos;
      while (p < rec.size() && !ends_value(rec[p])) ++p;
      tok = rec.substr(c.pos, p - c.pos);
      c.pos = p;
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
