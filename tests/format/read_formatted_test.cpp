// Formatted input: implied decimals, blanks, short records, positioning, records and errors.
// Expected values are those gfortran reads from the same records (checked by hand with it).
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "io/format.h"

namespace {

using brimot::Chars;
using brimot::L4;
using brimot::io::In;
using brimot::io::IoStat;
using brimot::io::read_formatted;
using brimot::io::TextSource;

const char* stat_name(IoStat s) {
  return s == IoStat::Ok ? "Ok" : (s == IoStat::End ? "End" : "Error");
}

TEST(ReadFormatted, RealFields) {
  struct Case {
    const char* rec;
    const char* fmt;
    IoStat st;
    double want;
  };
  const Case cases[] = {
      {"1234", "(f4.2)", IoStat::Ok, 12.34},     // implied decimals
      {"   7", "(f4.3)", IoStat::Ok, 0.007},     // leading blanks, then implied decimals
      {"12 4", "(f4.2)", IoStat::Ok, 1.24},      // blank inside ignored
      {"    ", "(f4.2)", IoStat::Ok, 0.0},       // blank field
      {"", "(f8.2)", IoStat::Ok, 0.0},           // short record: blanks
      {"12", "(f6.1)", IoStat::Ok, 1.2},         // short record padded, digits kept
      {" -2.5", "(f5.3)", IoStat::Ok, -2.5},     // a decimal point overrides d
      {"1.5e2", "(f5.2)", IoStat::Ok, 150.0},    // exponent
      {"15e2 ", "(f5.2)", IoStat::Ok, 15.0},     // implied decimals with an exponent
      {"15+2 ", "(f5.2)", IoStat::Ok, 15.0},     // exponent sign without a letter
      {"15d2 ", "(f5.2)", IoStat::Ok, 15.0},     // D exponent
      {"-1.5D-1", "(f7.0)", IoStat::Ok, -0.15},  //
      {"1.5E 2", "(f6.0)", IoStat::Ok, 150.0},   // blank inside the exponent
      {"123456", "(f3.1)", IoStat::Ok, 12.3},    // only the field's columns
      {"     12345", "(e10.3)", IoStat::Ok, 12.345},
      {"     12345", "(g10.3)", IoStat::Ok, 12.345},
      {"     12345", "(d10.3)", IoStat::Ok, 12.345},
      {"  -99.99", "(f8.2)", IoStat::Ok, -99.99},
      {"1e400", "(f5.0)", IoStat::Error, 0.0},  // too large for double precision
      {"1e-400", "(f6.0)", IoStat::Ok, 0.0},    // too small: 0
      {"1.5.", "(f4.0)", IoStat::Error, 0.0},
      {"1e", "(f4.0)", IoStat::Error, 0.0},
      {"x", "(f4.0)", IoStat::Error, 0.0},
      {"1,2", "(f4.0)", IoStat::Error, 0.0},
      {"-", "(f4.0)", IoStat::Error, 0.0},
      {"e5", "(f4.0)", IoStat::Error, 0.0},   // no digits before the exponent
      {"NaN", "(f4.0)", IoStat::Error, 0.0},  // not accepted as data
      {"Inf", "(f4.0)", IoStat::Error, 0.0},
  };
  for (const Case& c : cases) {
    double v = -1.0;
    const IoStat st = read_formatted(c.rec, c.fmt, {v});
    EXPECT_EQ(stat_name(st), stat_name(c.st)) << "'" << c.rec << "' " << c.fmt;
    if (c.st == IoStat::Ok) {
      EXPECT_EQ(v, c.want) << "'" << c.rec << "' " << c.fmt;
    }
  }
}

TEST(ReadFormatted, SinglePrecisionIsRoundedOnceFromTheDecimal) {
  struct Case {
    const char* rec;
    const char* fmt;
    IoStat st;
    float want;
  };
  const Case cases[] = {
      {"1234", "(f4.2)", IoStat::Ok, 12.34f},
      {"  -9999", "(f7.2)", IoStat::Ok, -99.99f},
      {"0.1", "(f3.0)", IoStat::Ok, 0.1f},
      {"16777217", "(f8.0)", IoStat::Ok, 16777216.0f},  // nearest float, ties to even
      {"1.0e50", "(f6.0)", IoStat::Error, 0.0f},        // too large for single precision
      {"1.0e-50", "(f7.0)", IoStat::Ok, 0.0f},
  };
  for (const Case& c : cases) {
    float v = -1.0f;
    const IoStat st = read_formatted(c.rec, c.fmt, {v});
    EXPECT_EQ(stat_name(st), stat_name(c.st)) << c.rec;
    if (c.st == IoStat::Ok) {
      EXPECT_EQ(v, c.want) << c.rec;
    }
  }
}

TEST(ReadFormatted, IntegerFields) {
  struct Case {
    const char* rec;
    const char* fmt;
    IoStat st;
    int32_t want;
  };
  const Case cases[] = {
      {"-1 5 ", "(i5)", IoStat::Ok, -15},
      {"  +7", "(i4)", IoStat::Ok, 7},
      {"    ", "(i4)", IoStat::Ok, 0},
      {"12", "(i6)", IoStat::Ok, 12},
      {"123456", "(i3)", IoStat::Ok, 123},
      {"-2147483648", "(i11)", IoStat::Ok, std::numeric_limits<int32_t>::min()},
      {" 2147483647", "(i11)", IoStat::Ok, std::numeric_limits<int32_t>::max()},
      {" 2147483648", "(i11)", IoStat::Error, 0},
      {"99999999999", "(i11)", IoStat::Error, 0},
      {"3.5", "(i4)", IoStat::Error, 0},
      {"x", "(i4)", IoStat::Error, 0},
      {"-", "(i4)", IoStat::Error, 0},
      {"1e2", "(i4)", IoStat::Error, 0},
  };
  for (const Case& c : cases) {
    int32_t v = -1;
    const IoStat st = read_formatted(c.rec, c.fmt, {v});
    EXPECT_EQ(stat_name(st), stat_name(c.st)) << "'" << c.rec << "' " << c.fmt;
    if (c.st == IoStat::Ok) {
      EXPECT_EQ(v, c.want) << "'" << c.rec << "' " << c.fmt;
    }
  }
}

TEST(ReadFormatted, TextFields) {
  struct Case {
    const char* rec;
    const char* fmt;
    const char* want;  // into a text of 5 characters
  };
  const Case cases[] = {
      {"abcdefgh", "(a3)", "abc  "},  // narrower field: left-justified, padded
      {"abcdefgh", "(a7)", "cdefg"},  // wider field: its rightmost characters
      {"abcdefgh", "(a)", "abcde"},   // A: the variable's length
      {"ab", "(a)", "ab   "},         // short record padded with blanks
      {"abc", "(a7)", "c    "},       // the field's rightmost 5 columns, 4 past the record
      {"", "(a5)", "     "},         {"xy'z", "(2x,a2)", "'z   "},
  };
  for (const Case& c : cases) {
    Chars<5> v("?????");
    ASSERT_EQ(read_formatted(c.rec, c.fmt, {v}), IoStat::Ok) << c.rec << " " << c.fmt;
    EXPECT_EQ(std::string(v.full()), c.want) << c.rec << " " << c.fmt;
    std::string s = "?";
    ASSERT_EQ(read_formatted(c.rec, c.fmt, {In(s, 5)}), IoStat::Ok);
    EXPECT_EQ(s, c.want) << c.rec << " " << c.fmt;
  }
}

TEST(ReadFormatted, LogicalFields) {
  struct Case {
    const char* rec;
    const char* fmt;
    IoStat st;
    bool want;
  };
  const Case cases[] = {
      {" .t", "(l3)", IoStat::Ok, true},       {"F", "(l1)", IoStat::Ok, false},
      {" .FALSE.", "(l8)", IoStat::Ok, false}, {" T", "(l)", IoStat::Ok, true},  // L: 2 columns
      {"   ", "(l3)", IoStat::Error, false},   {"x", "(l1)", IoStat::Error, false},
  };
  for (const Case& c : cases) {
    L4 v;
    const IoStat st = read_formatted(c.rec, c.fmt, {v});
    EXPECT_EQ(stat_name(st), stat_name(c.st)) << c.rec << " " << c.fmt;
    if (c.st == IoStat::Ok) {
      EXPECT_EQ(static_cast<bool>(v), c.want) << c.rec;
    }
  }
}

TEST(ReadFormatted, PositioningAndSeveralFields) {
  int32_t i = -1, j = -1;
  // gfortran: 3X then TL2 is column 2, a blank (0); T1 is column 1.
  ASSERT_EQ(read_formatted("1 2 3", "(3x,tl2,i1,t1,i1)", {i, j}), IoStat::Ok);
  EXPECT_EQ(i, 0);
  EXPECT_EQ(j, 1);

  Chars<2> s;
  float f = 0;
  ASSERT_EQ(read_formatted("abcdef  1.5", "(t4,a2,tr3,f3.1)", {s, f}), IoStat::Ok);
  EXPECT_EQ(s, "de");
  EXPECT_EQ(f, 1.5f);

  // Literals on input skip their width; a record shorter than the fields reads as blanks.
  int32_t a = -1, b = -1, c = -1;
  ASSERT_EQ(read_formatted("xx 12 34", "('ab',i3,1x,i2,i4)", {a, b, c}), IoStat::Ok);
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, 34);
  EXPECT_EQ(c, 0);

  // Repeat counts and groups.
  int32_t v[6] = {};
  ASSERT_EQ(read_formatted("  1  2  3 4 5 6", "(3i3,3(i2))", {v[0], v[1], v[2], v[3], v[4], v[5]}),
            IoStat::Ok);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(v[k], k + 1);
}

TEST(ReadFormatted, RecordsSlashReversionAndEnd) {
  int32_t i = -1, j = -1, k = -1;
  {
    TextSource src("1\n2\n3\n");
    ASSERT_EQ(read_formatted(src, "(i2/i2)", {i, j}), IoStat::Ok);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(j, 2);
    ASSERT_EQ(read_formatted(src, "(i2)", {k}), IoStat::Ok);  // the next read, the next record
    EXPECT_EQ(k, 3);
    EXPECT_EQ(read_formatted(src, "(i2)", {k}), IoStat::End);
  }
  {
    // Reversion starts a new record; the rest of a record is skipped at the end of a read.
    TextSource src(" 1 9 9\n 2\n 3\n 4");
    ASSERT_EQ(read_formatted(src, "(i2)", {i, j, k}), IoStat::Ok);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(j, 2);
    EXPECT_EQ(k, 3);
    ASSERT_EQ(read_formatted(src, "(i2)", {i}), IoStat::Ok);
    EXPECT_EQ(i, 4);
  }
  {
    TextSource src(" 1 2\n 3 4\n 5");
    ASSERT_EQ(read_formatted(src, "(2i2)", {i, j, k}), IoStat::Ok);
    EXPECT_EQ(k, 3);
    ASSERT_EQ(read_formatted(src, "(i2)", {i}), IoStat::Ok);  // " 3 4" was used up
    EXPECT_EQ(i, 5);
  }
  {
    // A read of no items skips one record, "(/)" two.
    TextSource src("a\nb\nc\n4\n");
    ASSERT_EQ(read_formatted(src, "(a)", {}), IoStat::Ok);
    ASSERT_EQ(read_formatted(src, "(/)", {}), IoStat::Ok);
    ASSERT_EQ(read_formatted(src, "(i1)", {i}), IoStat::Ok);
    EXPECT_EQ(i, 4);
  }
  {
    TextSource src("1");
    EXPECT_EQ(read_formatted(src, "(i2/i2)", {i, j}), IoStat::End);  // '/' past the end
    TextSource src2("1");
    EXPECT_EQ(read_formatted(src2, "(i2)", {i, j}), IoStat::End);  // reversion past the end
    TextSource none("");
    std::string line;
    EXPECT_EQ(read_formatted(none, "(a)", {In(line, 3)}), IoStat::Ok);  // one empty record
    EXPECT_EQ(read_formatted(none, "(a)", {In(line, 3)}), IoStat::End);
  }
  {
    // Lines ending in CR LF read like lines ending in LF.
    TextSource src("12\r\n34\r\n");
    Chars<4> s;
    ASSERT_EQ(read_formatted(src, "(i2)", {i}), IoStat::Ok);
    ASSERT_EQ(read_formatted(src, "(a)", {s}), IoStat::Ok);
    EXPECT_EQ(i, 12);
    EXPECT_EQ(std::string(s.full()), "34  ");
  }
}

// A record source that is not a text in memory, ending its lines in CR LF.
class CrlfLines : public brimot::io::RecordSource {
 public:
  IoStat next(std::string_view& r) override {
    if (n_ == 2) return IoStat::End;
    r = n_++ == 0 ? "  7\r" : "abc\r";
    return IoStat::Ok;
  }

 private:
  int n_ = 0;
};

TEST(ReadFormatted, CarriageReturnOfAnySourceIsNotData) {
  CrlfLines src;
  int32_t i = 0;
  Chars<5> s("?????");
  ASSERT_EQ(read_formatted(src, "(i3/a)", {i, s}), IoStat::Ok);
  EXPECT_EQ(i, 7);
  EXPECT_EQ(std::string(s.full()), "abc  ");
}

TEST(ReadFormatted, ProgrammingFaultsAreErrorsNotCrashes) {
  int32_t i = 0;
  float f = 0;
  Chars<3> s;
  L4 l;
  EXPECT_EQ(read_formatted("1.5", "(f3.1)", {i}), IoStat::Error);  // F into an integer
  EXPECT_EQ(read_formatted("  1", "(i3)", {f}), IoStat::Error);    // I into a real
  EXPECT_EQ(read_formatted("abc", "(a3)", {i}), IoStat::Error);    // A into an integer
  EXPECT_EQ(read_formatted("  T", "(i3)", {l}), IoStat::Error);
  EXPECT_EQ(read_formatted("  T", "(l3)", {s}), IoStat::Error);
  EXPECT_EQ(read_formatted("1", "(i2", {i}), IoStat::Error);  // invalid format
  EXPECT_EQ(read_formatted("1", "(q2)", {i}), IoStat::Error);
  EXPECT_EQ(read_formatted("1", "('x')", {i}), IoStat::Error);  // no data descriptor
  EXPECT_EQ(read_formatted("1", "(i0)", {i}), IoStat::Error);
}

}  // namespace
