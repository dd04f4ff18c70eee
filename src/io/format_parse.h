#pragma once
// A format text parsed into a flat list of edit items; shared by the writer and the readers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brimot::io::fmt {

enum class Op : uint8_t {
  I,       // Iw, Iw.m (d = m, -1 when absent); w 0: as narrow as the value
  F,       // Fw.d; w 0: as narrow as the value
  E,       // Ew.d, Ew.dEe (e 0 when absent)
  D,       // Dw.d
  G,       // Gw.d, Gw.dEe
  A,       // Aw (w -1: the item's own length)
  L,       // Lw (w -1: width 2)
  X,       // nX, TRn: n columns right
  T,       // Tn: to column n
  TL,      // TLn: n columns left
  Slash,   // '/' (rep times)
  Colon,   // ':' stops when the list is used up
  Dollar,  // '$' leaves the last record open
  Lit,     // quoted literal or Hollerith: n = offset into lits, len = length
  Open,    // '(' of a group repeated rep times
  Close,   // ')' of a group; n = index of its Open
  End,     // the closing ')' of the whole format
};

inline bool is_data(Op op) { return op <= Op::L; }

struct Item {
  Op op;
  int32_t rep = 1;
  int32_t w = -1;
  int32_t d = -1;
  int32_t e = 0;
  int32_t n = 0;
  int32_t len = 0;
};

struct Format {
  std::vector<Item> items;  // always ends with End
  std::string lits;         // text of the literals
  int32_t revert = 0;       // where reversion resumes: the last top-level group, else 0
  int32_t depth = 0;        // deepest group nesting
  bool has_data = false;    // any data descriptor at all
  bool revert_has_data = false;
  bool ends_open = false;  // the last item before End is '$'
  std::string error;       // non-empty: the text is not a valid format (why)
};

inline constexpr int kMaxDepth = 64;

// The column (0-based) that X, TR, T or TL moves to from `pos`; TL stops at the first.
inline std::size_t tab_to(std::size_t pos, const Item& it) {
  const auto n = static_cast<std::size_t>(it.n);
  switch (it.op) {
    case Op::X:
      return pos + n;
    case Op::T:
      return n - 1;
    default:
      return pos > n ? pos - n : 0;
  }
}

// Steps through a valid parsed format for the writer and the readers: groups are repeated and
// a data descriptor is given once per repeat; every other item once (a Slash carries its count).
class Walker {
 public:
  explicit Walker(const Format& f) : f_(f) {}

  // The next item to act on; at End it stays there until revert().
  const Item& next() {
    for (;;) {
      const Item& it = f_.items[static_cast<std::size_t>(ip_)];
      switch (it.op) {
        case Op::Open:
          stack_[sp_++] = it.rep;
          ++ip_;
          break;
        case Op::Close:
          if (--stack_[sp_ - 1] > 0) {
            ip_ = it.n + 1;
          } else {
            --sp_;
            ++ip_;
          }
          break;
        case Op::End:
          return it;
        default:
          if (is_data(it.op) && ++count_ < it.rep) return it;
          count_ = 0;
          ++ip_;
          return it;
      }
    }
  }
  // Format reversion: resume at the last top-level group (or the start).
  void revert() { ip_ = f_.revert; }

 private:
  const Format& f_;
  int32_t stack_[kMaxDepth + 1];
  int sp_ = 0;
  int32_t ip_ = 0;
  int32_t count_ = 0;  // fields given so far by the current repeated descriptor
};

// Parses `text` (no caching).
Format parse_format(std::string_view text);

// The parsed form of `text`, from a per-thread cache keyed by the text.
const Format& compiled(std::string_view text);

}  // namespace brimot::io::fmt
