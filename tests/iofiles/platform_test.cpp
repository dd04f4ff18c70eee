// The platform layer: path mapping, existence, deletes (one file and by wildcard), rename, the
// clock, the time stamp and CPU time.
#include "io/platform.h"

#include <gtest/gtest.h>

#include <clocale>
#include <ctime>
#include <string>

#include "iofiles/scratch_dir.h"

namespace brimot::io::platform {
namespace {

namespace fs = std::filesystem;
using test::InDir;
using test::ScratchDir;
using test::spit;

TEST(Platform, NativePath) {
  struct Case {
    const char *system, *native;
  };
  // Backslashes are replaced one for one, so "\/" becomes "//" and is not merged. Only trailing
  // blanks are cut: the inner ones in "name with blank" stay, and a name of blanks becomes empty.
  const Case cases[] = {
      {"..\\catchments\\creek\\brimot.par", "../catchments/creek/brimot.par"},
      {"..\\archive\\/phosdata\\creek.fer   ", "../archive//phosdata/creek.fer"},
      {"/lakedata/x.lak", "/lakedata/x.lak"},
      {"name with blank  ", "name with blank"},
      {"   ", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(native_path(c.system), c.native) << c.system;
}

TEST(Platform, ExistenceOfFilesAndDirectories) {
  ScratchDir dir;
  fs::create_directories(dir.path() / "catchments" / "creek");
  spit(dir.path() / "catchments" / "creek" / "brimot.par", "x\n");
  // The relative names below start from creek, so "..\creek" leads back to the working directory.
  InDir in(dir.path() / "catchments" / "creek");
  EXPECT_TRUE(exists("..\\creek\\brimot.par"));
  EXPECT_TRUE(exists("..\\creek\\brimot.par   "));
  EXPECT_TRUE(exists("..\\creek"));
  EXPECT_TRUE(exists("..\\creek\\"));
  EXPECT_TRUE(is_directory("..\\creek\\"));
  EXPECT_FALSE(is_directory("brimot.par"));
  EXPECT_FALSE(exists("..\\creek\\missing.par"));
  // An empty or blank name must count as missing and not be taken for the working directory.
  EXPECT_FALSE(exists(""));
  EXPECT_FALSE(exists("   "));
}

TEST(Platform, RemoveAndRename) {
  ScratchDir dir;
  fs::create_directories(dir.path() / "sub");
  spit(dir.path() / "a.txt", "a\n");
  InDir in(dir.path());
  // The directory is empty, so a plain library remove would succeed on it; the refusal has to come
  // from remove_file itself.
  EXPECT_FALSE(remove_file("sub"));  // never a directory
  EXPECT_TRUE(fs::exists(dir.path() / "sub"));
  EXPECT_FALSE(remove_file("missing.txt"));
  EXPECT_TRUE(rename_file("a.txt", "sub\\b.txt"));
  // The first rename moved a.txt away, so its source is now missing and the result is false.
  EXPECT_FALSE(rename_file("a.txt", "c.txt"));
  EXPECT_TRUE(remove_file("sub\\b.txt  "));
  EXPECT_FALSE(fs::exists(dir.path() / "sub" / "b.txt"));
}

TEST(Platform, WildcardMatch) {
  struct Case {
    const char *pattern, *name;
    bool match;
  };
  // A star stands for zero or more characters and a question mark for exactly one. The whole name
  // must match, and case counts. In "sc1.grn.grn" the star has to stretch past the first ".grn"
  // for the pattern to end where the name does.
  const Case cases[] = {
      {"sc*.grn", "sc001.grn", true},
      {"sc*.grn", "sc.grn", true},
      {"sc*.grn", "sc001.grn.bak", false},
      {"sc*.grn", "xsc001.grn", false},
      {"sc*.grn", "sc001.rip", false},
      {"sc???.grn", "sc001.grn", true},
      {"sc???.grn", "sc01.grn", false},
      {"*", "", true},
      {"*", "anything", true},
      {"", "", true},
      {"", "a", false},
      {"a*b*c", "axxbyyc", true},
      {"a*b*c", "axxbyy", false},
      {"*.grn", "sc1.grn.grn", true},
      {"**x", "abx", true},
      {"sc*.grn", "SC001.GRN", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wildcard_match(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
  }
}

TEST(Platform, RemoveMatchingFilesOnly) {
  ScratchDir dir;
  const fs::path cat = dir.path() / "catchments" / "creek";
  fs::create_directories(cat / "sc999.grn");  // a directory that matches is kept
  for (const char* f : {"sc001.grn", "sc002.grn", "sc001.rip", "brimot.grn", "sc003.grn.txt"}) {
    spit(cat / f, "x\n");
  }
  fs::create_directories(dir.path() / "work");
  spit(dir.path() / "work" / "sc005.grn", "x\n");
  InDir in(dir.path() / "work");
  // The pattern carries its own directory, taken relative to work. Two files match, sc001.grn and
  // sc002.grn, and the file sc005.grn in work itself must survive.
  EXPECT_EQ(remove_matching("", "..\\catchments\\creek\\sc*.grn"), 2);
  EXPECT_FALSE(fs::exists(cat / "sc001.grn"));
  EXPECT_FALSE(fs::exists(cat / "sc002.grn"));
  for (const char* kept : {"sc001.rip", "brimot.grn", "sc003.grn.txt", "sc999.grn"}) {
    EXPECT_TRUE(fs::exists(cat / kept)) << kept;
  }
  EXPECT_TRUE(fs::exists(dir.path() / "work" / "sc005.grn"));
  // Here the directory is passed apart from the pattern, with a trailing separator; sc001.rip is
  // the one match.
  EXPECT_EQ(remove_matching("..\\catchments\\creek\\", "*.rip"), 1);
  EXPECT_EQ(remove_matching("", "sc*.grn"), 1);  // the working directory
  // A missing directory counts as no matches rather than as a failure.
  EXPECT_EQ(remove_matching("no_such_dir", "*"), 0);
}

TEST(Platform, TodayAndTimeStamp) {
  // The date and the stamp are taken between two clock readings. They can be compared with t0 only
  // if both readings fall in the same second; otherwise the attempt is repeated, up to three
  // times.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::time_t t0 = std::time(nullptr);
    const Date d = today();
    const std::string stamp = timestamp24();
    const std::time_t t1 = std::time(nullptr);
    if (t0 != t1) continue;  // the second turned over in between
    std::tm tm{};
    localtime_r(&t0, &tm);
    // The C library counts years from 1900 and months from 0.
    EXPECT_EQ(d.year, tm.tm_year + 1900);
    EXPECT_EQ(d.month, tm.tm_mon + 1);
    EXPECT_EQ(d.day, tm.tm_mday);
    // The C library's own form in the "C" locale: "Mon Mar 07 09:15:02 2011".
    std::setlocale(LC_TIME, "C");
    char want[64];
    std::strftime(want, sizeof want, "%a %b %d %H:%M:%S %Y", &tm);
    EXPECT_EQ(stamp, want);
    // The fixed width adds up as 3 + 1 + 3 + 1 + 2 + 1 + 8 + 1 + 4 = 24.
    EXPECT_EQ(stamp.size(), 24u);
    return;
  }
  FAIL() << "the clock kept moving";
}

TEST(Platform, CpuTimeGrows) {
  const CpuTime a = cpu_time();
  // volatile keeps the compiler from dropping the loop, which is there only to use CPU time.
  volatile double x = 0;
  for (int i = 0; i < 20000000; ++i) x = x + 1e-9 * i;
  const CpuTime b = cpu_time();
  EXPECT_GE(a.user, 0.0);
  EXPECT_GE(a.system, 0.0);
  // Equality is allowed for each part, since the clock may be coarse or the work may fall wholly
  // under the other part; only the sum must be above zero.
  EXPECT_GE(b.user, a.user);
  EXPECT_GE(b.system, a.system);
  EXPECT_GT(b.user + b.system, 0.0);
}

}  // namespace
}  // namespace brimot::io::platform
