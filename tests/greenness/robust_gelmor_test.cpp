// The packing tool on damaged catchments: what it says, and that nothing is lost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "greenness/greenness_fixture.h"
#include "greenness/run_tools.h"

namespace brimot::greenness_test {
namespace {

// A directory in the place of the earlier archive cannot be deleted: the run ends naming the
// archive and the cause, and keeps every per-subcatchment file.
TEST(RobustGelmor, EarlierArchiveThatCannotBeDeleted) {
  Catchment c;
  c.write_subcatchments(3);
  const Series g = make_series(3, 4, 1995, 1), r = make_series(3, 4, 1995, 2);
  c.write_sub_files(".grn", g);
  c.write_sub_files(".rip", r);
  fs::create_directories(c.archive(".grn") / "held");

  const ToolRun run = run_gelmor_in(c, {c.name()});
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.out.find("file ..\\archive\\grnsdata\\creek.grn: the earlier file of this name "
                         "cannot be deleted"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("already exists"), std::string::npos) << run.out;
  for (int32_t s = 1; s <= 3; ++s) {
    EXPECT_TRUE(fs::exists(c.sc(s, ".grn"))) << s;
    EXPECT_TRUE(fs::exists(c.sc(s, ".rip"))) << s;
  }
  EXPECT_FALSE(fs::exists(c.dir() / "brimot.grn"));
  EXPECT_TRUE(fs::is_directory(c.archive(".grn") / "held"));
}

// A value far too wide for the packed file: the warning shows it (not a field of asterisks)
// and the files are kept.
TEST(RobustGelmor, WarningShowsAValueTooWideForItsField) {
  Catchment c;
  c.write_subcatchments(2);
  c.write_sub_files(".rip", make_series(2, 2, 1995, 2));
  write_file(c.sc(1, ".grn"), "1995  1.000\n1996  2.000\n");
  write_file(c.sc(2, ".grn"), "19951.0E+38\n1996  3.000\n");

  const ToolRun run = run_gelmor_in(c, {c.name()});
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.out.find("the first is 0.100000E+39 in sc002.grn, line 1 (1995)."),
            std::string::npos)
      << run.out;
  EXPECT_TRUE(fs::exists(c.sc(1, ".grn")));
  EXPECT_TRUE(fs::exists(c.sc(2, ".grn")));
}

}  // namespace
}  // namespace brimot::greenness_test
