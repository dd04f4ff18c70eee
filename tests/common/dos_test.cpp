// Command-line and operating-system helpers.
#include "model/dos.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include "iofiles/scratch_dir.h"

namespace brimot {
namespace {

using test::InDir;
using test::ScratchDir;
using test::slurp;
using test::spit;

// Expected texts are padded by hand to their full fixed width, so a wrong length shows up as well
// as wrong content.
std::string blanks(std::size_t n) { return std::string(n, ' '); }

TEST(CommandLineHelpers, CountAndArguments) {
  // Sixty characters, ten more than an argument can hold, so the end must be cut off.
  const std::string sixty = "abcdefghij0123456789abcdefghij0123456789abcdefghijKLMNOPQRST";
  struct Case {
    std::vector<std::string> args;
    int32_t narg;
    int32_t n;
    std::string want;  // COMMARG(n), 50 characters
  };
  // The program name is not counted but can be read as argument 0. An index outside the list,
  // below or above, gives blanks, and an empty list counts as 0 arguments, not -1.
  const Case cases[] = {
      {{"brimot"}, 0, 1, blanks(50)},
      {{"brimot", "creek", "simplex"}, 2, 1, "creek" + blanks(45)},
      {{"brimot", "creek", "simplex"}, 2, 2, "simplex" + blanks(43)},
      {{"brimot", "creek", "simplex"}, 2, 3, blanks(50)},
      {{"brimot", "creek", "simplex"}, 2, 0, "brimot" + blanks(44)},
      {{"brimot", "creek"}, 1, -1, blanks(50)},
      {{"brimot", sixty}, 1, 1, sixty.substr(0, 50)},
      {{"brimot", ""}, 1, 1, blanks(50)},
      {{}, 0, 0, blanks(50)},
  };
  for (const Case& c : cases) {
    const CommandLine cl(c.args);
    SCOPED_TRACE(::testing::Message() << c.args.size() << " words, argument " << c.n);
    EXPECT_EQ(NARG(cl), c.narg);
    // full() returns the text with its trailing blanks, so all 50 characters are compared.
    EXPECT_EQ(std::string(COMMARG(cl, c.n).full()), c.want);
  }
}

TEST(CommandLineHelpers, CommandLineFromMain) {
  // The arrays are writable and the list ends with a null pointer, in the form that main receives
  // them.
  char prog[] = "quillap", a1[] = "creek";
  char* argv[] = {prog, a1, nullptr};
  const CommandLine cl(2, argv);
  EXPECT_EQ(NARG(cl), 1);
  EXPECT_EQ(COMMARG(cl, 1), "creek");
}

TEST(CompareFunction, OrdersLargestFirst) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double a, b;
    int16_t want;
  };
  // The result is -1 when the first value sorts before the second, which means larger first. NaN
  // sorts behind all numbers, even minus infinity, and equals another NaN; the two signed zeros
  // are equal.
  const Case cases[] = {
      {2.0, 1.0, -1},   {1.0, 2.0, 1},    {1.0, 1.0, 0},     {0.0, -0.0, 0},
      {-99.99, 0.0, 1}, {inf, 1e308, -1}, {-inf, -1e308, 1}, {nan, 1.0, 1},
      {1.0, nan, -1},   {nan, -inf, 1},   {-inf, nan, -1},   {nan, nan, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a << " vs " << c.b);
    EXPECT_EQ(CMP_FUNCTION(c.a, c.b), c.want);
  }
}

TEST(CompareFunction, SortWithNaNsIsWellDefined) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<double> pool = {3.5, nan, -1.0, 0.0, inf, nan, 2.0, -inf, 3.5, -0.0, 1e-300};
  // The comparison is a strict weak order over every pair and triple of the pool.
  auto less = [](double a, double b) { return CMP_FUNCTION(a, b) < 0; };
  for (double a : pool) {
    EXPECT_FALSE(less(a, a));
    for (double b : pool) {
      // Swapping the arguments must flip the sign, otherwise the order would depend on which way
      // round a sort happens to ask.
      EXPECT_EQ(CMP_FUNCTION(a, b), -CMP_FUNCTION(b, a));
      for (double c : pool) {
        if (less(a, b) && less(b, c)) {
          EXPECT_TRUE(less(a, c));
        }
        // Equivalence has to carry over too. Under a plain comparison NaN would be equivalent to
        // both 1 and 2 although 1 and 2 differ, and std::sort has undefined behaviour with such an
        // order.
        const bool ab = !less(a, b) && !less(b, a), bc = !less(b, c) && !less(c, b);
        if (ab && bc) {
          EXPECT_TRUE(!less(a, c) && !less(c, a));
        }
      }
    }
  }
  // A larger array, sorted ascending by the comparison: numbers from the largest down, NaNs last.
  std::vector<double> v;
  // Every seventh value from index 0 to 497 is NaN, which makes the 72 expected below.
  for (int i = 0; i < 500; ++i) v.push_back(i % 7 == 0 ? nan : std::sin(i * 1.7) * 100.0);
  std::sort(v.begin(), v.end(), less);
  const auto first_nan = std::find_if(v.begin(), v.end(), [](double x) { return std::isnan(x); });
  // All elements from the first NaN onwards must be NaN, so no number is stranded among them.
  EXPECT_EQ(std::count_if(first_nan, v.end(), [](double x) { return std::isnan(x); }),
            v.end() - first_nan);
  EXPECT_EQ(v.end() - first_nan, 72);
  EXPECT_TRUE(std::is_sorted(v.begin(), first_nan, std::greater<double>()));
}

TEST(DateText, DayMonthYearWithColons) {
  // The arguments come as year, month, day but are printed in reverse order, in a field of 24
  // characters.
  EXPECT_EQ(std::string(date_text(2011, 3, 5).full()), "05:03:2011" + blanks(14));
  EXPECT_EQ(std::string(date_text(1999, 12, 31).full()), "31:12:1999" + blanks(14));
  // A year of three digits is filled with a blank, whereas day and month are filled with a zero.
  EXPECT_EQ(std::string(date_text(987, 1, 1).full()), "01:01: 987" + blanks(14));
}

TEST(DateText, TodayMatchesTheClock) {
  // Read the clock on both sides of the call, so that a change of day in between shows.
  for (int attempt = 0; attempt < 3; ++attempt) {
    auto stamp = [] {
      const std::time_t t = std::time(nullptr);
      std::tm tm{};
      localtime_r(&t, &tm);
      char buf[32];
      std::strftime(buf, sizeof buf, "%d:%m:%Y", &tm);
      return std::string(buf);
    };
    const std::string before = stamp();
    const std::string got(GETDATE().full());
    // If midnight passed during the call, either date could be right, so the attempt is repeated.
    if (before != stamp()) continue;
    EXPECT_EQ(got, before + blanks(14));
    return;
  }
  FAIL() << "the date kept changing";
}

TEST(OperatingSystemHelpers, PlatformNameWithoutScratchFile) {
  ScratchDir dir;
  InDir in(dir.path());
  // A user's file of this name must survive the call. The second call, made after its removal,
  // shows that none is created either.
  spit(dir.path() / "tmp", "keep me\n");
  const Chars<12> plat = GETPLAT();
  // Independent oracle: the first line that the shell command writes.
  std::string want;
  // The shell's own answer is read through a pipe, so the reference leaves no file in the
  // directory under test.
  if (std::FILE* p = ::popen("uname", "r")) {
    char buf[256] = {};
    if (std::fgets(buf, sizeof buf, p)) want = buf;
    ::pclose(p);
  }
  while (!want.empty() && (want.back() == '\n' || want.back() == '\r')) want.pop_back();
  ASSERT_FALSE(want.empty());
  EXPECT_EQ(std::string(plat.full()), pad(want, 12));
  EXPECT_EQ(slurp(dir.path() / "tmp"), "keep me\n");
  std::filesystem::remove(dir.path() / "tmp");
  GETPLAT();
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "tmp"));
}

TEST(OperatingSystemHelpers, ShellCommandRunsWhateverItsExitCode) {
  ScratchDir dir;
  InDir in(dir.path());
  // The result says that the command was run, not that it succeeded: exit code 3 still counts as
  // true.
  EXPECT_TRUE(SYSCOM("exit 3"));
  EXPECT_TRUE(SYSCOM("echo made > made.txt      "));  // trailing blanks are not passed on
  EXPECT_EQ(slurp(dir.path() / "made.txt"), "made\n");
}

TEST(OperatingSystemHelpers, ChangeDirectory) {
  ScratchDir dir;
  std::filesystem::create_directories(dir.path() / "a" / "b");
  // The scratch directory becomes the current one, since the paths below are relative.
  InDir in(dir.path());
  // Backslashes act as directory separators and trailing blanks are dropped, as with blank-padded
  // fixed-width texts.
  EXPECT_TRUE(CHANGEDIR("a\\b   "));
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(dir.path() / "a" / "b"));
  EXPECT_FALSE(CHANGEDIR("no_such_dir"));
  // A failed change must leave the current directory as it was.
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(dir.path() / "a" / "b"));
  EXPECT_TRUE(CHANGEDIR("..\\.."));
  EXPECT_EQ(GETDIR(), "/");
}

TEST(OperatingSystemHelpers, MoveFile) {
  ScratchDir dir;
  std::filesystem::create_directories(dir.path() / "sub");
  spit(dir.path() / "old.txt", "x\n");
  InDir in(dir.path());
  EXPECT_TRUE(MOVEF("old.txt  ", "sub\\new.txt  "));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "old.txt"));
  EXPECT_EQ(slurp(dir.path() / "sub" / "new.txt"), "x\n");
  // The source was moved away just before, so the second move must report failure and leave no
  // empty target behind.
  EXPECT_FALSE(MOVEF("old.txt", "other.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "other.txt"));
}

}  // namespace
}  // namespace brimot
