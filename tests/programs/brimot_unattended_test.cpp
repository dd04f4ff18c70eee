// An unattended run (four arguments) never leaves an objective file of an earlier run behind:
// here its set-up fails and, with standard input closed, the run ends at the request for a
// corrected parameter file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/full_fixture.h"
#include "support/program.h"

namespace brimot::testing {
namespace {

TEST(BrimotUnattended, FailedSetUpWithClosedInputLeavesNoObjectiveFile) {
  TempDir root;
  InputCatchment c = full_catchment(3);
  c.files.erase("archive/flowdata/flow1.bin");  // the water site's observed file
  c.write(root.path());
  const fs::path work = root.path() / "work";
  write_file(work / "objfun.tmp", "  0.95\n");
  const test_support::ProgramRun r = test_support::run_program(
      work, "brimot", "x xcreek 0 xreport.txt", std::nullopt, root.path());
  EXPECT_NE(r.status, 0);
  EXPECT_FALSE(fs::exists(work / "objfun.tmp"));
  const std::vector<std::string> console = split_lines(r.out);
  ASSERT_FALSE(console.empty());
  EXPECT_EQ(console.back(), "Programme terminated unsuccessfully.  No output.") << r.out;
  // The report file names the missing file and asks for the correction.
  const std::string report = read_file(work / "report.txt");
  EXPECT_NE(report.find("flow1.bin"), std::string::npos) << report;
  EXPECT_NE(report.find("Redefine the input parameters in the parameter file (brimot.par) \n"
                        "  then hit the carriage return:  "),
            std::string::npos)
      << report;
}

// An objective file that cannot be deleted ends the run before anything else.
TEST(BrimotUnattended, UndeletableObjectiveFileEndsTheRun) {
  TempDir root;
  const InputCatchment c = full_catchment(3);
  c.write(root.path());
  const fs::path work = root.path() / "work";
  fs::create_directories(work / "objfun.tmp");
  const test_support::ProgramRun r = test_support::run_program(
      work, "brimot", "x xcreek 0 xreport.txt", std::nullopt, root.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(split_lines(r.out),
            (std::vector<std::string>{
                "The objective file of an earlier run, objfun.tmp, cannot be deleted.",
                "Programme terminated unsuccessfully.  No output."}));
  EXPECT_FALSE(fs::exists(work / "report.txt"));
}

// Fewer than four arguments make no unattended run: the file is left alone, also by the end of
// the whole simulation run.
TEST(BrimotUnattended, OtherFormsLeaveTheFile) {
  TempDir root;
  const InputCatchment c = full_catchment(3);
  c.write(root.path());
  const fs::path work = root.path() / "work";
  write_file(work / "objfun.tmp", "  0.95\n");
  const test_support::ProgramRun r =
      test_support::run_program(work, "brimot", "creek", std::nullopt, root.path());
  EXPECT_EQ(r.status, 0);
  const std::vector<std::string> console = split_lines(r.out);
  ASSERT_GE(console.size(), 2u);
  EXPECT_EQ(console[console.size() - 2],
            "Programme terminated normally after successful execution.")
      << r.out;
  EXPECT_EQ(read_file(work / "objfun.tmp"), "  0.95\n");
}

}  // namespace
}  // namespace brimot::testing
