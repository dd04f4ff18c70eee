// The whole input stage of a set-up pass: the walk down the parameter file, the run settings and
// switches, "simplex.fit", the existence of every file with the retry after a correction, and
// the set-up pass around it (warm-up days, sub-links).
#include "model/input/finddata.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "input/fixture.h"
#include "input/full_fixture.h"
#include "io/channels.h"
#include "io/program_end.h"
#include "model/setup/setup.h"

namespace brimot::testing {
namespace {

using Lines = std::vector<std::string>;

// The console lines between a failed pass and the next one. The blanks at the ends are part of the
// prompt and must be kept, because output is compared line by line.
const Lines kRetry = {"", "Redefine the input parameters in the parameter file (brimot.par) ",
                      "  then hit the carriage return:  ", "Programme continuing..."};
// This is the message of the parameter block, with two blanks before "Failed". The run settings
// report the same words with three blanks, so the indent tells which stage ran out of lines.
const Lines kBlockCutShort = {
    "", "INPUT ERROR:", "  Failed to find sufficient parameters in parameter file, brimot.par."};

Lines join(std::initializer_list<Lines> parts) {
  Lines all;
  // The parts are appended in the order given, and an empty part adds nothing.
  for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// A whole set-up pass with FINDDATA as its input stage; INPUTOK at its end.
bool full_pass(Model& m) {
  // Calling this twice on one model runs a pass and then its retry. A typed line is used up
  // between a failed pass and a valid one, so a test that expects a failure has to supply that
  // line.
  setup_pass(m, FINDDATA);
  return m.d.INPUTOK;
}

TEST(FindData, FullPassReadsEveryInput) {
  InputCatchment c = full_catchment();
  // The words after the numbers must be ignored: 56 is read as the zone and the rest of the line
  // is dropped, and the same holds for the remark after the cell sizes.
  c.par.zone = "56 more values";
  c.par.cell = "1000.0 1000.0 and a remark";
  PassRun run(c);
  read_all_inputs(run.m());
  const DECLAR& d = run.m().d;
  EXPECT_TRUE(d.INPUTOK) << run.output();
  // A valid pass prints this one line and nothing else, so a stray warning would also fail the
  // test.
  EXPECT_EQ(split_lines(run.output()), Lines{kBbarLine});
  EXPECT_EQ(d.NZONE, 56);
  EXPECT_EQ(d.IDTRANS, 1);
  EXPECT_EQ(d.IMTRANS, 7);
  EXPECT_EQ(d.EVAMP, 0.3f);
  EXPECT_EQ(d.EVPHASE, 15.0f);
  EXPECT_EQ(d.FITEXP, 1.0f);
  EXPECT_EQ(d.NWARM, 365);
  EXPECT_TRUE(d.ASCIIOUT);
  EXPECT_FALSE(d.RECSTAT);
  EXPECT_FALSE(d.OBJSTAT);
  EXPECT_FALSE(d.SPECSTAT);
  EXPECT_EQ(run.m().p.Vel_0, 2.0);
  // The rainfall and observed files, the archives and the yearly files are open.
  for (int unit : {22, 23, 11, 12, 16, 19, 20, 21}) EXPECT_TRUE(run.m().ch.is_open(unit)) << unit;
}

TEST(FindData, Switches) {
  struct Case {
    // A switch is decided by the first character of its line, in either case: "yes" and "Y and
    // more" are on. " y" is off because the leading blank is that first character, and an empty
    // line is off as well.
    std::string output, recession, objective, concentration;
    // Marks an optimisation run. Such a run has ASCII output whatever its output switch says, as
    // the last case shows with "n".
    bool fit;
    bool ASCIIOUT, RECSTAT, OBJSTAT, SPECSTAT;
  };
  const std::vector<Case> cases = {
      {"", "", "", "", false, false, false, false, false},
      {"a", "y", "y", "y", false, true, true, true, true},
      {"A", "Y", "Y", "Y", false, true, true, true, true},
      {"b binary", "n", "x", " y", false, false, false, false, false},
      {"n", "yes", "n", "Y and more", false, false, true, false, true},
      {"n", "n", "n", "n", true, true, false, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.output + "/" + k.recession + "/" + k.objective + "/" + k.concentration +
                 (k.fit ? " fit" : ""));
    InputCatchment c = full_catchment();
    c.par.output_switch = k.output;
    c.par.recession_switch = k.recession;
    c.par.objective_switch = k.objective;
    c.par.concentration_switch = k.concentration;
    PassRun run(c, k.fit);
    read_all_inputs(run.m());
    const DECLAR& d = run.m().d;
    ASSERT_TRUE(d.INPUTOK) << run.output();
    EXPECT_EQ(bool(d.ASCIIOUT), k.ASCIIOUT);
    EXPECT_EQ(bool(d.RECSTAT), k.RECSTAT);
    EXPECT_EQ(bool(d.OBJSTAT), k.OBJSTAT);
    EXPECT_EQ(bool(d.SPECSTAT), k.SPECSTAT);
  }
}

// A corrected parameter file switches the objective and concentration terms off again.
TEST(FindData, CorrectedSwitchesTakeEffectInTheNextPass) {
  InputCatchment c = full_catchment();
  c.par.objective_switch = "y";
  c.par.concentration_switch = "y";
  // A negative Ks_A makes the first pass fail. The switches themselves are valid, so they are
  // already set when the pass is refused.
  c.par.params[5] = "-1   Ks_A";
  InputCatchment mended = c;
  mended.par.objective_switch = "n";
  mended.par.concentration_switch = "n";
  mended.par.params = valid_parameter_block();
  // The action runs when the program reads the console line, and by then root has been filled in.
  // It has to be captured by reference: the directory is known only after the PassRun is built,
  // and a copy taken here would be an empty path.
  fs::path root;
  PassRun run(c, false, {{"", [&] { mended.write_par(root); }}});
  root = run.root();
  ASSERT_FALSE(full_pass(run.m()));
  // The flags are on after the failed pass, which is what makes the checks below meaningful: the
  // second pass must actively clear them and not just leave them unset.
  EXPECT_TRUE(run.m().d.OBJSTAT);
  EXPECT_TRUE(run.m().d.SPECSTAT);
  ASSERT_TRUE(full_pass(run.m())) << run.output();
  EXPECT_FALSE(run.m().d.OBJSTAT);
  EXPECT_FALSE(run.m().d.SPECSTAT);
}

TEST(FindData, RunSettingsThatCannotBeRead) {
  InputCatchment c = full_catchment();
  c.par.transfer = "x 7";
  c.par.evaporation = "0.3 fifteen";
  c.par.fit = "1.0 many";
  PassRun run(c);
  // A value that no input line gives, so the last check can tell whether an unreadable line
  // touched NWARM.
  run.m().d.NWARM = 12;
  read_all_inputs(run.m());
  const std::string par = "..\\catchments\\creek\\brimot.par";
  const std::string text = c.par.text();
  // The line number is looked up in the generated text, so the messages stay right if the fixture
  // gains or loses lines above the settings.
  const auto at = [&](const std::string& line) {
    return "  A value on line " + std::to_string(line_of(text, line)) + " of the parameter file, " +
           par + ", cannot be read as a number:";
  };
  // The three bad lines are reported one after another and the block is still read, as its printed
  // line at the end shows. One pass thus tells the user about all three.
  EXPECT_EQ(split_lines(run.output()),
            join({{"", "INPUT ERROR:", at("x 7"),
                   "  the line gives the day and month of the yearly nutrient transfer."},
                  {"", "INPUT ERROR:", at("0.3 fifteen"),
                   "  the line gives the amplitude and phase of the seasonal evaporation."},
                  {"", "INPUT ERROR:", at("1.0 many"),
                   "  the line gives the exponent of the fit statistics and the warm-up days."},
                  {kBbarLine}}));
  EXPECT_FALSE(run.m().d.INPUTOK);
  // The exponent 1.0 can be read but "many" cannot, and NWARM keeps the 12 it had before.
  EXPECT_EQ(run.m().d.NWARM, 12);
}

TEST(FindData, FitExponentOfZeroOrBelowIsRefused) {
  // The last value is a small number above zero that must be accepted. It keeps the check from
  // being replaced by one with a larger lower limit.
  for (const char* fit : {"0.0 30", "-0.5 30", "1.0E-3 30"}) {
    SCOPED_TRACE(fit);
    InputCatchment c = full_catchment();
    c.par.fit = fit;
    PassRun run(c);
    read_all_inputs(run.m());
    const std::string text = c.par.text();
    const std::string message = "INPUT ERROR:\n  The exponent of the fit statistics on line " +
                                std::to_string(line_of(text, fit)) +
                                " of the parameter file, ..\\catchments\\creek\\brimot.par,\n"
                                "  must be above 0.\n";
    // Just the accepted value starts with "1", so the first character is enough to tell the cases
    // apart.
    const bool positive = fit[0] == '1';
    // The message must be there for the refused exponents and absent for the accepted one; the
    // comparison of the two conditions covers both directions.
    EXPECT_EQ(run.output().find(message) != std::string::npos, !positive) << run.output();
    if (!positive) {
      EXPECT_FALSE(run.m().d.INPUTOK);
    }
  }
}

// A file that ends right after its end-date line passes the run settings; the parameter block
// then reports the end of the file.
TEST(FindData, FileEndingAfterItsEndDate) {
  InputCatchment c = full_catchment();
  c.par.params.clear();
  PassRun run(c);
  read_all_inputs(run.m());
  // The number printed for the block is still 0 because its first line was never read. The end of
  // the file is reported once, not again for the block lines that follow.
  EXPECT_EQ(split_lines(run.output()), join({{"    0.00000000000000     "}, kBlockCutShort}));
  EXPECT_FALSE(run.m().d.INPUTOK);
}

// A lake line "0 1" ends the lake list of the sizing pass but reads as lake 1 here: the walk
// falls behind the sizing pass and runs out of lines before the end-date line.
TEST(FindData, PassageOutOfStepWithTheSizingPass) {
  InputCatchment c = full_catchment();
  c.par.lakes = {"0 1"};
  c.par.output_switch = "0";
  // With the block in place, a walk that is behind would simply take block lines as settings.
  // Removing it makes the file end early, so that the lag shows.
  c.par.params.clear();
  PassRun run(c);
  read_all_inputs(run.m());
  const Lines out = split_lines(run.output());
  // Guards the iterator arithmetic below, which would start before the first element if fewer than
  // three lines came out.
  ASSERT_GE(out.size(), 3u);
  EXPECT_EQ(Lines(out.end() - 3, out.end()),
            (Lines{"", "INPUT ERROR:",
                   "   Failed to find sufficient parameters in parameter file, brimot.par."}));
  EXPECT_FALSE(run.m().d.INPUTOK);
  // Nothing after the run settings was read: no recession weighting file, no block.
  EXPECT_FALSE(run.m().ch.is_open(21));
}

TEST(FindData, SimplexFitReplacesTheBlockInAnOptimisationRun) {
  Lines fit_block = valid_parameter_block();
  // The second number of the first block line is the one printed on the console. Using 250 here
  // makes the output show which file the block came from.
  fit_block[0] = "100.0 250.0 50.0 20.0";
  fit_block[15] = "1.0 0.1   Vel_0 dVel";
  Lines cut_short = fit_block;
  // One line short of the 44 that a block has.
  cut_short.resize(43);
  Lines not_a_number = fit_block;
  // "NaN" is a spelling that C and C++ conversions accept as a number, so it has to be refused on
  // purpose.
  not_a_number[15] = "NaN 0.1";
  struct Case {
    const char* what;
    bool fit;
    // An empty optional means that no simplex.fit is written, which is different from writing an
    // empty one.
    std::optional<Lines> simplex;
    Lines par_block;
    Lines expected;
    double Vel_0;
  };
  // A block that cannot be read. Put into the file that should be ignored, it would produce error
  // messages if the program looked at it after all.
  const Lines garbage(44, "not a parameter line");
  const std::vector<Case> cases = {
      {"optimisation run with simplex.fit: the parameter file's block is not read",
       true,
       fit_block,
       garbage,
       {"    250.000000000000     "},
       1.0},
      {"optimisation run without simplex.fit",
       true,
       std::nullopt,
       valid_parameter_block(),
       {kBbarLine},
       2.0},
      {"a simulation run does not look for simplex.fit",
       false,
       garbage,
       valid_parameter_block(),
       {kBbarLine},
       2.0},
      {"simplex.fit cut short: the message names the parameter file", true, cut_short,
       valid_parameter_block(), join({{"    250.000000000000     "}, kBlockCutShort}), 1.0},
      {"simplex.fit with a value that is not a number",
       true,
       not_a_number,
       valid_parameter_block(),
       {"    250.000000000000     ", "", "INPUT ERROR:",
        "  A value on line 16 of the optimisation parameter file, simplex.fit, cannot be read as "
        "a number:",
        "  line 16 of the model-parameter block gives Vel_0 and dVel."},
       0.0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    InputCatchment c = full_catchment();
    c.par.params = k.par_block;
    PassRun run(c, k.fit);
    // The file can be written only after the PassRun exists, since that provides the root, and it
    // must be there before the inputs are read. It goes into the work directory, where the program
    // looks for it by its bare name.
    if (k.simplex) write_file(run.root() / "work" / "simplex.fit", join_lines(*k.simplex));
    read_all_inputs(run.m());
    EXPECT_EQ(split_lines(run.output()), k.expected);
    // A valid pass prints just the number of the block, so an expected output of one line stands
    // for a pass without errors.
    EXPECT_EQ(bool(run.m().d.INPUTOK), k.expected.size() == 1);
    EXPECT_EQ(run.m().p.Vel_0, k.Vel_0);
    EXPECT_TRUE(run.m().d.ASCIIOUT);
  }
}

// Each input file of the block missing in turn: its existence line, then the retry once the file
// is back gives a valid pass.
TEST(FindData, MissingFileThenRetry) {
  struct Case {
    const char* label;
    // Gives the file's place in the fixture. It is a function of the catchment because the
    // location is worked out from the catchment's data and is not a fixed string.
    std::function<std::string(const InputCatchment&)> key;
    std::string path;
    // The maximum greenness file and the phosphorus retention file belong to these outputs, so
    // their cases ask for a site in the matching section.
    std::vector<int> sites;  // further predicted sites: 1 salt, 4 total phosphorus
    bool before_block;       // reported before the parameter block is read
  };
  const std::string grns = "..\\archive\\grnsdata\\creek";
  const std::vector<Case> cases = {
      {"Recession weigthing factor", rec_key, "..\\catchments\\creek\\creek.rec", {}, true},
      {"Greenness", [](const auto& c) { return grns_key(c, ".grn"); }, grns + ".grn", {}, false},
      {"Riparian Greenness",
       [](const auto& c) { return grns_key(c, ".rip"); },
       grns + ".rip",
       {},
       false},
      {"Maximum greenness",
       [](const auto& c) { return grns_key(c, ".max"); },
       grns + ".max",
       {1},
       false},
      {"Mean annual rainfall",
       [](const auto& c) { return archive_key(c, "climdata", ".rai"); },
       "..\\archive\\climdata\\creek.rai",
       {},
       false},
      {"Seasonal pan evaporation",
       [](const auto& c) { return grns_key(c, ".sea"); },
       grns + ".sea",
       {},
       false},
      {"Mean annual pan evaporation",
       [](const auto& c) { return archive_key(c, "climdata", ".evp"); },
       "..\\archive\\climdata\\creek.evp",
       {},
       false},
      {"Non riparian Forest fraction",
       [](const auto& c) { return grns_key(c, "_grn.nat"); },
       grns + "_grn.nat",
       {},
       false},
      {"Non Riparian Forest fraction",
       [](const auto& c) { return grns_key(c, "_rip.nat"); },
       grns + "_rip.nat",
       {},
       false},
      {"Impervious fraction",
       [](const auto& c) { return grns_key(c, ".imp"); },
       grns + ".imp",
       {},
       false},
      {"Phosphorus retention index",
       [](const auto& c) { return archive_key(c, "soildata", ".pri"); },
       "..\\archive\\soildata\\creek.pri",
       {4},
       false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    InputCatchment c = full_catchment();
    for (int s : k.sites)
      c.par.sections[static_cast<std::size_t>(s)] = {site_line(1, 1.0), kSectionEnd};
    const std::string key = k.key(c);
    // at() throws if the key is unknown, so a wrong key stops the test here and does not quietly
    // erase nothing.
    const std::string content = c.files.at(key);
    c.files.erase(key);
    fs::path root;
    // The missing file is written back when the program waits for the user, with the content it
    // had before. The parameter file itself is not changed, so the retry succeeds because of that
    // file alone.
    PassRun run(c, false, {{"", [&] { write_file(root / key, content); }}});
    root = run.root();
    ASSERT_FALSE(full_pass(run.m()));
    ASSERT_TRUE(full_pass(run.m())) << run.output();
    const Lines missing = {"",
                           std::string(k.label) + " data file, " + k.path + ", does not exist."};
    // The recession file is looked for before the block is read, so its message comes before the
    // printed number; the other files come after it. The prompt and the number from the second
    // pass follow in both cases.
    EXPECT_EQ(split_lines(run.output()),
              join({k.before_block ? join({missing, {kBbarLine}}) : join({{kBbarLine}, missing}),
                    kRetry,
                    {kBbarLine}}));
    // One failed pass asks for one line. A second read would mean that the valid pass had stopped
    // for input too.
    EXPECT_EQ(run.rig().console_lines_read(), 1u);
    EXPECT_TRUE(run.m().ch.is_open(19));
  }
}

// A riparian archive of four subcatchments for 1990 and 1991.
std::string archive_of_four() {
  GreennessSpec g;
  g.nsub = 4;
  // There is one row for each year and one value for each subcatchment. The years fit the run, so
  // the number of subcatchments is the thing that is wrong.
  g.years = {{0.1f, 0.2f, 0.3f, 0.4f}, {0.1f, 0.2f, 0.3f, 0.4f}};
  return greenness_archive_bytes(g);
}

// A file that does not fit the run, in turn: its message, then the retry with the file mended
// gives a valid pass.
TEST(FindData, WrongFileThenRetry) {
  struct Case {
    const char* what;
    std::function<std::string(const InputCatchment&)> key;
    // The wrong files are well formed as far as possible and differ from the run in size: four
    // subcatchments for three, fractions that end in 1990 for a run to 1991, two rainfall values
    // for three, eleven months for twelve, and weights for two water sites where the run has one.
    std::string wrong;
    Lines message;
    bool before_block;  // reported before the parameter block is read
    // The recession weights are tried in an optimisation run. There is no simplex.fit in the work
    // directory, so the block still comes from the parameter file and prints its usual line.
    bool fit;
  };
  const std::string grns = "..\\archive\\grnsdata\\creek";
  const Lines short_seasons = {
      "", "INPUT ERROR:", "   Failed to find sufficient data elements in seasonal LAI file"};
  const std::vector<Case> cases = {
      {"riparian archive of another catchment",
       [](const auto& c) { return grns_key(c, ".rip"); },
       archive_of_four(),
       {"", "Riparian Greenness data file, " + grns + ".rip, does not contain 3 subcatchments."},
       false,
       false},
      {"impervious fractions ending before the run",
       [](const auto& c) { return grns_key(c, ".imp"); },
       fraction_file(3, 1990, 1990, {{1, 2, 3}}),
       {"", "Impervious data file, " + grns + ".imp, ends in 1990 simulations end 1991"},
       false,
       false},
      {"mean annual rainfall of another catchment",
       [](const auto& c) { return archive_key(c, "climdata", ".rai"); },
       whole_value_file({1, 2}, 2),
       {"",
        "Mean annual rainfall data file, ..\\archive\\climdata\\creek.rai, does not contain 3 "
        "subcatchments."},
       false,
       false},
      {"seasonal factors of eleven months", [](const auto& c) { return grns_key(c, ".sea"); },
       seasonal_file(std::vector<double>(11, 1.0)), short_seasons, false, false},
      {"more recession weight lines than water sites",
       rec_key,
       recession_file({"1 1 1 1 1 1 1 1 1", "2 2 2 2 2 2 2 2 2", "0"}),
       {"", "INPUT ERROR:",
        "  Line 3 of the recession weighting file, ..\\catchments\\creek\\creek.rec,",
        "  gives the weights of water output site 2, but the run has 1."},
       true,
       true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    InputCatchment c = full_catchment();
    const std::string key = k.key(c);
    // The good content is saved before it is overwritten, because the console action needs it for
    // the retry.
    const std::string good = c.files.at(key);
    c.files[key] = k.wrong;
    fs::path root;
    PassRun run(c, k.fit, {{"", [&] { write_file(root / key, good); }}});
    root = run.root();
    ASSERT_FALSE(full_pass(run.m()));
    ASSERT_TRUE(full_pass(run.m())) << run.output();
    EXPECT_EQ(split_lines(run.output()), join({k.before_block ? join({k.message, {kBbarLine}})
                                                              : join({{kBbarLine}, k.message}),
                                               kRetry,
                                               {kBbarLine}}));
  }
}

// Paths are built whole: the recession weighting file of a 16-character catchment name lies 51
// characters deep.
TEST(FindData, PathsOfTheLongestCatchmentName) {
  // The name has 16 letters, so the recession path is 14 characters for the folders, 17 for the
  // name with its separator and 20 for the file name: 14 + 17 + 20 = 51. A path cut to a shorter
  // fixed length would fail the comparison.
  PassRun run(full_catchment(3, "abcdefghijklmnop"));
  read_all_inputs(run.m());
  ASSERT_TRUE(run.m().d.INPUTOK) << run.output();
  EXPECT_EQ(run.m().ch.name(21), "..\\catchments\\abcdefghijklmnop\\abcdefghijklmnop.rec");
  EXPECT_EQ(run.m().ch.name(20), "..\\archive\\grnsdata\\abcdefghijklmnop_grn.nat");
}

// The first five files are tested for whatever came before; the others only while every input
// is still valid.
TEST(FindData, MessagesComeInTheOrderOfTheWalk) {
  InputCatchment c = full_catchment();
  // Four faults are set up along the walk: a missing rainfall file, a bad parameter in the block,
  // a missing seasonal file, and a missing mean annual evaporation file.
  c.files.erase("archive/raindata/gauge1.bin");
  c.par.params[5] = "-1   Ks_A";
  c.files.erase(grns_key(c, ".sea"));
  c.files.erase(archive_key(c, "climdata", ".evp"));
  PassRun run(c);
  read_all_inputs(run.m());
  const Lines ks_a = {"", "INPUT ERROR:", "  Ks_A (=  -1.00) is less than zero."};
  // The seasonal file is still reported although the input is already invalid, since it is among
  // the first five. The mean annual evaporation file comes later in the walk and gets no line, so
  // a user learns of it in a later pass.
  EXPECT_EQ(split_lines(run.output()),
            join({{"", "The rainfall data file, ..\\archive\\raindata\\gauge1.bin, does not exist.",
                   kBbarLine},
                  ks_a,
                  ks_a,
                  {"",
                   "Seasonal pan evaporation data file, ..\\archive\\grnsdata\\creek.sea, does "
                   "not exist."}}));
}

TEST(SetupPass, SubLinksAndWarmUpAfterTheInputStage) {
  struct Case {
    const char* what;
    std::string vel_line;
    std::string fit_line;
    std::vector<std::string> water_section;
    std::vector<int32_t> NEWLINKS;
    int32_t NWARM;
  };
  // Link lengths: 4 and 4 km from the flow distances, 2 sqrt(10 / pi) = 3.568 km for the
  // headwater link 3.
  const std::vector<Case> cases = {
      {"Vel_0 2: a link of exactly two days' travel has two sub-links",
       "2.0 0.1",
       "1.0 365",
       {site_line(1, 1.0, "flow1.bin"), kSectionEnd},
       {2, 2, 2},
       365},
      {"Vel_0 3",
       "3.0 0.1",
       "1.0 365",
       {site_line(1, 1.0, "flow1.bin"), kSectionEnd},
       {2, 2, 2},
       365},
      {"Vel_0 0.5",
       "0.5 0.1",
       "1.0 365",
       {site_line(1, 1.0, "flow1.bin"), kSectionEnd},
       {8, 8, 8},
       365},
      {"a headwater site: links that are not live have none",
       "2.0 0.1",
       "1.0 365",
       {site_line(3, 1.0, "flow1.bin"), kSectionEnd},
       {0, 0, 2},
       365},
      {"warm-up longer than the run",
       "2.0 0.1",
       "1.0 1000",
       {site_line(1, 1.0, "flow1.bin"), kSectionEnd},
       {2, 2, 2},
       730},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    InputCatchment c = full_catchment();
    c.par.params[15] = k.vel_line;
    c.par.fit = k.fit_line;
    // Section 0 holds the water output sites. A site on link 3 needs nothing from links 1 and 2,
    // which is why they get no sub-links in that case.
    c.par.sections[0] = k.water_section;
    PassRun run(c);
    ASSERT_TRUE(full_pass(run.m())) << run.output();
    const Model& m = run.m();
    EXPECT_EQ(elements(m.d.NEWLINKS), k.NEWLINKS);
    // The total is taken from the expected counts and not from the model's own array, so NSUBLK is
    // checked independently of NEWLINKS.
    int32_t total = 0;
    for (int32_t n : k.NEWLINKS) total += n;
    EXPECT_EQ(m.d.NSUBLK, total);
    EXPECT_EQ(m.s.QSTOR.size(), total);  // ALLOC2 sized the sub-link arrays
    EXPECT_EQ(m.d.NWARM, k.NWARM);
    EXPECT_FALSE(run.m().ch.is_open(1));  // CLOSEF closed the parameter file
  }
}

// A Vel_0 that cannot cut the links is reported and cuts nothing; the next pass takes the
// corrected value.
TEST(SetupPass, UnusableVelocityIsAnInputError) {
  struct Case {
    const char* what;
    std::string vel_line;
    Lines expected;
  };
  // Zero would mean a division by zero. With 1e-300 the quotient for a 4 km link is 4e300, far
  // above 2147483647, the largest 32-bit integer, so the count could not be stored.
  const std::vector<Case> cases = {
      {"0", "0 0.1", {"", "INPUT ERROR:", "  Vel_0 (=   0.00) is not greater than zero."}},
      {"too small to count the sub-links",
       "1e-300 0.1",
       {"",
        "INPUT ERROR:", "  Vel_0 (= 1e-300) cuts the links into more than 2147483647 sub-links."}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    InputCatchment c = full_catchment();
    c.par.params[15] = k.vel_line;
    InputCatchment mended = c;
    mended.par.params = valid_parameter_block();
    fs::path root;
    PassRun run(c, false, {{"", [&] { mended.write_par(root); }}});
    root = run.root();
    ASSERT_FALSE(full_pass(run.m()));
    // No link may keep a count from a velocity that was refused, not even one that was handled
    // before the fault was found.
    EXPECT_EQ(elements(run.m().d.NEWLINKS), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(run.m().d.NSUBLK, 0);
    ASSERT_TRUE(full_pass(run.m())) << run.output();
    // The corrected block has Vel_0 = 2, which gives 2 + 2 + 2 = 6 sub-links. The refused pass
    // must leave nothing behind that adds to this.
    EXPECT_EQ(run.m().d.NSUBLK, 6);
    // The printed number comes before the velocity message, so the block has been read by the time
    // the velocity is judged.
    EXPECT_EQ(split_lines(run.output()), join({{kBbarLine}, k.expected, kRetry, {kBbarLine}}));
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
    // Stays -1 if no ProgramEnd is thrown, so the check below also fails when the run simply
    // carries on.
    int status = -1;
    // The PassRun is built outside the try block, so its console output can still be read after
    // the exception.
    try {
      read_all_inputs(run.m());
    } catch (const io::ProgramEnd& e) {
      status = e.status;
    }
    EXPECT_EQ(status, 1);
    const Lines out = split_lines(run.output());
    // Exactly two lines: there is no retry prompt and no printed number, so the run ended without
    // reading the block or waiting for a correction. The check also protects the two index
    // operations below.
    ASSERT_EQ(out.size(), 2u) << run.output();
    EXPECT_EQ(out[0], k.report);
    EXPECT_EQ(out[1], "Programme terminated unsuccessfully.  No output.");
  }
}

}  // namespace
}  // namespace brimot::testing
