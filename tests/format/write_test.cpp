// Output behaviour beyond the gfortran table: values of the wrong type, invalid formats, the
// format cache, open records, free-format output and very wide fields.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "io/format.h"

namespace {

using brimot::Chars;
using brimot::L4;
using brimot::io::format;
using brimot::io::format_keeps_record_open;
using brimot::io::format_problem;
using brimot::io::format_to;
using brimot::io::list_to;
using brimot::io::Out;

TEST(Write, AppendsRecordsToTheText) {
  std::string out = "kept\n";
  format_to(out, "(i3)", {1});
  format_to(out, "(a,$)", {"prompt: "});
  format_to(out, "(a)", {"answer"});
  EXPECT_EQ(out, "kept\n  1\nprompt: answer\n");
}

TEST(Write, ValueOfAnotherTypeIsAFieldOfAsterisks) {
  struct Case {
    const char* fmt;
    Out v;
    const char* want;
  };
  const Case cases[] = {
      {"(i5)", Out(1.5), "*****\n"},
      {"(i0)", Out(1.5f), "*\n"},
      {"(f6.2)", Out(3), "******\n"},
      {"(e10.3)", Out("x"), "**********\n"},
      {"(a4)", Out(7), "****\n"},
      {"(a)", Out(7), "****\n"},  // A: 4 bytes
      {"(a)", Out(7.0), "********\n"},
      {"(l3)", Out(1), "***\n"},
      {"(d10.3)", Out(L4(true)), "**********\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(format(c.fmt, {c.v}), c.want) << c.fmt;
  }
}

TEST(Write, InvalidFormatsAreReportedNotFatal) {
  const char* bad[] = {
      "i5",     "(i5",  "(i5))x(",  // the last: only what follows ')' is ignored
      "(q5)",   "(f8)", "(f.2)",   "(e0.3)",   "(a0)",    "(0i3)",       "('abc)",
      "(3'x')", "(t0)", "(tl)",    "(e10.3e)", "(5h ab)", "(i99999999)", "(f10.999)",
  };
  for (const char* f : bad) {
    const std::string why = format_problem(f);
    if (std::string(f) == "(i5))x(") {
      EXPECT_EQ(why, "") << f;
      continue;
    }
    EXPECT_NE(why, "") << f;
    EXPECT_EQ(format(f, {1}), std::string("*** invalid format ") + f + "\n");
  }
  std::string deep(70, '(');
  deep += "i1" + std::string(70, ')');
  EXPECT_NE(format_problem(deep), "");
  std::string ok(60, '(');
  ok += "i1" + std::string(60, ')');
  EXPECT_EQ(format_problem(ok), "");
  EXPECT_EQ(format(ok, {1, 2}), "1\n2\n");
  const char* good[] = {"(a)",
                        "( 2 X , I 5 . 3 )",
                        "(1x,t5,tr2,tl1,':',$)",
                        "(2(i2,:,/))",
                        "()",
                        "(e10.3e2,g12.4E3,d9.2,l,a)",
                        "(3/)"};
  for (const char* f : good) EXPECT_EQ(format_problem(f), "") << f;
}

// Repeat counts that nest multiply: each count alone is allowed, their product is refused for
// output and input alike, at once (these would ask for about 10^12 columns).
TEST(Write, FormatsThatExpandBeyondTheBoundAreInvalid) {
  const char* huge[] = {
      "(1000000(1000000X),'a')", "(1000000(1000000(1X)))",       "(1000(1000(1000(i1))))",
      "(1000000(1000000/))",     "(100000(1000000a1000000))",    "(10(1000000x),'a')",
      "(1000000(20'literal'))",  "(2(i1),1000000(1000000(i1)))",
  };
  for (const char* f : huge) {
    SCOPED_TRACE(f);
    EXPECT_NE(format_problem(f), "");
    EXPECT_EQ(format(f, {1}), std::string("*** invalid format ") + f + "\n");
    int32_t i = 0;
    EXPECT_EQ(brimot::io::read_formatted("1", f, {i}), brimot::io::IoStat::Error);
  }
  // Up to the bound of 10^7 columns and records a format stands, and writes what it says.
  EXPECT_EQ(format_problem("(10(999999x),'a')"), "");
  EXPECT_EQ(format("(10(99999x),'a')", {}), std::string(999990, ' ') + "a\n");
  // Formats of the system's own kind: wide records of many fields.
  for (const char* f : {"(200(F6.2,2X))", "(9999f6.3)", "(I4,3650F10.3)", "(1000000x,a)"}) {
    EXPECT_EQ(format_problem(f), "") << f;
  }
}

TEST(Write, FormatWithoutDataDescriptorsEndsWhenItemsRemain) {
  EXPECT_EQ(format("('x')", {1, 2}), "x\n");
  EXPECT_EQ(format("(i2,('-'))", {1, 2, 3}), " 1-\n");
  EXPECT_EQ(format("()", {}), "\n");
}

TEST(Write, CacheKeysOnTheTextNotTheBuffer) {
  char buf[] = "(i3)";
  EXPECT_EQ(format(buf, {7}), "  7\n");
  buf[2] = '5';  // the same buffer, edited: a new format
  EXPECT_EQ(format(buf, {7}), "    7\n");
  // Many formats made at run time; the first still writes right afterwards.
  for (int n = 1; n <= 5000; ++n) {
    const std::string f = format("('(i',I0,')')", {n});
    ASSERT_EQ(format(f, {1}).size(), static_cast<std::size_t>(n) + 1) << f;
  }
  EXPECT_EQ(format("(i5)", {7}), "    7\n");
}

TEST(Write, FormatMadeByAFormat) {
  const std::string f = format("('(',I4,'f6.3)')", {3});
  EXPECT_EQ(f, "(   3f6.3)\n");
  EXPECT_EQ(format(f, {1.0f, 0.5f, -0.25f}), " 1.000 0.500-0.250\n");
}

TEST(Write, KeepsRecordOpenOnlyWhenTheFormatEndsWithDollar) {
  EXPECT_TRUE(format_keeps_record_open("(a,$)"));
  EXPECT_TRUE(format_keeps_record_open("('Name: ' $)"));
  EXPECT_FALSE(format_keeps_record_open("(a)"));
  EXPECT_FALSE(format_keeps_record_open("($,a)"));
  EXPECT_FALSE(format_keeps_record_open("(a"));
}

TEST(Write, TextItemsOfEveryKind) {
  const Chars<6> c("ab");
  const std::string s = "xyz";
  EXPECT_EQ(format("(a,'|',a,'|',a,'|',a3)", {c, s, std::string_view("q"), c}),
            "ab    |xyz|q|ab \n");
}

// Free-format output: one blank, then each value in its field (I12, G15.7E2, G24.15E3), texts
// as they stand. The fields themselves are checked against gfortran in the reference table.
TEST(ListOutput, FieldsOfTheReferenceFormats) {
  const std::vector<Out> values = {Out(-42),      Out(2.5f),        Out(-99.99),
                                   Out(1.0e-20f), Out(123456789.0), Out(0)};
  for (const Out& v : values) {
    std::string got;
    list_to(got, {v});
    const char* f = v.kind == Out::Kind::I4   ? "(1x,i12)"
                    : v.kind == Out::Kind::R4 ? "(1x,g15.7e2)"
                                              : "(1x,g24.15e3)";
    EXPECT_EQ(got, format(f, {v}));
  }
  std::string got;
  list_to(got, {"Objective:", 0.5, 3, L4(true)});
  EXPECT_EQ(got, " Objective:" + format("(g24.15e3,i12,l2)", {0.5, 3, L4(true)}));
  got.clear();
  list_to(got, {});
  EXPECT_EQ(got, " \n");
}

TEST(Write, WideFieldsAndManyDecimalsDoNotOverflow) {
  const std::string a = format("(a300)", {"x"});
  EXPECT_EQ(a, std::string(299, ' ') + "x\n");
  const std::string f = format("(f0.400)", {1.0e308});
  EXPECT_EQ(f.size(), 309u + 1 + 400 + 1);
  EXPECT_EQ(f.substr(0, 4), "1000");
  const std::string e = format("(e500.400)", {1.0 / 3.0});
  EXPECT_EQ(e.size(), 501u);
  EXPECT_EQ(e.substr(e.size() - 5), "E+00\n");
  EXPECT_EQ(format("(i0.400)", {-5}), "-" + std::string(399, '0') + "5\n");
  EXPECT_EQ(format("(t100000,a)", {"x"}), std::string(99999, ' ') + "x\n");
}

}  // namespace
