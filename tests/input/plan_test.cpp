// Live subcatchments, the live catchment's area, and the plan of output channels.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "input/fixture.h"
#include "io/channels.h"
#include "model/input/input.h"

namespace brimot::testing {
namespace {

// Runs the reading of a catchment's input and the planning of output channels against small tables
// of cases. The liveness tests build an InputCatchment, let PassRun read it with read_part1, and
// then look at the LIVESUB flags, their count NLIVE, the live area in TOTAREA(0) and the text
// printed. The channel tests mostly skip the reading: they set UFLOW and the site counts on a
// BareModel and call plan_output_channels directly, with one test taking the same limit through
// real parameter sections. In both groups a refusal shows as INPUTOK turned false together with an
// exact message.
TEST(LiveSubcatchments, SitesAndEverythingUpstreamOfThemAreLive) {
  // The live flags stand in order of subcatchment number, and live_area is the sum of the areas
  // flagged 1. Of the eight sections, the first three are water, salt and sediment. Sites at 4 and
  // 2:3 of the chain, for example, give flags 0, 1, 1, 1 and 3 x 10 = 30 km^2: subcatchment 1 lies
  // downstream of them and stays out.
  struct Case {
    const char* what;
    std::vector<SubRecord> subs;
    std::vector<std::vector<std::string>> sections;  // the eight sections
    std::vector<int32_t> live;
    float live_area;                // km^2: 1 km^2 cells
    const char* refusal = nullptr;  // the network is refused with this message
  };
  // A section without sites still carries its end line.
  const std::vector<std::string> none = {kSectionEnd};
  const std::vector<SubRecord> chain4 = chain_subcatchments(4);  // 10 cells each
  // 2 drains into 3, a higher number, and 3 into 1.
  const std::vector<SubRecord> crossed = {
      {1, 0, 0, 30, 10, 1.5f, 1, 1}, {2, 3, 8, 10, 10, 1.5f, 2, 2}, {3, 1, 4, 20, 10, 1.5f, 3, 3}};
  const Case cases[] = {
      {"a water site at the outlet",
       chain4,
       {{site_line(1, 1.0), kSectionEnd}, none, none, none, none, none, none, none},
       {1, 1, 1, 1},
       40.0f},
      {"a headwater site",
       chain4,
       {{site_line(4, 1.0), kSectionEnd}, none, none, none, none, none, none, none},
       {0, 0, 0, 1},
       10.0f},
      {"a salt site alone",
       chain4,
       {none, {site_line(3, 1.0), kSectionEnd}, none, none, none, none, none, none},
       {0, 0, 1, 1},
       20.0f},
      {"sites of several kinds",
       chain4,
       {none,
        none,
        {site_line(4, 1.0), kSectionEnd},
        none,
        none,
        none,
        {range_line("2:3"), kSectionEnd},
        none},
       {0, 1, 1, 1},
       30.0f},
      {"a subcatchment draining into a higher number is refused",
       crossed,
       {{site_line(1, 1.0), kSectionEnd}, none, none, none, none, none, none, none},
       {1, 0, 1},
       20.0f,
       "drains into link 3, but every link must drain into a link with a lower number."},
  };
  for (const Case& c : cases) {
    InputCatchment ic;
    ic.subs = c.subs;
    // The soil list is sized from the case's own subcatchments, because the chain has four and the
    // crossed network three.
    ic.soils = numbered_soils(static_cast<int32_t>(c.subs.size()));
    ic.par.sections = c.sections;
    ic.files.erase("archive/flowdata/flow1.bin");
    PassRun run(ic);
    run.read_part1();
    const DECLAR& d = run.m().d;
    // A refused network is judged by INPUTOK and its message alone.
    if (c.refusal) {
      EXPECT_FALSE(d.INPUTOK) << c.what;
      EXPECT_NE(run.output().find(c.refusal), std::string::npos) << c.what << run.output();
      continue;
    }
    // ASSERT leaves the whole test, so a case that is wrongly refused also stops the cases after
    // it.
    ASSERT_TRUE(d.INPUTOK) << c.what << "\n" << run.output();
    EXPECT_EQ(elements(d.LIVESUB), c.live) << c.what;
    int32_t nlive = 0;
    for (int32_t v : c.live) nlive += v;
    EXPECT_EQ(d.NLIVE, nlive) << c.what;
    // Element 0 holds the live total, not the area upstream of a subcatchment. Exact comparison
    // works because these areas are whole numbers, which a float holds exactly.
    EXPECT_EQ(d.TOTAREA(0), c.live_area) << c.what;
  }
}

TEST(LiveSubcatchments, ARunWithoutLiveSubcatchmentsIsRefused) {
  // A lake site alone makes nothing live.
  InputCatchment c;
  // With only the end line left in the water section, the lake line below is the one site this
  // test adds.
  c.par.sections[0] = {kSectionEnd};
  c.par.lakes = {site_line(2, 0.0), kSectionEnd};
  c.lakes = std::vector<LakeRecord>{LakeRecord{}};
  PassRun run(c);
  run.read_part1();
  const DECLAR& d = run.m().d;
  EXPECT_FALSE(d.INPUTOK);
  // The flags, count and area are set to zero even though the run is refused.
  EXPECT_EQ(elements(d.LIVESUB), (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(d.NLIVE, 0);
  EXPECT_EQ(d.TOTAREA(0), 0.0f);
  EXPECT_NE(run.output().find("INPUT ERROR:\n  No subcatchment is live: the parameter file, "
                              "..\\catchments\\creek\\brimot.par,\n  names no output site of "
                              "water, salt, sediment or a nutrient.\n"),
            std::string::npos)
      << run.output();
}

TEST(LiveSubcatchments, AnOutputSiteWithoutAreaUpstreamIsRefused) {
  InputCatchment c;
  // The vector counts from 0, so subs[1] and subs[2] are subcatchments 2 and 3.
  c.subs[1].totarea = 0.0f;
  c.subs[2].totarea = 0.0f;
  c.par.sections[0] = {site_line(2, 1.0), kSectionEnd};
  // Subcatchment 2 is now a site twice, for water and for sediment, and 3 is listed before it. The
  // expected message names each once, in order of number rather than of the site lines.
  c.par.sections[2] = {site_line(3, 1.0), site_line(2, 1.0), kSectionEnd};
  PassRun run(c);
  run.read_part1();
  EXPECT_FALSE(run.m().d.INPUTOK);
  EXPECT_NE(run.output().find("INPUT ERROR:\n  The subcatchment data file, "
                              "..\\catchments\\creek\\creek.sub, gives an area upstream of 0\n"
                              "  to subcatchment 2, an output site.\n"
                              "  to subcatchment 3, an output site.\n"),
            std::string::npos)
      << run.output();

  // An area of 0 where no site is asks for nothing.
  InputCatchment quiet;
  quiet.subs[2].totarea = 0.0f;
  PassRun ok(quiet);
  ok.read_part1();
  EXPECT_TRUE(ok.m().d.INPUTOK) << ok.output();
}

// A model without any input files, for calling the planner alone. The order of the members
// matters: they are constructed as declared, so the streams must exist before the console built on
// them, and the console before the model.
struct BareModel {
  std::istringstream in;
  std::ostringstream out;
  io::Console console{in, out};
  Model m{console};
};

// Compared character for character, including the blank after "nutrient output."
const std::string kTooManyUnits =
    "\nINPUT ERROR:\n"
    "  You have specified too many LOGICAL :: I/O units.  The maximum allowed is 3000.\n"
    "  This total comprises one unit for each rainfall, runoff, saltload, sediment and nutrient "
    "input\n"
    "  file, three units per subcatchment for runoff, saltload, sediment and nutrient output. \n"
    "\n"
    "  It is suggested that you run BRIMOT at least twice (with different output\n"
    "  specifiers in the parameter file) to obtain all the required output.\n";

// Each base is the last channel of the kind before it. Counting starts at UFLOW + 1, the error
// log's channel, then takes three channels for a water or salt site and two for a site of the
// other kinds. With UFLOW 22, 1000 water sites reach 22 + 1 + 3000 = 3023, one too many.
TEST(OutputChannels, BasesFollowTheSiteCountsUpToChannel3022) {
  struct Case {
    const char* what;
    bool fit;
    int32_t uflow;
    std::vector<int32_t> sites;     // NOF, NOS, NOD, NOPS, NOPT, NONO, NONH, NONT
    std::vector<int32_t> expected;  // USALT, USEDS, UPHOS, UPHOT, UNITO, UNITH, UNITT, ULAKE
    bool too_many;
  };
  const Case cases[] = {
      // 30 + 1 + 3x2 = 37; +3x1 = 40; +2x1 = 42; +2x1 = 44; +2x2 = 48; +2 = 50; +2 = 52; +2x3 = 58.
      {"every kind", false, 30, {2, 1, 1, 1, 2, 1, 1, 3}, {37, 40, 42, 44, 48, 50, 52, 58}, false},
      {"last channel 3022",
       false,
       22,
       {999, 0, 1, 0, 0, 0, 0, 0},
       {3020, 3020, 3022, 3022, 3022, 3022, 3022, 3022},
       false},
      {"last channel 3023",
       false,
       22,
       {1000, 0, 0, 0, 0, 0, 0, 0},
       {3023, 3023, 3023, 3023, 3023, 3023, 3023, 3023},
       true},
      {"optimisation: no output channels",
       true,
       22,
       {5000, 4000, 3000, 0, 0, 0, 0, 9},
       {0, 0, 0, 0, 0, 0, 0, 0},
       false},
  };
  for (const Case& c : cases) {
    BareModel b;
    DECLAR& d = b.m.d;
    d.FITMODE = c.fit;
    d.INPUTOK = true;
    d.UFLOW = c.uflow;
    // The pointers must keep the order of the sites column, since both are walked with the same
    // index.
    int32_t* counts[] = {&d.NOF, &d.NOS, &d.NOD, &d.NOPS, &d.NOPT, &d.NONO, &d.NONH, &d.NONT};
    for (std::size_t k = 0; k < 8; ++k) *counts[k] = c.sites[k];
    d.ULAKE = -1;  // set by the plan in both kinds of run
    plan_output_channels(b.m);
    EXPECT_EQ((std::vector<int32_t>{d.USALT, d.USEDS, d.UPHOS, d.UPHOT, d.UNITO, d.UNITH, d.UNITT,
                                    d.ULAKE}),
              c.expected)
        << c.what;
    // INPUTOK was true before the call, so a false here comes from the plan. The optimisation case
    // has far more sites than would fit, yet must pass silently with every base 0.
    EXPECT_EQ(static_cast<bool>(d.INPUTOK), !c.too_many) << c.what;
    EXPECT_EQ(b.out.str(), c.too_many ? kTooManyUnits : "") << c.what;
  }
}

TEST(OutputChannels, APlanFromTheParameterFilePassesAt3022AndFailsAt3023) {
  // 999 water sites and one sediment site: 22 + 1 + 3 x 999 + 2 = 3022; a reserve gauge moves
  // every channel after the rainfall files up by one.
  for (const bool reserve : {false, true}) {
    InputCatchment c;
    c.subs = chain_subcatchments(1000);
    c.soils = numbered_soils(1000);
    c.par.end = "2 1 1990";
    if (reserve) {
      // The "r" separates primary from reserve gauges and the "0" ends the list, so gauge2 is the
      // reserve gauge.
      c.par.rain = {"gauge1.bin", "r", "gauge2.bin", "0"};
      c.files["archive/raindata/gauge2.bin"] = series_bytes({});
    }
    // One range line counts as 999 sites, which take 2997 channels.
    c.par.sections[0] = {range_line("1:999"), kSectionEnd};
    c.par.sections[2] = {site_line(1, 1.0), kSectionEnd};
    c.files.erase("archive/flowdata/flow1.bin");
    PassRun run(c);
    run.read_part1();
    const DECLAR& d = run.m().d;
    EXPECT_EQ(d.UFLOW, reserve ? 23 : 22);
    EXPECT_EQ(d.ULAKE, reserve ? 3023 : 3022);
    EXPECT_EQ(static_cast<bool>(d.INPUTOK), !reserve) << run.output();
    EXPECT_EQ(run.output().find(kTooManyUnits) != std::string::npos, reserve) << run.output();
  }
}

// When reports go to a report file only the line with the maximum goes there; the heading and the
// advice stay on the console.
TEST(OutputChannels, TooManyChannelsSplitsItsMessageBetweenConsoleAndReportFile) {
  // Declared before the model so that it is destroyed after it, and the directory outlasts the
  // channels opened in it.
  TempDir tmp;
  const std::string report = (tmp.path() / "report.txt").string();
  BareModel b;
  DECLAR& d = b.m.d;
  // The report channel has to be open before the plan runs, because LUOUT sends the line with the
  // maximum there.
  b.m.ch.open(9, report, io::OpenStatus::Unknown);
  d.LUOUT = 9;
  d.INPUTOK = true;
  d.UFLOW = 22;
  d.NOF = 1000;  // 22 + 1 + 3000 = 3023
  plan_output_channels(b.m);
  // Closing the channel completes the file before it is read back.
  b.m.ch.close(9);
  EXPECT_FALSE(d.INPUTOK);
  EXPECT_EQ(read_file(report),
            "  You have specified too many LOGICAL :: I/O units.  The maximum allowed is 3000.\n");
  EXPECT_EQ(b.out.str(),
            "\nINPUT ERROR:\n"
            "  This total comprises one unit for each rainfall, runoff, saltload, sediment and "
            "nutrient input\n"
            "  file, three units per subcatchment for runoff, saltload, sediment and nutrient "
            "output. \n"
            "\n"
            "  It is suggested that you run BRIMOT at least twice (with different output\n"
            "  specifiers in the parameter file) to obtain all the required output.\n");
}

}  // namespace
}  // namespace brimot::testing
