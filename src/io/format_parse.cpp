/*
 * Turns a format text into a flat list of items by recursive descent and keeps the results in a
 * per-thread table. One parser object reads one text: a position moves forward through it while
 * the items and the characters of the literals collect in a single Format. Groups stay in the list
 * as a pair of opening and closing items, so a walker can repeat them without recursion. Once the
 * outer ')' is reached, a last pass refuses formats that expand too far and sets the flags used
 * for reversion and for an open last record. A failure at any point leaves an error text and no
 * items.
 */
#include "io/format_parse.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

namespace brimot::io::fmt {

namespace {

constexpr int32_t kMaxNumber = 1000000;  // widths, counts and repeats above this are refused
constexpr int32_t kMaxDecimals = 400;    // keeps every number's digits in a fixed buffer
// One pass through a format (groups expanded) may write or read at most this many columns and
// records: repeat counts that nest would otherwise multiply into work without end.
constexpr int64_t kMaxExpansion = 10000000;

// a x b, held at kMaxExpansion + 1 once past the bound.
int64_t capped_product(int64_t a, int64_t b) {
  // The division tests the bound before multiplying, so the product cannot overflow. With a = b =
  // 4000, 10000001 / 4000 is 2500 and 4000 is above it, so the result is 10000001.
  return b > 0 && a > (kMaxExpansion + 1) / b ? kMaxExpansion + 1 : a * b;
}

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

class Parser {
 public:
  explicit Parser(std::string_view t) : t_(t) {}

  // Text after the ')' that closes the format is not looked at. The result is moved out of the
  // member, so run() serves once per parser.
  Format run() {
    skip_blanks();
    if (!eat('(')) {
      error("a format must begin with '('");
    } else if (list(1)) {
      Item end;
      end.op = Op::End;
      f_.items.push_back(end);
      finish();
    }
    return std::move(f_);
  }

 private:
  void skip_blanks() {
    while (p_ < t_.size() && (t_[p_] == ' ' || t_[p_] == '\t')) ++p_;
  }
  // Leaves p_ on the character it returns, so a caller consumes it with a plain ++p_. The end of
  // the text gives '\0', which callers report as a missing ')'.
  char peek() {
    skip_blanks();
    return p_ < t_.size() ? upper(t_[p_]) : '\0';
  }
  bool eat(char c) {
    if (peek() != c) return false;
    ++p_;
    return true;
  }
  // Returns false so that a caller can fail with "return error(...)". The list is then empty,
  // without even an End, so the error must be tested before a Walker is run on the format.
  bool error(std::string why) {
    f_.error = std::move(why);
    f_.items.clear();
    return false;
  }
  // A number whose digits may be separated by blanks; -1 when there is none.
  int32_t number() {
    if (!is_digit(peek())) return -1;
    int64_t v = 0;
    while (is_digit(peek())) {
      v = v * 10 + (t_[p_] - '0');
      // Held just above the limit, so a long run of digits cannot overflow and callers still see a
      // number that is too large.
      if (v > kMaxNumber) v = kMaxNumber + 1;
      ++p_;
    }
    return static_cast<int32_t>(v);
  }

  void push(Item it) { f_.items.push_back(it); }

  // Items up to and including the ')' that closes a list at nesting `depth`.
  bool list(int depth) {
    // The outer parentheses count as depth 1. The limit bounds the recursion here and keeps a
    // Walker within its fixed stack of group counts.
    if (depth > kMaxDepth) return error("groups nested too deeply");
    if (depth > f_.depth) f_.depth = depth;
    for (;;) {
      const char c = peek();
      if (c == '\0') return error("missing ')'");
      // Commas are skipped wherever an item could start, so they are optional unless digits would
      // meet: "I5 3X" is read as I53 and then X, because number() passes over blanks.
      if (c == ',') {
        ++p_;
        continue;
      }
      if (c == ')') {
        ++p_;
        return true;
      }
      if (!item(depth)) return false;
    }
  }

  bool item(int depth) {
    const int32_t r = number();
    // A Walker goes through a group once before it tests the count, so a count of 0 could not mean
    // "not at all".
    if (r == 0) return error("a repeat count or column count of 0");
    if (r > kMaxNumber) return error("a number too large");
    const char c = peek();
    if (c == '\0') return error("missing ')'");
    ++p_;
    Item it;
    it.rep = r < 0 ? 1 : r;
    switch (c) {
      case '(': {
        const auto open = static_cast<int32_t>(f_.items.size());
        it.op = Op::Open;
        push(it);
        if (!list(depth + 1)) return false;
        Item close;
        close.op = Op::Close;
        close.n = open;
        push(close);
        // Each later top-level group overwrites this, so the last one wins. The index is that of
        // the Open item, so reversion restores the repeat count too: in (I5,2(F8.2)) it is 1.
        if (depth == 1) f_.revert = open;
        return true;
      }
      case 'X':
        it.op = Op::X;
        // The count becomes a distance, since a Walker gives this item only once and tab_to()
        // reads n.
        it.n = it.rep;
        it.rep = 1;
        push(it);
        return true;
      case 'H': {
        if (r < 0) return error("H without a count");
        // The text starts right after the H and is taken raw: blanks count and letters keep their
        // case, so 3Ha b holds "a b".
        if (p_ + static_cast<std::size_t>(r) > t_.size()) return error("H text runs past the end");
        it.op = Op::Lit;
        it.rep = 1;
        it.n = static_cast<int32_t>(f_.lits.size());
        it.len = r;
        f_.lits.append(t_.substr(p_, static_cast<std::size_t>(r)));
        p_ += static_cast<std::size_t>(r);
        push(it);
        return true;
      }
      case '/':
        it.op = Op::Slash;
        push(it);
        return true;
      case '\'':
      case '"':
        if (r >= 0) return error("a repeat count before a literal");
        // The character is taken from the text at p_ - 1, as p_ has already moved past the quote.
        return literal(t_[p_ - 1]);
      case ':':
      case '$':
        if (r >= 0) return error(std::string("a repeat count before '") + c + "'");
        it.op = c == ':' ? Op::Colon : Op::Dollar;
        push(it);
        return true;
      case 'T':
        if (r >= 0) return error("a repeat count before T");
        return tab();
      case 'I':
      case 'F':
      case 'E':
      case 'D':
      case 'G':
      case 'A':
      case 'L':
        return data(c, it);
      default:
        return error(std::string("unknown edit descriptor '") + t_[p_ - 1] + "'");
    }
  }

  bool literal(char q) {
    Item it;
    it.op = Op::Lit;
    // An offset, not a pointer, because lits may reallocate as later literals are added.
    it.n = static_cast<int32_t>(f_.lits.size());
    for (;;) {
      if (p_ >= t_.size()) return error("unterminated literal");
      const char c = t_[p_++];
      if (c == q) {
        // A doubled quote stands for one and does not end the literal: 'don''t' is stored as the 5
        // characters don't.
        if (p_ < t_.size() && t_[p_] == q) {
          f_.lits.push_back(q);
          ++p_;
          continue;
        }
        break;
      }
      f_.lits.push_back(c);
    }
    it.len = static_cast<int32_t>(f_.lits.size()) - it.n;
    push(it);
    return true;
  }

  bool tab() {
    Item it;
    const char c = peek();
    if (c == 'L' || c == 'R') {
      ++p_;
      it.op = c == 'L' ? Op::TL : Op::X;
    } else {
      it.op = Op::T;
    }
    const int32_t n = number();
    if (n < 0) return error("T, TL or TR without a column count");
    if (n > kMaxNumber) return error("a number too large");
    // Columns count from 1 and tab_to() computes n - 1 unsigned, so 0 would wrap around. TL0 and
    // TR0 are accepted and move nothing.
    if (it.op == Op::T && n == 0) return error("T0");
    it.n = n;
    push(it);
    return true;
  }

  bool data(char c, Item it) {
    switch (c) {
      case 'I':
        it.op = Op::I;
        break;
      case 'F':
        it.op = Op::F;
        break;
      case 'E':
        it.op = Op::E;
        break;
      case 'D':
        it.op = Op::D;
        break;
      case 'G':
        it.op = Op::G;
        break;
      case 'A':
        it.op = Op::A;
        break;
      default:
        it.op = Op::L;
        break;
    }
    it.w = number();
    if (it.w > kMaxNumber) return error("a width too large");
    if (it.op == Op::A || it.op == Op::L) {
      if (it.w == 0) return error(std::string(1, c) + "0");
    } else {
      if (it.w < 0) return error(std::string(1, c) + " without a width");
      if (it.w == 0 && it.op != Op::I && it.op != Op::F) return error(std::string(1, c) + "0");
      if (eat('.')) {
        it.d = number();
        if (it.d < 0) return error(std::string(1, c) + "w. without digits");
        if (it.d > kMaxDecimals) return error("too many decimals");
      } else if (it.op != Op::I) {
        return error(std::string(1, c) + "w without .d");
      }
      // After E or G an E belongs to the same descriptor, as in E10.3E2. After F or D it starts a
      // new one, so F8.2E10.3 is two descriptors even without a comma.
      if ((it.op == Op::E || it.op == Op::G) && peek() == 'E') {
        ++p_;
        it.e = number();
        if (it.e <= 0) return error("Ew.dE without exponent digits");
        if (it.e > 9) return error("too many exponent digits");
      }
    }
    f_.has_data = true;
    push(it);
    return true;
  }

  // Columns and records of one pass through the format, every group expanded: a field counts
  // its width (1 when the value sets it), a literal its length, a skip its columns and each
  // other item 1.
  int64_t expansion() const {
    std::vector<int64_t> outer;
    int64_t times = 1, total = 0;
    for (const Item& it : f_.items) {
      int64_t size = 1;
      switch (it.op) {
        case Op::Open:
          outer.push_back(times);
          times = capped_product(times, it.rep);
          continue;
        case Op::Close:
          times = outer.back();
          outer.pop_back();
          continue;
        case Op::X:
          size = it.n;
          break;
        case Op::Lit:
          size = std::max<int64_t>(it.len, 1);
          break;
        case Op::Slash:
          size = it.rep;
          break;
        default:
          if (is_data(it.op)) size = capped_product(it.rep, std::max<int64_t>(it.w, 1));
          break;
      }
      // Both terms are capped, so the sum stays small however many items follow.
      total = std::min(total + capped_product(times, size), kMaxExpansion + 1);
    }
    return total;
  }

  void finish() {
    if (expansion() > kMaxExpansion) {
      error("repeat counts that expand to more than " + std::to_string(kMaxExpansion) +
            " columns and records");
      return;
    }
    const auto& v = f_.items;
    // Looks only at the part that reversion would repeat. In (I5,2('x')) that part takes no data,
    // so a reader with items left stops with an error instead of going round forever.
    for (std::size_t i = static_cast<std::size_t>(f_.revert); i < v.size(); ++i) {
      if (is_data(v[i].op)) f_.revert_has_data = true;
    }
    // The item before End must itself be the '$'; one inside a closing group is followed by a
    // Close and does not count.
    f_.ends_open = v.size() >= 2 && v[v.size() - 2].op == Op::Dollar;
  }

  std::string_view t_;
  std::size_t p_ = 0;
  Format f_;
};

// Together with std::equal_to<> this lets find() take a string_view without building a std::string
// for each lookup.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The cache of one thread. Entries are never changed once made; the table is emptied when it
// grows past a bound, so formats built at run time cannot make it grow without limit.
struct Cache {
  static constexpr std::size_t kLimit = 4096;
  std::unordered_map<std::string, std::unique_ptr<Format>, TextHash, std::equal_to<>> map;
  // Points at the key inside its map node, which stays in place when the table rehashes.
  const std::string* last_key = nullptr;
  const Format* last = nullptr;
};

}  // namespace

Format parse_format(std::string_view text) { return Parser(text).run(); }

// The reference lasts until this thread empties the table, so it should not be kept across later
// calls. Invalid formats are cached as well, with their error. The key is the exact text, so (I5)
// and (i5) are two entries.
const Format& compiled(std::string_view text) {
  thread_local Cache cache;
  // A format used again at once is found by one text comparison, without hashing.
  if (cache.last != nullptr && *cache.last_key == text) return *cache.last;
  auto it = cache.map.find(text);
  if (it == cache.map.end()) {
    if (cache.map.size() >= Cache::kLimit) cache.map.clear();
    it = cache.map.emplace(std::string(text), std::make_unique<Format>(parse_format(text))).first;
  }
  // Set after every lookup in the table, as clear() may just have destroyed the entry the two
  // pointers referred to.
  cache.last_key = &it->first;
  cache.last = it->second.get();
  return *cache.last;
}

}  // namespace brimot::io::fmt
