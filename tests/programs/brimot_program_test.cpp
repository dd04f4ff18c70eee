// The built brimot program on a catchment in a temporary directory: the dialogue, the set-up
// passes to the end of the input stage, and the exit statuses.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "io/types.h"
#include "setup/catchment_fixture.h"
#include "support/bytes.h"
#include "support/program.h"

namespace brimot::testing {
namespace {

using Lines = std::vector<std::string>;

struct Result {
  int status = -1;
  Lines lines;
};

// Runs brimot in <root>/work; `typed` is its input, or none for a closed standard input.
Result run_brimot(const fs::path& root, const std::string& args,
                  const std::optional<std::string>& typed) {
  const test_support::ProgramRun run =
      test_support::run_program(root / "work", "brimot", args, typed, root);
  Result r;
  r.status = run.status;
  r.lines = split_lines(run.out);
  return r;
}

// A catchment with every input of the input stage: a chain 3 -> 2 -> 1 of 10-cell subcatchments
// on 1 km^2 cells, one rain gauge, water site 1 observed, a parameter block that passes every
// test (Vel_0 2 km a day), and the greenness, fraction, seasonal, value and recession files of
// a run of 1990 and 1991.
std::string series_bytes() {
  return test_support::series_file_bytes(6100000, 400000, 32508, 32510, {1.0f, 2.0f, 3.0f});
}

// Records of 48 bytes: the count, first and last year, then one record per year.
std::string archive_bytes(float value) {
  std::string b;
  for (int32_t word : {3, 1990, 1991}) test_support::put_le_i32(b, word);
  b.resize(48, '\0');
  for (int year = 0; year < 2; ++year) {
    for (int k = 0; k < 3; ++k) test_support::put_le_f32(b, value);
    b.resize(b.size() + 36, '\0');
  }
  return b;
}

const Lines kParameterBlock = {"100.0 500.0 50.0 20.0",
                               "0.5 1.0",
                               "0.5 1.0",
                               "2.0",
                               "0.1",
                               "10.0",
                               "5.0",
                               "0.1 0.2",
                               "0.5 0.5",
                               "1.0 2.0",
                               "0.3",
                               "0.1 0.2",
                               "0.1 0.2",
                               "0.1 0.2",
                               "1.0 0.5",
                               "2.0 0.1",
                               "0.0",
                               "0.1 0.2 0.3",
                               "1 1 1",
                               "1 1",
                               "0.5 0.5",
                               "0.5 0.5",
                               "0.5 0.5",
                               "0.2",
                               "1 1",
                               "0.1 0.1",
                               "0.1 0.1",
                               "0.1 0.1",
                               "0.1 0.1",
                               "0.1",
                               "0.1",
                               "0.1 0.1 0.5",
                               "0.1 0.5 0.1",
                               "0.5 0.5",
                               "0.1",
                               "0.1 0.1",
                               "0.5 0.5",
                               "0.5 0.5",
                               "0.1 0.5",
                               "0.1 0.5",
                               "0.1 0.1",
                               "0.1 0.5 0.1",
                               "0.5 0.5",
                               "0.1"};

void write_full_catchment(const fs::path& root) {
  const fs::path cat = root / "catchments" / "creek";
  const fs::path arch = root / "archive";
  fs::create_directories(root / "work");
  Lines par = {"creek.sub", "56", "1000.0 1000.0", "gauge1.bin", "0", "   1 1.00  flow1.bin"};
  for (int section = 0; section < 9; ++section) par.push_back("   0");
  for (const char* line :
       {"1 7", "a", "n", "n", "n", "0.3 15.0", "1.0 365", "1 1 1990", "31 12 1991"})
    par.push_back(line);
  par.insert(par.end(), kParameterBlock.begin(), kParameterBlock.end());
  write_file(cat / "brimot.par", join_lines(par));
  write_file(cat / "creek.sub",
             "Subcatchments\n\n1 0 0 30 10 1.5 6101000 400500\n2 1 4 20 10 1.5 6102000 "
             "401000\n3 2 8 10 10 1.5 6103000 401500\n");
  std::string soil = "Soils\n\n";
  for (int k = 1; k <= 3; ++k)
    soil += std::to_string(k) + " 0.3 1.5 0.45 0.25 0.3 10 0.5 0.1 20 100 50\n";
  write_file(arch / "soildata" / "creek.scp", soil);
  write_file(arch / "raindata" / "gauge1.bin", series_bytes());
  write_file(arch / "flowdata" / "flow1.bin", series_bytes());
  write_file(arch / "grnsdata" / "creek.grn", archive_bytes(0.6f));
  write_file(arch / "grnsdata" / "creek.rip", archive_bytes(0.3f));
  write_file(arch / "grnsdata" / "creek.sea",
             "1.2\n1.1\n1\n0.9\n0.8\n0.7\n0.7\n0.8\n0.9\n1\n1.1\n1.2\n");
  for (const char* suffix : {".imp", "_grn.nat", "_rip.nat"})
    write_file(arch / "grnsdata" / ("creek" + std::string(suffix)), "3 1990 1991\n5 5 5\n6 6 6\n");
  write_file(arch / "climdata" / "creek.rai", "3\n   1   800\n   2   800\n   3   800\n");
  write_file(arch / "climdata" / "creek.evp", "3\n   1  1461\n   2  1461\n   3  1461\n");
  write_file(cat / "creek.rec", "site weights\n1 1 1 1 1 1 1 1 1\n0 0 0 0 0 0 0 0 0\n");
}

// The B_bar line of the parameter block, written once per set-up pass.
const std::string kBbar = "    500.000000000000     ";

// The run-time line of a simulation run's summary, its time stamp replaced by "<time>".
const std::string kRunTime = "  Run time:   <time>";
const std::regex kStamp("[A-Z][a-z]{2} [A-Z][a-z]{2} [0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}");

Lines with_time_masked(Lines lines) {
  for (std::string& l : lines) l = std::regex_replace(l, kStamp, "<time>");
  return lines;
}

std::string banner(bool fit) {
  return std::string("BRIMOT:   version 6.1 [Quintaloy]    (") +
         (fit ? "Simplex optmisation" : "Simulation") + " mode)     31-Dec-2002 ";
}

// The set-up summary of the catchment; a simulation run begins it with its run-time line.
Lines summary(bool fit) {
  Lines l;
  if (!fit) l = {"", kRunTime};
  const Lines common = {"",
                        "",
                        "",
                        "Finished reading input parameters --- all parameters appear to be valid.",
                        "",
                        "",
                        " ********",
                        "Catchment is Creek with 3 subcatchments",
                        "                    and 6 routing sublinks.",
                        "",
                        "       Reading rainfall data from 1 primary data file,",
                        "       Reading runoff   data from 1 data file.",
                        "       Writing runoff   predictions for 1 subcatchment."};
  l.insert(l.end(), common.begin(), common.end());
  return l;
}

// The run preparation: the store limits of subcatchment 1 on the console (porosity 0.45, field
// capacity 0.25, soil depths 0.3 and 1.5 m), then the start-up lines on the report channel with
// the short heading of the annual balances (no output site beyond water).
const Lines kStoreLimits = {" dmaxv   675.0000    ", " dminv   375.0000    ",
                            " amaxv   300.0000    ", " aminv   60.00000    "};
const Lines kStartNotes = {"",
                           "Initialization completed.",
                           "",
                           "",
                           "********",
                           "",
                           "",
                           "Year      n    Obs.   Pred.  Error  %Error  Evap.   Rain    del-A   "
                           "del-D   del-B   del-F   LAI"};

const Lines kNotBuilt = {"", "The daily run of the model is not built yet.",
                         "", "Programme terminated unsuccessfully.  No output.",
                         "", ""};

Lines join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

class BrimotProgram : public ::testing::Test {
 protected:
  void SetUp() override { write_full_catchment(root_.path()); }
  const fs::path& root() const { return root_.path(); }

 private:
  TempDir root_;
};

TEST_F(BrimotProgram, CatchmentNameAsItsArgument) {
  const Result r = run_brimot(root(), "creek", "");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(
      with_time_masked(r.lines),
      join({{"", "", banner(false), kBbar}, summary(false), kStoreLimits, kStartNotes, kNotBuilt}));
  // The error log of a simulation run has its head.
  EXPECT_EQ(
      with_time_masked(split_lines(read_file(root() / "catchments" / "creek" / "brimot.log"))),
      (Lines{"BRIMOT:  Error log.           <time>", "Creek;  3 subcatchments.", ""}));
}

TEST_F(BrimotProgram, NameAndRunModeWord) {
  const Result r = run_brimot(root(), "creek simplex", "");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(
      r.lines,
      join({{"", "", banner(true), kBbar}, summary(true), kStoreLimits, kStartNotes, kNotBuilt}));
  EXPECT_FALSE(fs::exists(root() / "catchments" / "creek" / "brimot.log"));
}

TEST_F(BrimotProgram, NameTypedAtThePrompt) {
  const Result r = run_brimot(root(), "", "creek\n");
  EXPECT_EQ(r.status, 1);
  // The answer is not echoed: the B_bar line of the input stage goes on the prompt's line.
  EXPECT_EQ(with_time_masked(r.lines),
            join({{"", "", banner(false), "", "",
                   "Print name of catchment (<return> to exit):  " + kBbar},
                  summary(false),
                  kStoreLimits,
                  kStartNotes,
                  kNotBuilt}));
}

TEST_F(BrimotProgram, UnattendedFormReportsToItsFile) {
  // The objective file of an earlier run is gone as soon as the run starts.
  write_file(root() / "work" / "objfun.tmp", "  0.95\n");
  const Result r = run_brimot(root(), "x xcreek 0 xreport.txt", std::nullopt);
  EXPECT_FALSE(fs::exists(root() / "work" / "objfun.tmp"));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.lines, join({{kBbar}, kStoreLimits, kNotBuilt}));
  EXPECT_EQ(split_lines(read_file(root() / "work" / "report.txt")),
            join({summary(true), kStartNotes}));
}

// "simplex.fit" in the working directory gives the parameters of an optimisation run: a Vel_0 of
// 1 km a day cuts the links of 4, 4 and 3.57 km into 4 sub-links each.
TEST_F(BrimotProgram, OptimisationRunTakesItsParametersFromSimplexFit) {
  Lines block = kParameterBlock;
  block[0] = "100.0 250.0 50.0 20.0";
  block[15] = "1.0 0.1";
  write_file(root() / "work" / "simplex.fit", join_lines(block));
  const Result r = run_brimot(root(), "x xcreek 0 xreport.txt", std::nullopt);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.lines, join({{"    250.000000000000     "}, kStoreLimits, kNotBuilt}));
  const Lines report = split_lines(read_file(root() / "work" / "report.txt"));
  ASSERT_EQ(report.size(), summary(true).size() + kStartNotes.size());
  EXPECT_EQ(report[7], "Catchment is Creek with  3 subcatchments");
  EXPECT_EQ(report[8], "                    and 12 routing sublinks.");
}

// A pass with a missing input asks for a corrected parameter file and repeats; here the file is
// still missing at the second pass and the input ends at the second question.
TEST_F(BrimotProgram, FailedPassesRepeatUntilTheInputEnds) {
  fs::remove(root() / "archive" / "grnsdata" / "creek.sea");
  const Result r = run_brimot(root(), "creek", "\n");
  EXPECT_EQ(r.status, 1);
  const Lines pass = {kBbar, "",
                      "Seasonal pan evaporation data file, ..\\archive\\grnsdata\\creek.sea, does "
                      "not exist.",
                      "", "Redefine the input parameters in the parameter file (brimot.par) "};
  EXPECT_EQ(r.lines, join({{"", "", banner(false)},
                           pass,
                           {"  then hit the carriage return:  ", "Programme continuing..."},
                           pass,
                           {"  then hit the carriage return:  ",
                            "Programme terminated unsuccessfully.  No output."}}));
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
