#pragma once
// Formatted text I/O by edit descriptors held as text and parsed at run time (parsed formats
// are cached by their text, per thread), and free-format (list) reading and writing.
//
// Descriptors: Iw Iw.m Fw.d Ew.d Ew.dEe Dw.d Gw.d Gw.dEe Aw A Lw nX Tn TLn TRn / : $ 'literal'
// "literal" nHtext and r(...) groups, with format reversion to the last top-level group; I0 and
// F0.d write as narrow as the value. Letters in either case, blanks ignored.
//
// Output is written as gfortran writes it: numbers are rounded from their exact binary value
// (a float as REAL*4, a double as REAL*8), half to even; a value too wide for its field, or of
// a type the descriptor does not take, is a field of asterisks. When the list is used up,
// writing stops at the next data descriptor or ':' (literals before it are written).
//
// Input: blanks in a numeric field are ignored, a blank field is 0, a number without a decimal
// point in Fw.d (also E, D, G) is scaled by 10^-d, a short record reads as blank-padded. A value
// too large for its variable, Infinity and NaN are not data: the read returns IoStat::Error.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "io/types.h"

namespace brimot::io {

// Status of a read: Ok, end of file (or of the text in memory), or a value that cannot be read.
enum class IoStat { Ok = 0, End = -1, Error = 1 };

// One value of an output list.
struct Out {
  enum class Kind : uint8_t { I4, R4, R8, L4, Text };
  Kind kind;
  union {
    int32_t i;
    float f;
    double d;
  };
  std::string_view s;

  Out(int32_t v) : kind(Kind::I4), i(v) {}                   // NOLINT(google-explicit-constructor)
  Out(float v) : kind(Kind::R4), f(v) {}                     // NOLINT
  Out(double v) : kind(Kind::R8), d(v) {}                    // NOLINT
  Out(brimot::L4 v) : kind(Kind::L4), i(v.v) {}              // NOLINT
  Out(std::string_view v) : kind(Kind::Text), i(0), s(v) {}  // NOLINT
  Out(const char* v) : kind(Kind::Text), i(0), s(v) {}       // NOLINT
  Out(const std::string& v) : kind(Kind::Text), i(0), s(v) {}  // NOLINT
  template <std::size_t N>
  Out(const Chars<N>& v) : kind(Kind::Text), i(0), s(v.full()) {}  // NOLINT
};

// One variable of an input list. A text variable has a fixed length `len`.
struct In {
  enum class Kind : uint8_t { I4, R4, R8, L4, Text };
  Kind kind;
  void* p;
  int len = 0;

  In(int32_t& v) : kind(Kind::I4), p(&v) {}     // NOLINT(google-explicit-constructor)
  In(float& v) : kind(Kind::R4), p(&v) {}       // NOLINT
  In(double& v) : kind(Kind::R8), p(&v) {}      // NOLINT
  In(brimot::L4& v) : kind(Kind::L4), p(&v) {}  // NOLINT
  // A std::string target receives exactly `n` characters (blank-padded).
  In(std::string& v, int n) : kind(Kind::Text), p(&v), len(n) {}
  template <std::size_t N>
  In(Chars<N>& v) : kind(Kind::Text), p(v.data()), len(-static_cast<int>(N)) {}  // NOLINT
  // len < 0 marks a Chars buffer of -len characters; len > 0 a std::string.
};

// A sequence of records (lines without their line ends) to read from.
class RecordSource {
 public:
  virtual ~RecordSource() = default;
  // The next record, or End. The view stays valid until the next call.
  virtual IoStat next(std::string_view& record) = 0;
};

// Records of a text in memory, split at '\n' (a trailing '\r' is dropped).
class TextSource : public RecordSource {
 public:
  explicit TextSource(std::string_view text) : text_(text) {}
  IoStat next(std::string_view& record) override;

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  bool done_ = false;
};

// Appends the records that `fmt` makes of `items` to `out`: every record ends with '\n', except
// the last when the format ends with '$'.
void format_to(std::string& out, std::string_view fmt, std::span<const Out> items);
inline void format_to(std::string& out, std::string_view fmt, std::initializer_list<Out> items) {
  format_to(out, fmt, std::span<const Out>(items.begin(), items.size()));
}
std::string format(std::string_view fmt, std::initializer_list<Out> items);
// True when the format ends with '$' (the record is left open for a prompt).
bool format_keeps_record_open(std::string_view fmt);
// Why `fmt` is not a valid format; empty when it is. An invalid format writes one record
// "*** invalid format " followed by its text, and reads with it return IoStat::Error.
std::string format_problem(std::string_view fmt);

// Free-format output: one record, a leading blank, then I12 for integers, G15.7E2 for single
// and G24.15E3 for double precision, texts unchanged; ends with '\n'.
void list_to(std::string& out, std::span<const Out> items);
inline void list_to(std::string& out, std::initializer_list<Out> items) {
  list_to(out, std::span<const Out>(items.begin(), items.size()));
}

// Formatted read of `items` from the records of `src` by `fmt`: implied decimals in Fw.d,
// blanks in a numeric field ignored, a blank field reads as 0, a short record padded with blanks.
IoStat read_formatted(RecordSource& src, std::string_view fmt, std::span<const In> items);
inline IoStat read_formatted(RecordSource& src, std::string_view fmt,
                             std::initializer_list<In> items) {
  return read_formatted(src, fmt, std::span<const In>(items.begin(), items.size()));
}
// The same on a text in memory.
IoStat read_formatted(std::string_view text, std::string_view fmt, std::initializer_list<In> items);

// Free-format read: values separated by blanks or commas; a record with too few values continues
// on the next; values beyond those asked for are skipped with the rest of the record; a read of
// no items skips one record.
IoStat read_list(RecordSource& src, std::span<const In> items);
inline IoStat read_list(RecordSource& src, std::initializer_list<In> items) {
  return read_list(src, std::span<const In>(items.begin(), items.size()));
}
IoStat read_list(std::string_view text, std::initializer_list<In> items);

}  // namespace brimot::io
