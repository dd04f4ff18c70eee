// The per-subcatchment value files, the fertiliser files and the recession weighting file.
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

// Water site 1 observed, and a predicted site of each of the given section indices
// (1 salt ... 7 total nitrogen) at subcatchment 1.
InputCatchment with_sites(std::initializer_list<int> sections) {
  InputCatchment c = full_catchment();
  for (int s : sections)
    c.par.sections[static_cast<std::size_t>(s)] = {site_line(1, 1.0), kSectionEnd};
  return c;
}

// The input stage of one pass; the status of the program's end, or -1 when it returned.
int read_inputs(PassRun& run) {
  try {
    read_all_inputs(run.m());
  } catch (const io::ProgramEnd& e) {
    return e.status;
  }
  return -1;
}

Lines after_bbar(const PassRun& run) {
  Lines l = split_lines(run.output());
  if (!l.empty() && l.front() == kBbarLine) l.erase(l.begin());
  return l;
}

TEST(ValueFiles, ReadIntoTheirArrays) {
  InputCatchment c = with_sites({1, 4});  // salt and total phosphorus
  c.files[archive_key(c, "climdata", ".rai")] = whole_value_file({700, 800, 900}, 3);
  c.files[archive_key(c, "climdata", ".evp")] = whole_value_file({1461, 730, 0}, 3);
  c.files[archive_key(c, "soildata", ".pri")] = real_value_file({0.25, 0.5, 1.0}, 3);
  // Columns 5-11 as F7.3: "0.85" as written, "85" without a point in thousandths.
  c.files[grns_key(c, ".max")] = "3\n   1   0.85\n   2     85\n   3  1.000 more\n";
  PassRun run(c);
  ASSERT_EQ(read_inputs(run), -1) << run.output();
  const DECLAR& d = run.m().d;
  ASSERT_TRUE(d.INPUTOK) << run.output();
  EXPECT_EQ(elements(d.ANNRAIN), (std::vector<int32_t>{700, 800, 900}));
  // The mean daily pan evaporation: 1461 / 365.25 = 4.
  EXPECT_EQ(elements(d.EPBASE), (std::vector<float>{4.0f, 730.0f / 365.25f, 0.0f}));
  EXPECT_EQ(elements(d.PRI), (std::vector<float>{0.25f, 0.5f, 1.0f}));
  EXPECT_EQ(elements(d.GRNMAX), (std::vector<float>{0.85f, 0.085f, 1.0f}));
}

TEST(ValueFiles, ReadOnlyForTheQuantitiesThatNeedThem) {
  InputCatchment c = full_catchment();
  // Neither a salt nor a phosphorus site: these two are neither tested for nor read.
  c.files.erase(grns_key(c, ".max"));
  c.files.erase(archive_key(c, "soildata", ".pri"));
  PassRun run(c);
  ASSERT_EQ(read_inputs(run), -1) << run.output();
  EXPECT_TRUE(run.m().d.INPUTOK) << run.output();
  EXPECT_EQ(elements(run.m().d.GRNMAX), (std::vector<float>(3, 0.0f)));
}

// A count that differs from the catchment's is reported and the records are not read, so a file
// with fewer records than the catchment has subcatchments ends nothing.
TEST(ValueFiles, CountOfAnotherCatchment) {
  struct Case {
    const char* what;
    int nsub;
    std::string key_dir, suffix;
    std::string text;
    std::vector<int> sites;
    Lines expected;
  };
  const std::vector<Case> cases = {
      {"mean annual rainfall",
       3,
       "climdata",
       ".rai",
       whole_value_file({800, 800}, 2),
       {},
       {"",
        "Mean annual rainfall data file, ..\\archive\\climdata\\creek.rai, does not contain 3 "
        "subcatchments."}},
      {"mean annual pan evaporation",
       3,
       "climdata",
       ".evp",
       whole_value_file({1, 2, 3, 4}, 4),
       {},
       {"",
        "Mean annual pan evaporation data file, ..\\archive\\climdata\\creek.evp, does not "
        "contain 3 subcatchments."}},
      {"phosphorus retention index",
       3,
       "soildata",
       ".pri",
       real_value_file({}, 0),
       {4},
       {"",
        "Phosphorus retention index data file, ..\\archive\\soildata\\creek.pri, does not "
        "contain 3 subcatchments."}},
      {"maximum greenness",
       3,
       "grnsdata",
       ".max",
       real_value_file({0.5}, 1),
       {1},
       {"",
        "Maximum greenness data file, ..\\archive\\grnsdata\\creek.max, does not contain 3 "
        "subcatchments."}},
      {"one subcatchment: the singular",
       1,
       "climdata",
       ".rai",
       whole_value_file({800, 800}, 2),
       {},
       {"",
        "Mean annual rainfall data file, ..\\archive\\climdata\\creek.rai, does not contain 1 "
        "subcatchment."}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    InputCatchment c = full_catchment(k.nsub);
    for (int s : k.sites)
      c.par.sections[static_cast<std::size_t>(s)] = {site_line(1, 1.0), kSectionEnd};
    c.files[archive_key(c, k.key_dir, k.suffix)] = k.text;
    PassRun run(c);
    ASSERT_EQ(read_inputs(run), -1) << run.output();
    EXPECT_EQ(after_bbar(run), k.expected);
    EXPECT_FALSE(run.m().d.INPUTOK);
  }
}

TEST(ValueFiles, UnreadableValueEndsTheRunNamingFileAndLine) {
  InputCatchment c = full_catchment();
  c.files[archive_key(c, "climdata", ".rai")] = "3\n   1   800\n   2   8x0\n   3   800\n";
  PassRun run(c);
  EXPECT_EQ(read_inputs(run), 1);
  EXPECT_EQ(after_bbar(run),
            (Lines{"I/O error on channel 3, file ..\\archive\\climdata\\creek.rai, line 3: a value "
                   "cannot be read",
                   "Programme terminated unsuccessfully.  No output."}));
}

TEST(FertiliserFiles, DatesAndAmounts) {
  InputCatchment c = with_sites({4, 5});  // total phosphorus and nitrate
  // Three applications on 15 April, 1 July and 20 October; F7.2 fields after four columns, 250
  // without a point read in hundredths, a short line 0 for the missing fields.
  c.phos_fertiliser =
      "3 15 4 1 7\n20 10\n   1  12.50    250   1.00\n   2   3.00\n   3      1      2      3\n";
  c.nitr_fertiliser = "1 30 9\n   1   7.00\n   2   8.00\n   3   9.00\n";
  PassRun run(c);
  ASSERT_EQ(read_inputs(run), -1) << run.output();
  const DECLAR& d = run.m().d;
  ASSERT_TRUE(d.INPUTOK) << run.output();
  ASSERT_EQ(d.NFERP, 3);
  EXPECT_EQ(elements(d.DFERP), (std::vector<int32_t>{15, 1, 20}));
  EXPECT_EQ(elements(d.MFERP), (std::vector<int32_t>{4, 7, 10}));
  const std::vector<std::vector<float>> phos = {
      {12.5f, 2.5f, 1.0f}, {3.0f, 0.0f, 0.0f}, {0.01f, 0.02f, 0.03f}};
  for (int32_t i = 1; i <= 3; ++i) {
    for (int32_t j = 1; j <= 3; ++j)
      EXPECT_EQ(d.PHOSFERT(i, j),
                phos[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)])
          << i << "," << j;
  }
  EXPECT_EQ(elements(d.DFERN), (std::vector<int32_t>{30}));
  EXPECT_EQ(elements(d.MFERN), (std::vector<int32_t>{9}));
  EXPECT_EQ(d.NITRFERT(1, 1), 7.0f);
  EXPECT_EQ(d.NITRFERT(3, 1), 9.0f);
  EXPECT_FALSE(run.m().ch.is_open(14));
  EXPECT_FALSE(run.m().ch.is_open(15));
}

// More than 99 applications go on in the next line, again after four skipped columns.
TEST(FertiliserFiles, MoreThan99ApplicationsContinueOnTheNextLine) {
  InputCatchment c = with_sites({3});
  std::string head = "100";
  for (int j = 1; j <= 100; ++j) head += " 1 " + std::to_string(1 + j % 12);
  std::string amounts;
  for (int i = 1; i <= 3; ++i) {
    std::string line = "   " + std::to_string(i);
    for (int j = 1; j <= 99; ++j) line += "   1.00";
    amounts += line + "\n    " + std::to_string(i) + "00.00\n";
  }
  c.phos_fertiliser = head + "\n" + amounts;
  PassRun run(c);
  ASSERT_EQ(read_inputs(run), -1) << run.output();
  const DECLAR& d = run.m().d;
  ASSERT_TRUE(d.INPUTOK) << run.output();
  ASSERT_EQ(d.NFERP, 100);
  EXPECT_EQ(d.MFERP(100), 5);
  for (int32_t i = 1; i <= 3; ++i) {
    EXPECT_EQ(d.PHOSFERT(i, 99), 1.0f);
    EXPECT_EQ(d.PHOSFERT(i, 100), 100.0f * static_cast<float>(i));
  }
}

TEST(FertiliserFiles, ACountOf0LeavesTheFileOpen) {
  PassRun run(with_sites({3}));  // the fixture's file holds 0
  ASSERT_EQ(read_inputs(run), -1) << run.output();
  EXPECT_TRUE(run.m().d.INPUTOK) << run.output();
  EXPECT_EQ(run.m().d.NFERP, 0);
  EXPECT_TRUE(run.m().ch.is_open(14));
}

// Water sites 1 and 2, both with weights, for an optimisation run.
InputCatchment two_water_sites() {
  InputCatchment c = full_catchment();
  c.par.sections[0] = {site_line(1, 1.0, "flow1.bin"), site_line(2, 0.5), kSectionEnd};
  return c;
}

TEST(RecessionWeights, LinesNumberedAboveZeroAreTheWeightLinesInFileOrder) {
  InputCatchment c = two_water_sites();
  c.files[rec_key(c)] =
      recession_file({"5 1 2 3 4 5 6 7 8", "-1 9 9 9 9 9 9 9 9", "2 .1 .2 .3 .4 .5 .6 .7 .8", "0"});
  PassRun run(c, /*fit=*/true);
  ASSERT_EQ(read_inputs(run), -1) << run.output();
  const DECLAR& d = run.m().d;
  ASSERT_TRUE(d.INPUTOK) << run.output();
  const Array<float>* w[] = {&d.IWGT1, &d.IWGT2, &d.IWGT3, &d.IWGT4,
                             &d.IWGT5, &d.IWGT6, &d.IWGT7, &d.IWGT8};
  const float second[8] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f};
  for (int j = 0; j < 8; ++j) {
    EXPECT_EQ(elements(*w[j]), (std::vector<float>{static_cast<float>(j + 1), second[j]}))
        << "IWGT" << j + 1;
  }
  EXPECT_TRUE(run.m().ch.is_open(21));
}

TEST(RecessionWeights, ASimulationRunReadsToTheZeroLineAndKeepsNothing) {
  InputCatchment c = two_water_sites();
  c.files[rec_key(c)] = recession_file(
      {"1 1 1 1 1 1 1 1 1", "2 2 2 2 2 2 2 2 2", "3 3 3 3 3 3 3 3 3", "0 0 0 0 0 0 0 0 0"});
  PassRun run(c);
  ASSERT_EQ(read_inputs(run), -1) << run.output();
  EXPECT_TRUE(run.m().d.INPUTOK) << run.output();
  EXPECT_EQ(run.m().d.IWGT1.size(), 0);
}

TEST(RecessionWeights, MoreWeightLinesThanWaterSitesInAnOptimisationRun) {
  InputCatchment c = two_water_sites();
  c.files[rec_key(c)] = recession_file(
      {"1 1 1 1 1 1 1 1 1", "2 2 2 2 2 2 2 2 2", "3 3 3 3 3 3 3 3 3", "4 4 4 4 4 4 4 4 4", "0"});
  PassRun run(c, /*fit=*/true);
  ASSERT_EQ(read_inputs(run), -1) << run.output();
  EXPECT_FALSE(run.m().d.INPUTOK);
  // The weights come before the parameter block and its B_bar line.
  EXPECT_EQ(split_lines(run.output()),
            (Lines{"", "INPUT ERROR:",
                   "  Line 4 of the recession weighting file, ..\\catchments\\creek\\creek.rec,",
                   "  gives the weights of water output site 3, but the run has 2.", kBbarLine}));
  EXPECT_EQ(elements(run.m().d.IWGT8), (std::vector<float>{1.0f, 2.0f}));
}

TEST(RecessionWeights, FaultsThatEndTheRun) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::string report;
  };
  const std::string file = "I/O error on channel 21, file ..\\catchments\\creek\\creek.rec";
  const std::vector<Case> cases = {
      {"no line numbered 0",
       {"1 1 1 1 1 1 1 1 1"},
       file + ": end of file before the line numbered 0"},
      {"a weight that cannot be read",
       {"1 1 1 1 one 1 1 1 1", "0"},
       file + ": line 2: a value cannot be read"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    InputCatchment c = full_catchment();
    c.files[rec_key(c)] = recession_file(k.lines);
    PassRun run(c);
    EXPECT_EQ(read_inputs(run), 1);
    // The file is read before the parameter block: nothing of the block is on the console.
    EXPECT_EQ(split_lines(run.output()),
              (Lines{k.report, "Programme terminated unsuccessfully.  No output."}));
  }
}

}  // namespace
}  // namespace brimot::testing
