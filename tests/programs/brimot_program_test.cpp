// The built brimot program on a catchment in a temporary directory: the dialogue, the set-up
// as far as it is built, and the exit statuses.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "io/types.h"
#include "setup/catchment_fixture.h"

namespace brimot::testing {
namespace {

using Lines = std::vector<std::string>;

std::string quoted(const std::string& s) {
  std::string r = "'";
  for (char ch : s) r += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return r + "'";
}

struct Result {
  int status = -1;
  Lines lines;
};

// Runs brimot in <root>/work; `typed` is its input, or none for a closed standard input.
Result run_brimot(const fs::path& root, const std::string& args,
                  const std::optional<std::string>& typed) {
  const char* bin = std::getenv("BRIMOT_BIN");
  const std::string dir = bin != nullptr ? bin : BRIMOT_BINARY_DIR;
  std::string input = "<&-";
  if (typed) {
    write_file(root / "typed.txt", *typed);
    input = "< " + quoted((root / "typed.txt").string());
  }
  const std::string cmd = "cd " + quoted((root / "work").string()) + " && " +
                          quoted(dir + "/brimot") + " " + args + " " + input + " > " +
                          quoted((root / "out.txt").string()) + " 2>&1";
  const int rc = std::system(cmd.c_str());
  Result r;
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  r.lines = split_lines(read_file(root / "out.txt"));
  return r;
}

std::string banner(bool fit) {
  return std::string("BRIMOT:   version 6.1 [Quintaloy]    (") +
         (fit ? "Simplex optmisation" : "Simulation") + " mode)     31-Dec-2002 ";
}

// A line of the dimension report: its label, then the values from column 26.
std::string dim(const std::string& label, const std::string& values) {
  return pad(label, 25) + values;
}

Lines dimensions(const std::string& mode) {
  return {"",
          "Dimensions of catchment creek, " + mode + " run:",
          dim("  subcatchments", "       3"),
          dim("  lakes", "       0"),
          dim("  rainfall files", "       1 primary       0 reserve"),
          dim("  days", "     730  from 01-01-1990 to 31-12-1991"),
          dim("  years and months", "       2 years      24 months"),
          dim("  fertiliser applications", "       0 phosphorus       0 nitrogen"),
          dim("  water", "       1 observed files       1 output sites"),
          dim("  salt", "       0 observed files       0 output sites"),
          dim("  sediment", "       0 observed files       0 output sites"),
          dim("  soluble phosphorus", "       0 observed files       0 output sites"),
          dim("  total phosphorus", "       0 observed files       0 output sites"),
          dim("  nitrate", "       0 observed files       0 output sites"),
          dim("  ammonium", "       0 observed files       0 output sites"),
          dim("  total nitrogen", "       0 observed files       0 output sites"),
          dim("  simulated", "phosphorus no, nitrogen no, sediment no")};
}

const Lines kNotBuilt = {"",
                         "The rest of the model (input stage, routing and daily run) is not built "
                         "yet.",
                         "",
                         "Programme terminated unsuccessfully.  No output.",
                         "",
                         ""};

Lines join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

class BrimotProgram : public ::testing::Test {
 protected:
  void SetUp() override { Catchment{}.write(root_.path()); }
  const fs::path& root() const { return root_.path(); }

 private:
  TempDir root_;
};

TEST_F(BrimotProgram, CatchmentNameAsItsArgument) {
  const Result r = run_brimot(root(), "creek", "");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.lines, join({{"", "", banner(false)}, dimensions("simulation"), kNotBuilt}));
}

TEST_F(BrimotProgram, NameAndRunModeWord) {
  const Result r = run_brimot(root(), "creek simplex", "");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.lines, join({{"", "", banner(true)}, dimensions("optimisation"), kNotBuilt}));
}

TEST_F(BrimotProgram, NameTypedAtThePrompt) {
  const Result r = run_brimot(root(), "", "creek\n");
  EXPECT_EQ(r.status, 1);
  // The answer is not echoed: the report's first empty line ends the prompt's line.
  const Lines dims = dimensions("simulation");
  EXPECT_EQ(r.lines,
            join({{"", "", banner(false), "", "", "Print name of catchment (<return> to exit):  "},
                  Lines(dims.begin() + 1, dims.end()),
                  kNotBuilt}));
}

TEST_F(BrimotProgram, UnattendedFormReportsToItsFile) {
  const Result r = run_brimot(root(), "x xcreek 0 xreport.txt", std::nullopt);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.lines, kNotBuilt);
  EXPECT_EQ(split_lines(read_file(root() / "work" / "report.txt")), dimensions("optimisation"));
}

TEST_F(BrimotProgram, ClosedInputAtTheFirstPrompt) {
  const Result r = run_brimot(root(), "", std::nullopt);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.lines,
            (Lines{"", "", banner(false), "", "", "Print name of catchment (<return> to exit):  ",
                   "Programme terminated unsuccessfully.  No output."}));
}

TEST_F(BrimotProgram, MissingDirectoryThenClosedInput) {
  const Result r = run_brimot(root(), "nosuch", std::nullopt);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.lines, (Lines{"", "", banner(false), "",
                            "The directory, ..\\catchments\\nosuch, does not exist.", "",
                            "  Please create a subdirectory named:  nosuch          ",
                            "  in the directory:  ..\\catchments\\      ",
                            "   or enter the name of a directory that exists.", "", "",
                            banner(false), "", "", "Print name of catchment (<return> to exit):  ",
                            "Programme terminated unsuccessfully.  No output."}));
}

TEST_F(BrimotProgram, EndedByTheUser) {
  const Result r = run_brimot(root(), "", "\n\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.lines,
            (Lines{"", "", banner(false), "", "", "Print name of catchment (<return> to exit):  ",
                   "Programme terminated by user.  No output.", "", ""}));
}

TEST_F(BrimotProgram, FatalDataError) {
  write_file(root() / "catchments" / "creek" / "creek.sub",
             "Subcatchments\n\n1 0 1 1 1 1 1 1\n2 1 1 1 1 1 1 1\n2 1 1 1 1 1 1 1\n");
  const Result r = run_brimot(root(), "creek", std::nullopt);
  EXPECT_EQ(r.status, 1);
  ASSERT_GE(r.lines.size(), 4u);
  EXPECT_EQ(r.lines[4], "FATAL DATA ERROR:");
  EXPECT_EQ(r.lines[r.lines.size() - 3], "Programme terminated unsuccessfully.  No output.");
}

}  // namespace
}  // namespace brimot::testing
