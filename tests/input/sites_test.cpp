// The output-site sections: site lists, observation columns, weights, observed-file channels, and
// the site lines that are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/fixture.h"
#include "model/input/input.h"

namespace brimot::testing {
namespace {

// Checks how the site sections of the parameter file become site lists, observation columns,
// weights and open channels, and how faulty lines are refused. A sizing pass counts sites and
// observed files first, and the reading pass fills arrays of that size, so both have to count a
// line alike; a section whose counts differ is refused. Columns are numbered from 1 within a
// section, with 0 for a site without observations, and an observed file sits on its section's base
// channel plus its column.
const std::string kPar = "..\\catchments\\creek\\brimot.par";

TEST(SiteSections, WaterLinesGiveTheSiteListsColumnsAndChannels) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;  // the water section with its ending line
    bool fit;
    // In line order, not sorted: site 12 followed by the range 3:5 gives 12, 3, 4, 5.
    std::vector<int32_t> sites;
    // Runs parallel to `sites`. With a.bin on site 2, then 4:6, then b.bin on site 3, the columns
    // are 1, 0, 0, 0, 2.
    std::vector<int32_t> columns;
    std::vector<float> weights;      // optimisation runs only
    std::vector<std::string> files;  // the file on channel UQOBS + c
  };
  // In the optimisation case the 50 of the first line means a weight of 0.5. The range 3:5 and
  // site 4 with weight 0 drop out, and b.bin goes with site 4. Site 5 stays because of its weight
  // of 1.25, but it names no file, so the weight stored for it is 0.
  const Case cases[] = {
      {"12 observed, then 3:5",
       {site_line(12, 1.0, "q12.bin"), range_line("3:5"), kSectionEnd},
       false,
       {12, 3, 4, 5},
       {1, 0, 0, 0},
       {},
       {"q12.bin"}},
      {"a range whose second number is below its first adds nothing",
       {range_line("7:3"), site_line(2, 1.0), kSectionEnd},
       false,
       {2},
       {0},
       {},
       {}},
      {"a negative subcatchment is passed over, its file not looked for",
       {site_line(-7, 1.0, "nothere.bin"), site_line(2, 1.0), kSectionEnd},
       false,
       {2},
       {0},
       {},
       {}},
      {"a blank line ends the section", {site_line(2, 1.0), ""}, false, {2}, {0}, {}, {}},
      {"columns count the observed files in line order",
       {site_line(2, 1.0, "a.bin"), range_line("  4 :  6"), site_line(3, 1.0, "b.bin"),
        kSectionEnd},
       false,
       {2, 4, 5, 6, 3},
       {1, 0, 0, 0, 2},
       {},
       {"a.bin", "b.bin"}},
      {"optimisation: weights in hundredths, ranges and unweighted sites pass for nothing",
       {"   2   50  a.bin", range_line("3:5"), site_line(4, 0.0, "b.bin"), site_line(5, 1.25),
        kSectionEnd},
       true,
       {2, 5},
       {1, 0},
       {0.5f, 0.0f},
       {"a.bin"}},
  };
  for (const Case& c : cases) {
    InputCatchment ic;
    // The cases use sites up to 12 and the default catchment has only 3 subcatchments. The soils
    // below are enlarged to the same count.
    ic.subs = chain_subcatchments(12);
    ic.soils = numbered_soils(12);
    ic.par.sections[0] = c.lines;
    // nothere.bin is not written, so a reader that looked for the file of a negative site would
    // report it missing and fail the case.
    for (const char* f : {"q12.bin", "a.bin", "b.bin"})
      ic.files[std::string("archive/flowdata/") + f] = series_bytes({});
    PassRun run(ic, c.fit);
    run.read_part1();
    const DECLAR& d = run.m().d;
    ASSERT_TRUE(d.INPUTOK) << c.what << "\n" << run.output();
    EXPECT_EQ(elements(d.OFSUB), c.sites) << c.what;
    EXPECT_EQ(elements(d.IFSUB), c.columns) << c.what;
    if (c.fit) {
      EXPECT_EQ(elements(d.IWGTF), c.weights) << c.what;
    }
    // The sizing pass counted the same sites and files.
    EXPECT_EQ(d.NOF, static_cast<int32_t>(c.sites.size())) << c.what;
    EXPECT_EQ(d.NQM, static_cast<int32_t>(c.files.size())) << c.what;
    for (std::size_t k = 0; k < c.files.size(); ++k) {
      // k counts from 0 and the channels start one above the base: a.bin is on UQOBS + 1 and b.bin
      // on UQOBS + 2.
      EXPECT_EQ(run.m().ch.name(d.UQOBS + 1 + static_cast<int>(k)),
                "..\\archive\\flowdata\\" + c.files[k])
          << c.what;
    }
    // The channel after the last expected file has to be closed. In the optimisation case b.bin
    // does exist on disk, so opening the file of a dropped site would show here, on UQOBS + 2.
    EXPECT_FALSE(run.m().ch.is_open(d.UQOBS + 1 + static_cast<int>(c.files.size()))) << c.what;
  }
}

// Every kind with observed files, after one primary and one reserve gauge.
InputCatchment all_kinds() {
  InputCatchment c;
  // The primary gauge takes 22 and the reserve 23, which fixes the first base, UQOBS, at 23.
  c.par.rain = {"gauge1.bin", "r", "gauge2.bin", "0"};
  c.par.sections = {{site_line(1, 1.0, "f1.bin"), site_line(2, 1.0, "f2.bin"), kSectionEnd},
                    {site_line(3, 1.0, "s1.bin"), kSectionEnd},
                    {site_line(2, 1.0, "d1.bin"), kSectionEnd},
                    {site_line(1, 1.0, "p1.bin"), kSectionEnd},
                    {site_line(2, 1.0, "p2.bin"), kSectionEnd},
                    {site_line(3, 1.0, "n1.bin"), kSectionEnd},
                    {site_line(1, 1.0, "n2.bin"), kSectionEnd},
                    {site_line(2, 1.0, "n3.bin"), site_line(3, 1.0, "n4.bin"), kSectionEnd}};
  c.par.lakes = {site_line(2, 0.0), kSectionEnd};
  c.lakes = std::vector<LakeRecord>{LakeRecord{}};
  // Removes the default files, the observed flow file among them. The two gauges are put back
  // below, while the observed files are left to the caller: one test adds them and the other
  // relies on their absence.
  c.files.clear();
  c.files["archive/raindata/gauge1.bin"] = series_bytes({});
  c.files["archive/raindata/gauge2.bin"] = series_bytes({});
  return c;
}

// `dir` is only a stem: "flow" leads to the directory flowdata. The entries follow the order of
// the lines in all_kinds, and the test of the missing files pairs its labels with them by index.
struct KindFile {
  const char* dir;
  const char* file;
  int channel;
};
// Bases: URAINR 22, UQOBS 23, USOBS 25, UDOBS 26, UPSOBS 27, UPTOBS 28, UNOOBS 29, UNHOBS 30,
// UNTOBS 31, UFLOW 33.
const KindFile kKindFiles[] = {
    {"flow", "f1.bin", 24}, {"flow", "f2.bin", 25}, {"salt", "s1.bin", 26}, {"seds", "d1.bin", 27},
    {"phos", "p1.bin", 28}, {"phos", "p2.bin", 29}, {"nitr", "n1.bin", 30}, {"nitr", "n2.bin", 31},
    {"nitr", "n3.bin", 32}, {"nitr", "n4.bin", 33}};

TEST(SiteSections, EachKindLooksInItsDirectoryAndTakesChannelsAfterItsBase) {
  InputCatchment c = all_kinds();
  for (const KindFile& k : kKindFiles)
    c.files[std::string("archive/") + k.dir + "data/" + k.file] = series_bytes({});
  PassRun run(c);
  run.read_part1();
  const DECLAR& d = run.m().d;
  ASSERT_TRUE(d.INPUTOK) << run.output();
  EXPECT_EQ(d.URAINR, 22);
  // Each base is the one before it plus the number of files of that earlier section: 23 + 2 flow
  // files = 25, + 1 salt file = 26, and so on to 31 + 2 = 33. UFLOW is therefore the last channel
  // of an observed file.
  EXPECT_EQ((std::vector<int32_t>{d.UQOBS, d.USOBS, d.UDOBS, d.UPSOBS, d.UPTOBS, d.UNOOBS, d.UNHOBS,
                                  d.UNTOBS, d.UFLOW}),
            (std::vector<int32_t>{23, 25, 26, 27, 28, 29, 30, 31, 33}));
  for (const KindFile& k : kKindFiles) {
    EXPECT_EQ(run.m().ch.name(k.channel), std::string("..\\archive\\") + k.dir + "data\\" + k.file);
  }
  // Columns start again at 1 in each section: n3.bin is the ninth observed file overall but has
  // column 1 here.
  EXPECT_EQ(elements(d.ONTSUB), (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(elements(d.INTSUB), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(elements(d.OLSUB), (std::vector<int32_t>{2}));
  // Lake lines name no observed file, so their column is 0.
  EXPECT_EQ(elements(d.ILSUB), (std::vector<int32_t>{0}));
}

TEST(SiteSections, MissingObservedFilesAreReportedUnderTheirKindsLabel) {
  PassRun run(all_kinds());  // no observed file on disk
  run.read_part1();
  EXPECT_FALSE(run.m().d.INPUTOK);
  std::string expected;
  // One label per file, not per kind, in the order of kKindFiles. A file added there needs a label
  // here, or the loop below reads past the end of this array.
  const char* labels[] = {"streamflow", "streamflow", "saltload", "sediment", "phosphorus",
                          "phosphorus", "nitrogen",   "nitrogen", "nitrogen", "nitrogen"};
  for (std::size_t i = 0; i < std::size(kKindFiles); ++i) {
    expected += std::string("\nThe ") + labels[i] + " data file, ..\\archive\\" +
                kKindFiles[i].dir + "data\\" + kKindFiles[i].file + ", does not exist.\n";
  }
  // The text is searched for as one piece, which also checks the order of the reports and that
  // nothing is printed between them.
  EXPECT_NE(run.output().find(expected), std::string::npos) << run.output();
  for (const KindFile& k : kKindFiles) EXPECT_FALSE(run.m().ch.is_open(k.channel));
  // The columns are kept although no file is open.
  EXPECT_EQ(elements(run.m().d.IFSUB), (std::vector<int32_t>{1, 2}));
}

TEST(SiteSections, LinesThatBreakTheRulesAreRefusedNamingTheLine) {
  struct Case {
    const char* what;
    std::vector<std::string> water;  // without its ending line
    std::vector<std::string> lakes;  // without their ending line
    bool fit;
    std::string bad;  // the line the message names
    std::string reason;
    std::vector<int32_t> sites;  // OFSUB, or OLSUB when there are lake lines
    std::vector<int32_t> columns;
  };
  // This valid line follows a bad one in several cases, to show what the bad line does to the
  // numbering after it.
  const std::string observed = site_line(1, 1.0, "flow1.bin");
  const std::string outside = " lies outside the catchment; the catchment has 3 subcatchments.";
  // A refused line still takes the places that the sizing pass counted for it. Site 9 with a file,
  // followed by site 1 with flow1.bin, gives sites 0, 1 and columns 0, 2: the bad site becomes 0
  // and its file uses up column 1. The range 2:5 gives 2, 3, 0, 0, and the message names its end,
  // 5. A reversed range such as 3:2 adds no site, yet it is refused for its file name.
  const Case cases[] = {
      {"a range naming a file",
       {range_line("2:3", "r.bin")},
       {},
       false,
       range_line("2:3", "r.bin"),
       "the range 2:3 names an observed file, r.bin; a range of sites has a blank file field.",
       {2, 3},
       {0, 0}},
      {"a reversed range naming a file",
       {range_line("3:2", "r.bin"), observed},
       {},
       false,
       range_line("3:2", "r.bin"),
       "the range 3:2 names an observed file, r.bin; a range of sites has a blank file field.",
       {1},
       {1}},
      {"a site outside the catchment",
       {site_line(9, 1.0), observed},
       {},
       false,
       site_line(9, 1.0),
       "site 9" + outside,
       {0, 1},
       {0, 1}},
      {"an observed site outside the catchment",
       {site_line(9, 1.0, "flow1.bin"), observed},
       {},
       false,
       site_line(9, 1.0, "flow1.bin"),
       "site 9" + outside,
       {0, 1},
       {0, 2}},
      {"a range reaching outside the catchment",
       {range_line("2:5")},
       {},
       false,
       range_line("2:5"),
       "site 5" + outside,
       {2, 3, 0, 0},
       {0, 0, 0, 0}},
      {"a negative lake number",
       {observed},
       {site_line(-2, 0.0)},
       false,
       site_line(-2, 0.0),
       "a lake line needs a positive subcatchment number in columns 1-4, not -2.",
       {0},
       {0}},
      {"an unweighted lake line in an optimisation run",
       {observed},
       {site_line(2, 0.0)},
       true,
       site_line(2, 0.0),
       "in an optimisation run a lake line needs a weight above 0 in columns 5-9.",
       {2},
       {0}},
      {"a lake line naming a file",
       {observed},
       {site_line(2, 1.0, "l.bin")},
       false,
       site_line(2, 1.0, "l.bin"),
       "a lake line has a blank file field; this one names l.bin.",
       {2},
       {0}},
      {"a lake outside the catchment",
       {observed},
       {site_line(7, 0.0)},
       false,
       site_line(7, 0.0),
       "lake site 7" + outside,
       {0},
       {0}},
  };
  for (const Case& c : cases) {
    InputCatchment ic;
    ic.par.sections[0] = c.water;
    ic.par.sections[0].push_back(kSectionEnd);
    ic.par.lakes = c.lakes;
    ic.par.lakes.push_back(kSectionEnd);
    // Without a lake record the missing lake file would be reported as well, beside the error of
    // the line under test.
    if (!c.lakes.empty()) ic.lakes = std::vector<LakeRecord>{LakeRecord{}};
    PassRun run(ic, c.fit);
    run.read_part1();
    const DECLAR& d = run.m().d;
    EXPECT_FALSE(d.INPUTOK) << c.what;
    // The line number is looked up in the parameter text itself, so it stays right when sections
    // before the bad line change length.
    const std::string expected = "INPUT ERROR:\n  At line " +
                                 std::to_string(line_of(ic.par.text(), c.bad)) +
                                 " of the parameter file, " + kPar + ":\n  " + c.reason + "\n";
    EXPECT_NE(run.output().find(expected), std::string::npos) << c.what << "\n" << run.output();
    // Counted as the sizing pass counted the line: the sections stay in step.
    EXPECT_EQ(run.output().find("site section"), std::string::npos) << c.what;
    const bool lake = !c.lakes.empty();
    EXPECT_EQ(elements(lake ? d.OLSUB : d.OFSUB), c.sites) << c.what;
    EXPECT_EQ(elements(lake ? d.ILSUB : d.IFSUB), c.columns) << c.what;
    // No file of a refused line is opened.
    for (int ch = d.UQOBS + 1; ch <= d.UFLOW + 1; ++ch) {
      // flow1.bin is the one file that a valid line names here. Behind a refused line with a file
      // it sits on UQOBS + 2 instead of UQOBS + 1, so the loop checks the name on any open channel
      // and not a fixed number.
      if (run.m().ch.is_open(ch)) {
        EXPECT_EQ(run.m().ch.name(ch), "..\\archive\\flowdata\\flow1.bin") << c.what;
      }
    }
  }
}

TEST(SiteSections, ASectionOutOfStepWithTheSizingPassIsRefused) {
  // The sizing pass reads lake lines in free format and counts the 7; the site field in columns
  // 1-4 is blank and ends the section.
  InputCatchment c;
  // Five blanks put the 7 in column 6, just outside the site field.
  c.par.lakes = {"     7", kSectionEnd};
  // The sizing pass counts a lake, so a lake record has to be there, or its absence would be
  // reported too.
  c.lakes = std::vector<LakeRecord>{LakeRecord{}};
  PassRun run(c);
  run.read_part1();
  EXPECT_FALSE(run.m().d.INPUTOK);
  const std::string expected =
      "INPUT ERROR:\n  The lake site section, ending at line " +
      std::to_string(line_of(c.par.text(), "     7")) + " of the parameter file, " + kPar +
      ",\n  gives 0 sites and 0 observed files where the set-up counted 1 and 0.\n";
  EXPECT_NE(run.output().find(expected), std::string::npos) << run.output();
  // The array was sized for the one counted site; none was read into it, so its element stays 0.
  EXPECT_EQ(elements(run.m().d.OLSUB), (std::vector<int32_t>{0}));
}

}  // namespace
}  // namespace brimot::testing
