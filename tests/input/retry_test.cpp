// Each refused input fails its set-up pass cleanly: its message, the request to correct the
// parameter file, the input channels closed; the corrected catchment then passes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "input/fixture.h"
#include "model/input/input.h"

namespace brimot::testing {
namespace {

// Feeds the set-up pass one broken catchment after another and checks that each refusal leaves the
// model ready for a second pass. A case's break_it alters a default catchment, which is written to
// disk, and the first run_pass_part1 has to fail on it. The rig's console line then brings an
// unaltered catchment into the same directory, and the second call has to succeed on the same
// model, so channels or flags left over from the first would show. The lake cases share a helper
// that ends their section and supplies one lake record.
void lake_lines(InputCatchment& c, std::vector<std::string> lines, LakeRecord lake = {}) {
  c.par.lakes = std::move(lines);
  c.par.lakes.push_back(kSectionEnd);
  c.lakes = std::vector<LakeRecord>{lake};
}

TEST(SetupRetry, EachRefusedInputFailsThePassCleanlyAndTheCorrectedOnePasses) {
  struct Case {
    const char* what;
    // Gets a fresh default catchment each time, so no case inherits the damage of the one before.
    std::function<void(InputCatchment&)> break_it;
    std::string message;
    // Set for the one case whose rule holds only in optimisation runs: a lake line with weight 0
    // is accepted in other runs.
    bool fit = false;
  };
  const Case cases[] = {
      {"missing lake file",
       [](InputCatchment& c) {
         lake_lines(c, {site_line(2, 0.0)});
         // The lake line stays in the parameter file while the lake file goes, so the pass looks
         // for a file that is not there.
         c.lakes.reset();
       },
       "\nLake data file, ..\\archive\\/lakedata/creek.lak, does not exist.\n"},
      {"lake name with a slash",
       [](InputCatchment& c) {
         LakeRecord l;
         l.name = "'up/down'";
         lake_lines(c, {site_line(2, 0.0)}, l);
       },
       "its name becomes an output file name"},
      {"lake on a link outside the catchment",
       [](InputCatchment& c) {
         LakeRecord l;
         l.link = 9;
         lake_lines(c, {site_line(2, 0.0)}, l);
       },
       "lies on link 9, but the catchment has 3 links."},
      {"link draining into a higher-numbered link", [](InputCatchment& c) { c.subs[0].next = 3; },
       "drains into link 3, but every link must drain into a link with a lower number."},
      {"range naming a file",
       [](InputCatchment& c) {
         c.par.sections[0] = {range_line("1:2", "flow1.bin"), kSectionEnd};
       },
       "the range 1:2 names an observed file"},
      {"negative lake number", [](InputCatchment& c) { lake_lines(c, {site_line(-2, 0.0)}); },
       "a lake line needs a positive subcatchment number"},
      {"unweighted lake line in an optimisation run",
       [](InputCatchment& c) { lake_lines(c, {site_line(2, 0.0)}); },
       "in an optimisation run a lake line needs a weight above 0", true},
      {"lake line naming a file",
       [](InputCatchment& c) { lake_lines(c, {site_line(2, 0.0, "l.bin")}); },
       "a lake line has a blank file field"},
      {"site outside the catchment",
       [](InputCatchment& c) {
         // Index 1 is the section after the water section; site 4 is one above the catchment's 3
         // subcatchments.
         c.par.sections[1] = {site_line(4, 1.0), kSectionEnd};
       },
       "site 4 lies outside the catchment"},
      {"- line in a list without primary gauges",
       [](InputCatchment& c) {
         c.par.rain = {"-gauge1.bin", "0"};
         // A list without primary gauges calls for creek.bin; supplying it leaves the "-" line as
         // the only thing wrong.
         c.files["archive/raindata/creek.bin"] = subcatchment_rainfall_bytes({});
       },
       "a rainfall list without primary gauge files must begin with its \"0\" or \"r\" line."},
      {"second r",
       [](InputCatchment& c) {
         c.par.rain = {"gauge1.bin", "r", "gauge1.bin", "r", "gauge1.bin", "0"};
       },
       "the rainfall list holds a second \"r\" line"},
      {"subcatchment rainfall file of another catchment",
       [](InputCatchment& c) {
         c.par.rain = {"0"};
         RainfallSpec five;
         five.nsub = 5;
         c.files["archive/raindata/creek.bin"] = subcatchment_rainfall_bytes(five);
       },
       "holds the rainfall of 5 subcatchments; the catchment has 3."},
      {"output site without area upstream", [](InputCatchment& c) { c.subs[0].totarea = 0.0f; },
       "gives an area upstream of 0\n  to subcatchment 1, an output site."},
      {"no live subcatchment", [](InputCatchment& c) { c.par.sections[0] = {kSectionEnd}; },
       "No subcatchment is live"},
      {"groundwater porosity of 0", [](InputCatchment& c) { c.soils[1].porob = 0.0f; },
       "subcatchment 2: the groundwater-zone porosity POROB is 0; it must be above 0."},
      {"link outside the catchment", [](InputCatchment& c) { c.subs[2].next = 9; },
       "drains into link 9, but the catchment has 3 links."},
  };
  for (const Case& c : cases) {
    TempDir tmp;
    InputCatchment broken;
    c.break_it(broken);
    broken.write(tmp.path());
    const InputCatchment good;
    // The console line carries the action that overwrites the broken files, so the correction
    // arrives when the pass waits for the carriage return. The lambda holds `good` and `tmp` by
    // reference; both are declared before the rig and so outlive it.
    ModelRig rig(tmp.path(), good.name, {{"", [&] { good.write(tmp.path()); }}}, c.fit);
    Model& m = rig.m;

    EXPECT_FALSE(run_pass_part1(m)) << c.what;
    const std::string first = rig.output();
    EXPECT_NE(first.find(c.message), std::string::npos) << c.what << "\n" << first;
    EXPECT_NE(first.find("\nRedefine the input parameters in the parameter file (brimot.par) \n"
                         "  then hit the carriage return:  \nProgramme continuing...\n"),
              std::string::npos)
        << c.what << "\n"
        << first;
    // A refused pass leaves 120 in RESTART, and the passing one below has to bring it back to 0.
    EXPECT_EQ(m.d.RESTART, 120) << c.what;
    for (int ch : {1, 2, 600}) EXPECT_FALSE(m.ch.is_open(ch)) << c.what << ", channel " << ch;
    // Cases fail at different points, with different files already open, so the whole span from
    // the first rainfall channel to UFLOW is checked.
    for (int ch = 22; ch <= m.d.UFLOW; ++ch)
      EXPECT_FALSE(m.ch.is_open(ch)) << c.what << ", channel " << ch;

    // Otherwise the INPUT ERROR text of the first pass would still be there and fail the search
    // after the second.
    rig.clear_output();
    EXPECT_TRUE(run_pass_part1(m)) << c.what << "\n" << rig.output();
    EXPECT_EQ(rig.output().find("INPUT ERROR"), std::string::npos) << c.what;
    EXPECT_EQ(m.d.RESTART, 0) << c.what;
    // One line over both passes: the failed pass took it, and the passing one asked for nothing.
    EXPECT_EQ(rig.console_lines_read(), 1u) << c.what;
    // With one gauge on 22 the flow file follows on 23, so the second pass numbers its channels
    // afresh and does not go on from those of the refused one.
    EXPECT_EQ(m.ch.name(22), "..\\archive\\raindata\\gauge1.bin") << c.what;
    EXPECT_EQ(m.ch.name(23), "..\\archive\\flowdata\\flow1.bin") << c.what;
  }
}

}  // namespace
}  // namespace brimot::testing
