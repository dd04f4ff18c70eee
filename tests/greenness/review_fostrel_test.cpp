// The head of a packed greenness file is one free-format read: its three values may stand on
// more than one line, and blank lines before them are passed over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "greenness/greenness_fixture.h"
#include "greenness/run_tools.h"

namespace brimot::greenness_test {
namespace {

TEST(FostrelHead, FreeFormatReadRunsOverLines) {
  struct Case {
    std::string what, head;
  };
  const std::vector<Case> cases = {
      {"count and years on two lines", " 2\n 1990 1991\n"},
      {"one value per line", " 2\n 1990\n 1991\n"},
      {"a blank line first", "\n   \n 2 1990 1991\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Catchment c;
    write_file(c.dir() / "brimot.grn", k.head + " 0.100 0.200\n 0.300 0.400\n");
    c.write_packed(".rip", make_series(2, 1));
    const ToolRun run = run_fostrel_in(c, {"creek"});
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(read_file(c.sc(1, ".grn")), "1990  0.100\n1991  0.300\n");
    EXPECT_EQ(read_file(c.sc(2, ".grn")), "1990  0.200\n1991  0.400\n");
  }
}

// A data line that cannot be read is named by its own line number in the file.
TEST(FostrelHead, DataLineNumberedInTheFile) {
  Catchment c;
  write_file(c.dir() / "brimot.grn", " 2\n 1990 1991\n 0.100 0.200\n 0.300 abcde\n");
  c.write_packed(".rip", make_series(2, 1));
  const ToolRun run = run_fostrel_in(c, {"creek"});
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.out.find("brimot.grn: line 4: a value does not read as F6.3"), std::string::npos)
      << run.out;
  EXPECT_FALSE(fs::exists(c.sc(1, ".grn")));
}

}  // namespace
}  // namespace brimot::greenness_test
