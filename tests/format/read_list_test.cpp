// Free-format input. The session test replays a file through the reads gfortran was given for
// the same file, with the statuses and values gfortran returned, but for one choice of ours: a
// slash inside an unquoted text belongs to the text (paths are typed with slashes), where
// gfortran ends the read at it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "io/format.h"

namespace {

using brimot::Chars;
using brimot::L4;
using brimot::io::In;
using brimot::io::IoStat;
using brimot::io::read_list;
using brimot::io::TextSource;

TEST(ReadList, SessionAsGfortranReadsIt) {
  TextSource src(
      "1.5 2,3 4 5\n"    // values beyond those asked for are skipped with the record
      "1,,3\n"           // a null value leaves the item as it was
      "2*7 /\n"          // repeat count; the slash ends the read
      "3*\n"             // three null values
      "3.5\n"            // not an integer
      "'it''s' ab/cd\n"  // quoted text; a slash inside an unquoted text belongs to it
      "\"x y\",,\n"      // the slash-less rest of the record is skipped
      "abc\n"            //
      "skipped\n"        // a read of no items skips one record
      "  \n"             // a blank record holds no value: the read goes on
      " 42\n"            //
      "1e2\n"            //
      "5\n");            // the end of the file in the middle of a read
  float a, b, c;
  a = b = c = -1;
  ASSERT_EQ(read_list(src, {a, b, c}), IoStat::Ok);
  EXPECT_EQ(a, 1.5f);
  EXPECT_EQ(b, 2.0f);
  EXPECT_EQ(c, 3.0f);
  a = b = c = -1;
  ASSERT_EQ(read_list(src, {a, b, c}), IoStat::Ok);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, -1.0f);
  EXPECT_EQ(c, 3.0f);
  a = b = c = -1;
  ASSERT_EQ(read_list(src, {a, b, c}), IoStat::Ok);
  EXPECT_EQ(a, 7.0f);
  EXPECT_EQ(b, 7.0f);
  EXPECT_EQ(c, -1.0f);
  a = b = c = -1;
  ASSERT_EQ(read_list(src, {a, b, c}), IoStat::Ok);
  EXPECT_EQ(a, -1.0f);
  EXPECT_EQ(b, -1.0f);
  EXPECT_EQ(c, -1.0f);
  int32_t i = 0, j = 0;
  EXPECT_EQ(read_list(src, {i}), IoStat::Error);
  Chars<8> s1, s2;
  ASSERT_EQ(read_list(src, {s1, s2}), IoStat::Ok);
  EXPECT_EQ(std::string(s1.full()), "it's    ");
  EXPECT_EQ(std::string(s2.full()), "ab/cd   ");
  ASSERT_EQ(read_list(src, {s1, s2}), IoStat::Ok);
  EXPECT_EQ(std::string(s1.full()), "x y     ");
  EXPECT_EQ(std::string(s2.full()), "ab/cd   ");  // null value
  ASSERT_EQ(read_list(src, {s1}), IoStat::Ok);
  EXPECT_EQ(s1, "abc");
  ASSERT_EQ(read_list(src, {}), IoStat::Ok);
  ASSERT_EQ(read_list(src, {i}), IoStat::Ok);
  EXPECT_EQ(i, 42);
  ASSERT_EQ(read_list(src, {a}), IoStat::Ok);
  EXPECT_EQ(a, 100.0f);
  i = j = -1;
  EXPECT_EQ(read_list(src, {i, j}), IoStat::End);
  EXPECT_EQ(i, 5);  // read before the end
  EXPECT_EQ(j, -1);
  EXPECT_EQ(read_list(src, {i}), IoStat::End);
  EXPECT_EQ(read_list(src, {}), IoStat::End);
}

TEST(ReadList, ValuesAndSeparators) {
  struct Case {
    const char* text;
    IoStat st;
    int32_t i, j;  // read into items that start as -1
  };
  const Case cases[] = {
      {"1 2", IoStat::Ok, 1, 2},
      {"1,2", IoStat::Ok, 1, 2},
      {"  1 ,  2  ", IoStat::Ok, 1, 2},
      {"1\t2", IoStat::Ok, 1, 2},        // tab separates like a blank
      {"1\n\n  2 3", IoStat::Ok, 1, 2},  // continuation over a blank record
      {"1,\n2", IoStat::Ok, 1, 2},       // a comma then the end of the record: one separator
      {"1\n,2", IoStat::Ok, 1, 2},       // the end of the record then a comma: one separator
      {"1,\n,2", IoStat::Ok, 1, -1},     // a comma, the end of the record, a comma: null
      {"1,,2", IoStat::Ok, 1, -1},       // null value
      {",5", IoStat::Ok, -1, 5},         // a leading comma is a null value
      {"5 ,, 6", IoStat::Ok, 5, -1},     //
      {"2*", IoStat::Ok, -1, -1},        // two null values
      {"2*9", IoStat::Ok, 9, 9},         //
      {"1*8 3", IoStat::Ok, 8, 3},       //
      {"4/ 5", IoStat::Ok, 4, -1},       // slash right after a value
      {"/ 4 5", IoStat::Ok, -1, -1},     //
      {"+3 -4", IoStat::Ok, 3, -4},      //
      {"7,", IoStat::End, 7, -1},        // end of file before the second value
      {"", IoStat::End, -1, -1},         //
      {"3.5 1", IoStat::Error, -1, -1},  // an integer cannot be read from 3.5
      {"1e2", IoStat::Error, -1, -1},    //
      {"x 1", IoStat::Error, -1, -1},    //
      {"0*5 1", IoStat::Error, -1, -1},  // a repeat count must be positive
      {"'1' 2", IoStat::Error, -1, -1},  // a quoted text is no number
      {"99999999999", IoStat::Error, -1, -1},
  };
  for (const Case& c : cases) {
    int32_t i = -1, j = -1;
    EXPECT_EQ(read_list(c.text, {i, j}), c.st) << c.text;
    if (c.st != IoStat::Error) {
      EXPECT_EQ(i, c.i) << c.text;
      EXPECT_EQ(j, c.j) << c.text;
    }
  }
}

TEST(ReadList, RealsLogicalsAndTexts) {
  double d = 0;
  float f = 0;
  L4 l1, l2(true);
  ASSERT_EQ(read_list("1.5+3 -2.5D-1 .true. f", {d, f, l1, l2}), IoStat::Ok);
  EXPECT_EQ(d, 1500.0);
  EXPECT_EQ(f, -0.25f);
  EXPECT_TRUE(l1);
  EXPECT_FALSE(l2);
  ASSERT_EQ(read_list("7 -99.99", {d, f}), IoStat::Ok);  // a number without a point
  EXPECT_EQ(d, 7.0);
  EXPECT_EQ(f, -99.99f);
  EXPECT_EQ(read_list("1.5x", {d}), IoStat::Error);
  EXPECT_EQ(read_list("+", {d}), IoStat::Error);
  EXPECT_EQ(read_list("1e50", {f}), IoStat::Error);  // no infinity as data
  EXPECT_EQ(read_list("nan", {d}), IoStat::Error);
  EXPECT_EQ(read_list("yes", {l1}), IoStat::Error);

  Chars<6> s;
  std::string name;
  ASSERT_EQ(read_list("'a,b' ..\\catchments\\creek", {s, In(name, 12)}), IoStat::Ok);
  EXPECT_EQ(std::string(s.full()), "a,b   ");
  EXPECT_EQ(name, "..\\catchment");  // cut to the variable's length
  ASSERT_EQ(read_list("abcdefgh \"it\"\"s\"", {s, In(name, 4)}), IoStat::Ok);
  EXPECT_EQ(std::string(s.full()), "abcdef");
  EXPECT_EQ(name, "it\"s");
  ASSERT_EQ(read_list("2*'ab' 'open", {s, In(name, 4), In(name, 6)}), IoStat::Ok);
  EXPECT_EQ(s, "ab");
  EXPECT_EQ(name, "open  ");  // an unclosed quote ends with its record
}

TEST(ReadList, CrLfAndRecordsInMemory) {
  TextSource src("1 2\r\n3\r\n");
  int32_t i = 0, j = 0, k = 0;
  ASSERT_EQ(read_list(src, {i}), IoStat::Ok);
  ASSERT_EQ(read_list(src, {j, k}), IoStat::End);
  EXPECT_EQ(i, 1);
  EXPECT_EQ(j, 3);
  Chars<4> s;
  ASSERT_EQ(read_list("ab\r", {s}), IoStat::Ok);
  EXPECT_EQ(std::string(s.full()), "ab  ");
}

}  // namespace

// A text read in free format takes a slash as part of its value, also as its first character;
// a number still ends the read at one.
TEST(ReadList, SlashInTextsAndNumbers) {
  brimot::Chars<40> path;
  int32_t n = -1, m = -1;
  ASSERT_EQ(read_list("../catchments/creek/brimot.par 7", {path, n}), IoStat::Ok);
  EXPECT_EQ(path, "../catchments/creek/brimot.par");
  EXPECT_EQ(n, 7);
  ASSERT_EQ(read_list("/phosdata/x", {path}), IoStat::Ok);
  EXPECT_EQ(path, "/phosdata/x");
  ASSERT_EQ(read_list("3 / 4", {n, m}), IoStat::Ok);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(m, -1);
}
