// The range test on its own, with a bound name, a flag of its own and check kinds beyond those
// of the block; and the head of the parameter file, whose reads take no status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/fixture.h"
#include "input/full_fixture.h"
#include "io/channels.h"
#include "io/program_end.h"
#include "model/input/finddata.h"

namespace brimot::testing {
namespace {

using Lines = std::vector<std::string>;

TEST(RangeTest, KindsBoundNamesAndTheCallersFlag) {
  struct Case {
    const char* what;
    double value, bound;
    int32_t kind;
    bool flag_before;
    bool flag_after;
    Lines report;  // the detail line, when the test fails
  };
  const std::vector<Case> cases = {
      {"kind 2 names its bound",
       1.5,
       2.25,
       2,
       true,
       false,
       {"  Lk (=   1.50) is less than Lmin (=   2.25)."}},
      {"kind 3 names its bound",
       7.0,
       5.0,
       3,
       true,
       false,
       {"  Lk (=     7.00) is greater than Lmin (=     5.00)."}},
      {"kind 1 ignores its bound", 0.5, 5.0, 1, true, true, {}},
      {"kind 1 fails above 1 whatever the bound",
       1.5,
       5.0,
       1,
       true,
       false,
       {"  Lk (=  1.500) is not in the range 0.0 to 1.0."}},
      {"kind 7 passes above its bound", 3.0, 2.0, 7, true, true, {}},
      {"kind 7 fails on its bound with no detail line", 2.0, 2.0, 7, true, false, {}},
      {"kind -5 behaves like kind 7", 1.0, 2.0, -5, true, false, {}},
      {"a pass leaves a cleared flag cleared", 3.0, 0.0, -1, false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir tmp;
    const fs::path report = tmp.path() / "report.txt";
    ModelRig rig(tmp.path(), "creek");
    Model& m = rig.m;
    m.ch.open(9, report.string(), io::OpenStatus::Replace);
    m.d.LUOUT = 9;
    m.d.INPUTOK = true;
    L4 flag = c.flag_before;
    PARCHECK(m, c.value, c.bound, c.kind, "Lk", "Lmin", flag);
    m.ch.close(9);
    EXPECT_EQ(bool(flag), c.flag_after);
    EXPECT_TRUE(m.d.INPUTOK);  // only the flag passed is cleared
    const bool failed = c.flag_before && !c.flag_after;
    EXPECT_EQ(split_lines(rig.output()), failed ? (Lines{"", "INPUT ERROR:"}) : Lines{});
    EXPECT_EQ(split_lines(read_file(report)), c.report);
  }
}

// The map zone and the grid cell are read without a status: a value that cannot be converted
// ends the run with the channel's report, naming the file and the line.
TEST(ParameterFileHead, UnreadableZoneOrCellEndsTheRun) {
  struct Case {
    const char* what;
    std::string zone, cell;
    std::string report;
  };
  const std::string par = "I/O error on channel 1, file ..\\catchments\\creek\\brimot.par";
  const std::vector<Case> cases = {
      {"map zone", "5x", "1000.0 1000.0", par + ", line 2: a value cannot be read"},
      {"grid cell", "56", "1000.0 wide", par + ", line 3: a value cannot be read"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    InputCatchment c = full_catchment();
    c.par.zone = k.zone;
    c.par.cell = k.cell;
    PassRun run(c);
    int status = -1;
    try {
      read_all_inputs(run.m());
    } catch (const io::ProgramEnd& e) {
      status = e.status;
    }
    EXPECT_EQ(status, 1);
    const Lines out = split_lines(run.output());
    ASSERT_EQ(out.size(), 2u) << run.output();
    EXPECT_EQ(out[0], k.report);
    EXPECT_EQ(out[1], "Programme terminated unsuccessfully.  No output.");
  }
}

}  // namespace
}  // namespace brimot::testing
