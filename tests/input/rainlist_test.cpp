// The rainfall file list: which file goes to which channel, and the lists that are refused.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "input/fixture.h"
#include "model/input/input.h"

namespace brimot::testing {
namespace {

// Runs the first input part on small catchments whose rainfall list has been swapped, and checks
// which file lands on which channel, or which message a bad list gets. with_rain builds most of
// these catchments, PassRun takes them through read_part1, and the tests then look at the channel
// table, at URAINR and UQOBS, and at the printed output. Rainfall files take the channels from 22
// upwards and the observed flow file follows them, so a list that is read wrongly also shows as a
// shift in the water section.
const std::string kRainDir = "..\\archive\\raindata\\";
const std::string kFlowFile = "..\\archive\\flowdata\\flow1.bin";

// The default catchment with its rainfall list replaced; every gauge named in `present` exists,
// and so does the subcatchment rainfall file when `augmented` is set.
InputCatchment with_rain(std::vector<std::string> list, const std::vector<std::string>& present,
                         bool augmented = false) {
  InputCatchment c;
  c.par.rain = std::move(list);
  // The default gauge has to go, or a list naming gauge1.bin would find it even when `present`
  // leaves it out.
  c.files.erase("archive/raindata/gauge1.bin");
  for (const std::string& g : present) c.files["archive/raindata/" + g] = series_bytes({});
  // The file carries the catchment's name, creek, and is what a list without primary gauges calls
  // for.
  if (augmented) c.files["archive/raindata/creek.bin"] = subcatchment_rainfall_bytes({});
  return c;
}

TEST(RainfallList, EachFileGoesToItsChannel) {
  struct Case {
    const char* what;
    std::vector<std::string> list;
    std::vector<std::string> present;
    bool augmented;
    std::map<int, std::string> channels;  // every open channel from 22 up to the water file's
    // The last channel of the primary rainfall. Three primary gauges give 22 + 3 - 1 = 24, and a
    // reserve gauge on 25 does not move it. Without primary gauges the subcatchment file takes
    // their place and gives 22.
    int32_t urainr;
    // The channel of the first observed flow file, one above UQOBS. Four gauges on 22 to 25 put it
    // on 26, so a rainfall line counted wrongly moves it.
    int flow_channel;
  };
  const std::string aug = kRainDir + "creek.bin";
  // Only lines that name a file to be read use up a channel. In the list g1.bin, -g2.bin, g3.bin
  // the middle line is passed over and g3.bin gets 23, not 24. When "r" comes first there is no
  // primary gauge, so creek.bin takes 22 and the reserves g1.bin and g2.bin follow on 23 and 24.
  const Case cases[] = {
      {"only the 0 line", {"0"}, {}, true, {{22, aug}}, 22, 23},
      {"a gauge, r, 0",
       {"g1.bin", "r", "0"},
       {"g1.bin"},
       false,
       {{22, kRainDir + "g1.bin"}},
       22,
       23},
      {"r, two gauges, 0",
       {"r", "g1.bin", "g2.bin", "0"},
       {"g1.bin", "g2.bin"},
       true,
       {{22, aug}, {23, kRainDir + "g1.bin"}, {24, kRainDir + "g2.bin"}},
       22,
       25},
      {"a line passed over with -",
       {"g1.bin", "-g2.bin", "g3.bin", "0"},
       {"g1.bin", "g3.bin"},
       false,
       {{22, kRainDir + "g1.bin"}, {23, kRainDir + "g3.bin"}},
       23,
       24},
      {"three primary gauges and a reserve",
       {"g1.bin", "g2.bin", "g3.bin", "r", "g4.bin", "0"},
       {"g1.bin", "g2.bin", "g3.bin", "g4.bin"},
       false,
       {{22, kRainDir + "g1.bin"},
        {23, kRainDir + "g2.bin"},
        {24, kRainDir + "g3.bin"},
        {25, kRainDir + "g4.bin"}},
       24,
       26},
      {"r without reserve files, a - line before the 0",
       {"g1.bin", "r", "-old.bin", "0"},
       {"g1.bin"},
       false,
       {{22, kRainDir + "g1.bin"}},
       22,
       23},
      {"a name cut to its first 25 characters",
       {"abcdefghijklmnopqrstuvwxyz.bin", "0"},
       {"abcdefghijklmnopqrstuvwxy"},
       false,
       {{22, kRainDir + "abcdefghijklmnopqrstuvwxy"}},
       22,
       23},
  };
  for (const Case& c : cases) {
    PassRun run(with_rain(c.list, c.present, c.augmented));
    run.read_part1();
    const Model& m = run.m();
    // This check is fatal: the channel checks below only make sense for an accepted list, so a
    // failure ends the test and the remaining cases are not run.
    ASSERT_TRUE(m.d.INPUTOK) << c.what << "\n" << run.output();
    EXPECT_EQ(m.d.URAINR, c.urainr) << c.what;
    EXPECT_EQ(m.d.UQOBS + 1, c.flow_channel) << c.what;
    for (int ch = 22; ch < c.flow_channel; ++ch) {
      const auto want = c.channels.find(ch);
      if (want == c.channels.end()) {
        EXPECT_FALSE(m.ch.is_open(ch)) << c.what << ", channel " << ch;
      } else {
        EXPECT_EQ(m.ch.name(ch), want->second) << c.what << ", channel " << ch;
      }
    }
    // The list left channel 1 at the water section.
    EXPECT_EQ(m.ch.name(c.flow_channel), kFlowFile) << c.what;
    // Site 1 comes from the water section behind the list, which shows that reading went on at the
    // right line.
    EXPECT_EQ(elements(m.d.OFSUB), (std::vector<int32_t>{1})) << c.what;
  }
}

TEST(RainfallList, MissingFilesAreReportedAndNothingLaterIsOpened) {
  // Two files are missing, not one, so the test also shows that the first missing file does not
  // end the search for the others.
  PassRun run(with_rain({"g1.bin", "gx.bin", "gy.bin", "0"}, {"g1.bin"}));
  run.read_part1();
  const Model& m = run.m();
  EXPECT_FALSE(m.d.INPUTOK);
  EXPECT_NE(run.output().find("\nThe rainfall data file, ..\\archive\\raindata\\gx.bin, does not "
                              "exist.\n\nThe rainfall data file, ..\\archive\\raindata\\gy.bin, "
                              "does not exist.\n"),
            std::string::npos)
      << run.output();
  EXPECT_EQ(m.ch.name(22), kRainDir + "g1.bin");
  EXPECT_FALSE(m.ch.is_open(23));
  EXPECT_FALSE(m.ch.is_open(24));
  EXPECT_EQ(m.d.UQOBS, 24);        // the missing files keep their channels
  EXPECT_FALSE(m.ch.is_open(25));  // the observed file exists but is not opened
  // The site keeps observation column 1 although its file stays closed: the column comes from the
  // site line, not from a successful open.
  EXPECT_EQ(m.d.IFSUB(1), 1);
}

TEST(RainfallList, AMissingSubcatchmentRainfallFileIsReported) {
  // The list names no gauge, so the run depends on creek.bin, which is not written here.
  PassRun run(with_rain({"0"}, {}, false));
  run.read_part1();
  EXPECT_FALSE(run.m().d.INPUTOK);
  EXPECT_NE(
      run.output().find("\nThe augmented rainfall data file, ..\\archive\\raindata\\creek.bin,"
                        " does not exist.\n"),
      std::string::npos)
      << run.output();
  EXPECT_FALSE(run.m().ch.is_open(22));
}

TEST(RainfallList, ASubcatchmentRainfallFileOfAnotherCatchmentIsRefused) {
  struct Case {
    std::string bytes;
    std::string message;
  };
  const std::string file =
      "  The augmented rainfall data file, ..\\archive\\raindata\\creek.bin,\n";
  // Five values per day agree with nsub = 5, so the file is consistent in itself and conflicts
  // only with the catchment's 3 subcatchments.
  RainfallSpec five;
  five.nsub = 5;
  five.days = {{1, 2, 3, 4, 5}};
  RainfallSpec miscounted;
  // Only the stored count is changed. The message quotes this 2, so the check goes by the count in
  // the file's first record.
  miscounted.count = 2;
  const Case cases[] = {
      {subcatchment_rainfall_bytes(five),
       "INPUT ERROR:\n" + file + "  holds the rainfall of 5 subcatchments; the catchment has 3.\n"},
      {subcatchment_rainfall_bytes(miscounted), "holds the rainfall of 2 subcatchments"},
      {"", "INPUT ERROR:\n" + file +
               "  holds no first record (the count of subcatchments and the period).\n"},
  };
  for (const Case& c : cases) {
    InputCatchment ic = with_rain({"0"}, {});
    // with_rain was called without its flag, so the case's own bytes are the only content
    // creek.bin ever gets.
    ic.files["archive/raindata/creek.bin"] = c.bytes;
    PassRun run(ic);
    run.read_part1();
    EXPECT_FALSE(run.m().d.INPUTOK);
    EXPECT_NE(run.output().find(c.message), std::string::npos) << run.output();
  }
}

TEST(RainfallList, ListsThatBreakTheRulesAreRefusedNamingTheLineAndReadInStep) {
  struct Case {
    const char* what;
    std::vector<std::string> list;
    bool augmented;
    std::string bad_line;  // the line the message names (its first occurrence after the head)
    // Needed because the same text can occur twice: in g1.bin, r, r, 0 the message is about the
    // second "r", not the first.
    int nth;               // which occurrence of bad_line
    std::string reason;
  };
  const std::string no_primary =
      "a rainfall list without primary gauge files must begin with its \"0\" or \"r\" line.";
  const std::string second_r =
      "the rainfall list holds a second \"r\" line; one \"r\" line alone separates the primary "
      "from the reserve gauge files.";
  const Case cases[] = {
      {"- lines before the 0 without primary gauges",
       {"-old.bin", "-older.bin", "0"},
       true,
       "-old.bin",
       1,
       no_primary},
      {"- line before r without primary gauges",
       {"-old.bin", "r", "g1.bin", "0"},
       true,
       "-old.bin",
       1,
       no_primary},
      {"a second r among the reserve files",
       {"g1.bin", "r", "g2.bin", "r", "g3.bin", "0"},
       false,
       "r",
       2,
       second_r},
      {"a second r without reserve files", {"g1.bin", "r", "r", "0"}, false, "r", 2, second_r},
  };
  for (const Case& c : cases) {
    // All three gauges exist, and creek.bin too where no primary gauge is named, so no
    // missing-file message mixes with the refusal of the list.
    InputCatchment ic = with_rain(c.list, {"g1.bin", "g2.bin", "g3.bin"}, c.augmented);
    PassRun run(ic);
    run.read_part1();
    const Model& m = run.m();
    EXPECT_FALSE(m.d.INPUTOK) << c.what;
    // The list begins on line 4, after the three head lines.
    std::size_t line = 0;
    for (std::size_t i = 0, seen = 0; i < ic.par.rain.size() && line == 0; ++i) {
      if (ic.par.rain[i] == c.bad_line && ++seen == static_cast<std::size_t>(c.nth)) line = 4 + i;
    }
    const std::string expected = "INPUT ERROR:\n  At line " + std::to_string(line) +
                                 " of the parameter file, ..\\catchments\\creek\\brimot.par:\n  " +
                                 c.reason + "\n";
    EXPECT_NE(run.output().find(expected), std::string::npos) << c.what << "\n" << run.output();
    // Reported once, and the site sections are read where the sizing pass found them.
    EXPECT_EQ(run.output().find("INPUT ERROR:", run.output().find(expected) + 1), std::string::npos)
        << c.what << "\n"
        << run.output();
    // A refused list is still read to its end, so the water section yields its one site and its
    // one observed column.
    EXPECT_EQ(elements(m.d.OFSUB), (std::vector<int32_t>{1})) << c.what;
    EXPECT_EQ(elements(m.d.IFSUB), (std::vector<int32_t>{1})) << c.what;
  }
}

TEST(RainfallList, PathsAreNotCutToAFixedLength) {
  // An archive directory of 19 characters and a name of 25 give a path of 53 characters.
  InputCatchment c = with_rain({"abcdefghijklmnopqrstuvwxy", "0"}, {"abcdefghijklmnopqrstuvwxy"});
  PassRun run(c);
  // Has to be set before read_part1, which builds the paths from it. The detour through work leads
  // back to the same archive directory, so the gauge is still found.
  run.m().d.ARCHDIR = "..\\work\\..\\archive\\";
  run.read_part1();
  ASSERT_TRUE(run.m().d.INPUTOK) << run.output();
  EXPECT_EQ(run.m().ch.name(22), "..\\work\\..\\archive\\raindata\\abcdefghijklmnopqrstuvwxy");
}

}  // namespace
}  // namespace brimot::testing
