// The command line and the set-up loop: passes, their derived counts and the retry after a
// failed pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/channels.h"
#include "model/alloc.h"
#include "model/setup/setup.h"
#include "setup/catchment_fixture.h"
#include "setup/model_run.h"

namespace brimot::testing {
namespace {

using Lines = std::vector<std::string>;

// The lines a failed pass leaves after its error report. The first three are the prompt and the
// fourth appears once the return has been typed, so a wait cut short by end of input never reaches
// it.
const Lines kRetry = {"", "Redefine the input parameters in the parameter file (brimot.par) ",
                      "  then hit the carriage return:  ", "Programme continuing..."};

// Counts how often the array listed as A was created, which gives the number of passes that sized
// the state. An unlisted name gives 0, so a renamed array fails the comparisons instead of passing
// them.
uint32_t creations_of_A(const Model& m) {
  for (const StateArrayInfo& a : state_arrays(m)) {
    if (std::string(a.name) == "A") return a.creations;
  }
  return 0;
}

// Stands in for the input stage: opens two data files on channels 22 and 23 and notes which of
// them were still open when the pass reached it.
struct FakeInputStage {
  // One entry is added per call, so the length of the outer vector also tells how many passes
  // reached the stage.
  std::vector<std::vector<int>> open_at_start;
  void operator()(Model& m) {
    // The look at the channels must come before the two opens below, which would otherwise hide
    // whether an earlier pass had left them open.
    std::vector<int> open;
    for (int unit : {22, 23})
      if (m.ch.is_open(unit)) open.push_back(unit);
    open_at_start.push_back(open);
    m.ch.open(22, "..\\catchments\\creek\\brimot.par", io::OpenStatus::Old);
    m.ch.open(23, "..\\catchments\\creek\\creek.sub", io::OpenStatus::Old);
    m.d.UFLOW = 23;
  }
};

TEST(SetupLoop, RetryAfterACorrectedParameterFile) {
  TempDir root;
  Catchment c;
  // Equal dates are enough to fail the pass: the period must end at least one day after it starts,
  // though the report words this as "occurs before".
  c.par.start = c.par.end = "1 1 1990";
  c.write(root.path());
  // The program names its files as ..\catchments\..., so the run must start in a directory beside
  // catchments.
  ChangeDir cwd(root.path() / "work");
  const fs::path par = c.dir(root.path()) / "brimot.par";
  // While the program waits, the user corrects the end date.
  Catchment corrected = c;
  corrected.par.end = "31 12 1991";
  // The one typed line is an empty return. Its action rewrites the parameter file while the prompt
  // waits, so the second pass reads the corrected dates.
  ModelRun run({{"", [&] { write_file(par, corrected.par.text()); }}}, {"brimot", "creek"});
  FakeInputStage stage;
  // The result -1 means that the callable returned normally; a run that ends in the program's own
  // termination gives 1.
  ASSERT_EQ(run.run([&](Model& m) {
    read_command_line(m);
    setup_loop(m, std::ref(stage));
  }),
            -1)
      << run.output();
  Lines expect = {"",
                  "",
                  banner(false),
                  "",
                  "INPUT ERROR:",
                  "  Ending date (01-01-1990) occurs before starting date (01-01-1990)."};
  expect.insert(expect.end(), kRetry.begin(), kRetry.end());
  EXPECT_EQ(run.lines(), expect);  // the second pass asks nothing and shows no banner
  const DECLAR& d = run.m().d;
  EXPECT_TRUE(d.INPUTOK);
  EXPECT_EQ(d.RESTART, 0);
  EXPECT_EQ(run.lines_typed(), 1u);
  // Day numbers count on by one per day: 1 January 1990 is 32508 and 31 December 1991 is 33237, so
  // NDAY is 33237 - 32508 + 1 = 730, both end days included.
  EXPECT_EQ(d.JEND, 33237);
  EXPECT_EQ(d.NDAY, 730);
  // The failed pass closed channels 22 and 23 before the second one began.
  EXPECT_EQ(stage.open_at_start, (std::vector<std::vector<int>>{{}, {}}));
  // The valid pass leaves the data files open, closes the parameter and subcatchment files.
  for (int unit : {22, 23, 12}) EXPECT_TRUE(run.m().ch.is_open(unit)) << unit;
  for (int unit : {1, 2}) EXPECT_FALSE(run.m().ch.is_open(unit)) << unit;
  // The state of the first pass was released and created again.
  EXPECT_EQ(creations_of_A(run.m()), 2u);
  // Two creations against one release leave exactly one live copy of each array of group 1; a
  // second release would mean that the valid pass had lost its state.
  for (const StateArrayInfo& a : state_arrays(run.m())) {
    if (a.group == 1) {
      EXPECT_EQ(a.creations, 2u) << a.name;
      EXPECT_EQ(a.releases, 1u) << a.name;
    }
  }
}

TEST(SetupLoop, EverySecondFailureAsksAgain) {
  TempDir root;
  Catchment c;
  // Dates are written day, month, year, so this is month 13. The report repeats the numbers as
  // read, 01-13-1991, without mending them.
  c.par.end = "1 13 1991";
  c.write(root.path());
  ChangeDir cwd(root.path() / "work");
  const fs::path par = c.dir(root.path()) / "brimot.par";
  Catchment still_bad = c;
  // The first correction is itself wrong, since April has 30 days, so the loop has to fail and
  // prompt a second time before the third pass succeeds.
  still_bad.par.end = "31 4 1991";
  Catchment corrected = c;
  corrected.par.end = "30 4 1991";
  // The actions are used up in order, one for each prompt, so the second failure finds still_bad
  // on the disk and the third pass finds corrected.
  ModelRun run({{"", [&] { write_file(par, still_bad.par.text()); }},
                {"", [&] { write_file(par, corrected.par.text()); }}},
               {"brimot", "creek"});
  ASSERT_EQ(run.run([](Model& m) {
    read_command_line(m);
    setup_loop(m, InputStage());
  }),
            -1)
      << run.output();
  Lines expect = {
      "", "", banner(false), "", "INPUT ERROR:", "  Ending date (01-13-1991) is not a valid date."};
  expect.insert(expect.end(), kRetry.begin(), kRetry.end());
  expect.insert(expect.end(),
                {"", "INPUT ERROR:", "  Ending date (31-04-1991) is not a valid date."});
  expect.insert(expect.end(), kRetry.begin(), kRetry.end());
  EXPECT_EQ(run.lines(), expect);
  EXPECT_EQ(run.lines_typed(), 2u);
  EXPECT_TRUE(run.m().d.INPUTOK);
  // Three passes give three creations: a bad date fails the pass but does not keep the state from
  // being sized.
  EXPECT_EQ(creations_of_A(run.m()), 3u);
}

TEST(SetupLoop, EndOfInputAtTheRetry) {
  TempDir root;
  Catchment c;
  c.par.start = c.par.end = "1 1 1990";
  c.write(root.path());
  ChangeDir cwd(root.path() / "work");
  // No typed lines are supplied, so the read at the prompt meets the end of input at once and the
  // run ends with status 1 instead of looping.
  ModelRun run({}, {"brimot", "creek"});
  EXPECT_EQ(run.run([](Model& m) {
    read_command_line(m);
    setup_loop(m, InputStage());
  }),
            1);
  const Lines lines = run.lines();
  // The size is unsigned, so with fewer than two lines the index below would wrap round to a huge
  // number.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "  then hit the carriage return:  ");
  EXPECT_EQ(lines.back(), "Programme terminated unsuccessfully.  No output.");
}

// Each case puts sites in some of the eight sections and checks what the pass derives from them.
// Sections 3 and 4 add to NPSITE, and 5 to 7 to NNSITE. NUTRI is also set by sediment alone, with
// both counts at 0.
TEST(SetupPass, DerivedCountsAndQuantitySwitches) {
  struct Case {
    const char* what;
    std::vector<int> sections_with_a_site;  // 0 water ... 7 total nitrogen
    int32_t NPSITE, NNSITE;
    bool NUTRI;
  };
  const std::vector<Case> cases = {
      {"water only", {0}, 0, 0, false},
      {"salt", {0, 1}, 0, 0, false},
      {"sediment", {2}, 0, 0, true},
      {"soluble and total phosphorus", {3, 4}, 2, 0, true},
      {"nitrate, ammonium, total nitrogen", {5, 6, 7}, 0, 3, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TempDir root;
    Catchment c;
    // Section 0 is emptied first, so that a water site exists only in the cases that list 0.
    c.par.sections[0] = {kSectionEnd};
    for (int s : k.sections_with_a_site)
      c.par.sections[static_cast<std::size_t>(s)] = {site_line(2, 1.0), kSectionEnd};
    // The application counts are the same in every case, so the differences in NPSITE and NNSITE
    // can come only from the sites.
    c.phos_applications = 2;
    c.nitr_applications = 1;
    c.par.start = "15 3 1990";
    c.par.end = "2 2 1992";
    c.write(root.path());
    ChangeDir cwd(root.path() / "work");
    ModelRun run;
    skip_dialogue(run.m(), "creek");
    ASSERT_EQ(run.run([](Model& m) { setup_pass(m, InputStage()); }), -1) << run.output();
    const Model& m = run.m();
    // By years this is 292 days from 15 March 1990, 365 in 1991 and 33 up to 2 February 1992,
    // which makes 690.
    EXPECT_EQ(m.d.NDAY, 690);  // 33270 - 32581 + 1
    EXPECT_EQ(m.d.NPSITE, k.NPSITE);
    EXPECT_EQ(m.d.NNSITE, k.NNSITE);
    EXPECT_EQ(bool(m.d.NUTRI), k.NUTRI);
    // ALLOC1 has sized the state from them.
    EXPECT_EQ(m.s.A.size(), 3);
    // SEDSTOR follows NUTRI, so it has elements with sediment alone, while PSQGEN and NCHSTOR each
    // wait for a site of their own nutrient.
    EXPECT_EQ(m.s.SEDSTOR.size(), k.NUTRI ? 3 : 0);
    EXPECT_EQ(m.t.PSQGEN.size(), k.NPSITE > 0 ? 3 : 0);
    EXPECT_EQ(m.s.NCHSTOR.size(), k.NNSITE > 0 ? 3 : 0);
    EXPECT_EQ(m.t.QP.size(), static_cast<std::size_t>(m.d.NOF) * 690u);
    EXPECT_TRUE(m.d.INPUTOK);
    EXPECT_EQ(m.d.RESTART, 0);
  }
}

// Up to three arguments leave the defaults and the dialogue in place. From the fourth on the run
// is unattended: the second gives the catchment and the fourth the report file, each without its
// first character, whatever that is. The third has no effect on the values checked here, and
// further ones only raise NARGS. Names are cut to 16 characters, so a to s ends at p.
TEST(CommandLine, FormsOfTheCommandLine) {
  TempDir dir;
  ChangeDir cwd(dir.path());
  write_file(dir.path() / "rep.txt", "an earlier report\n");
  struct Case {
    std::vector<std::string> args;
    int32_t NARGS, RESTART, LUOUT;
    bool fit;
    std::string name;
  };
  const std::vector<Case> cases = {
      {{"brimot"}, 0, 0, 6, false, ""},
      {{"brimot", "creek"}, 1, 0, 6, false, ""},
      {{"brimot", "creek", "simplex"}, 2, 0, 6, false, ""},
      {{"brimot", "creek", "simplex", "x"}, 3, 0, 6, false, ""},
      {{"brimot", "a", "xcreek", "0", "xrep.txt"}, 4, 120, 9, true, "creek"},
      {{"brimot", "a", "-creek", "", "Xrep.txt", "more", "and more"}, 6, 120, 9, true, "creek"},
      {{"brimot", "a", "xabcdefghijklmnopqrs", "y", "xrep.txt"},
       4,
       120,
       9,
       true,
       "abcdefghijklmnop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.size());
    ModelRun run({}, c.args);
    ASSERT_EQ(run.run(read_command_line), -1) << run.output();
    const DECLAR& d = run.m().d;
    EXPECT_EQ(d.NARGS, c.NARGS);
    EXPECT_EQ(d.RESTART, c.RESTART);
    EXPECT_EQ(d.LUOUT, c.LUOUT);
    EXPECT_EQ(bool(d.FITMODE), c.fit);
    EXPECT_EQ(d.CATCHMENTNAME, c.name);
    if (c.LUOUT == 9) {
      // CATDIR has a fixed width of 32 filled with blanks; the 14 characters of the prefix and a
      // name of 16 make 30, so the longest name still fits.
      EXPECT_EQ(d.CATDIR.full(), pad("..\\catchments\\" + c.name, 32));
      EXPECT_EQ(run.m().ch.name(9), c.args[4].substr(1));
      // The channel is closed before the file is read back, and so that the next case can open the
      // same name afresh.
      run.m().ch.close(9);
      EXPECT_EQ(read_file(dir.path() / "rep.txt"), "");  // written over
    }
    EXPECT_EQ(run.output(), "");
  }
}

TEST(CommandLine, ReportFileWithoutAName) {
  // Taking the first character from "x" leaves no file name, so the open on channel 9 fails and
  // the run ends with status 1.
  ModelRun run({}, {"brimot", "a", "xcreek", "0", "x"});
  EXPECT_EQ(run.run(read_command_line), 1);
  const Lines lines = run.lines();
  ASSERT_EQ(lines.size(), 2u);
  // Only the first 22 characters are compared; the detail after the channel number is left open.
  EXPECT_EQ(lines[0].substr(0, 22), "I/O error on channel 9");
}

// The unattended form: no dialogue, prompts and reports on the report file, a few lines on the
// console.
TEST(SetupLoop, UnattendedRunReportsToItsFile) {
  TempDir root;
  Catchment c;
  c.par.start = c.par.end = "1 1 1990";
  c.write(root.path());
  ChangeDir cwd(root.path() / "work");
  const fs::path par = c.dir(root.path()) / "brimot.par";
  Catchment corrected = c;
  // One day later is the shortest period accepted, and it counts as two days.
  corrected.par.end = "2 1 1990";
  ModelRun run({{"", [&] { write_file(par, corrected.par.text()); }}},
               {"brimot", "-", "-creek", "1", "-report.txt"});
  ASSERT_EQ(run.run([](Model& m) {
    read_command_line(m);
    setup_loop(m, InputStage());
  }),
            -1)
      << run.output();
  // The unattended run still waits for a return after a failed pass; only the line that follows it
  // goes to the console, without a banner.
  EXPECT_EQ(run.lines(), (Lines{"", "Programme continuing..."}));
  EXPECT_TRUE(run.m().d.FITMODE);
  EXPECT_EQ(run.m().d.NDAY, 2);
  // Closing channel 9 brings any buffered text to the file before it is read.
  run.m().ch.close(9);
  EXPECT_EQ(split_lines(read_file(root.path() / "work" / "report.txt")),
            (Lines{"", "INPUT ERROR:",
                   "  Ending date (01-01-1990) occurs before starting date (01-01-1990).", "",
                   "Redefine the input parameters in the parameter file (brimot.par) ",
                   "  then hit the carriage return:  "}));
}

}  // namespace
}  // namespace brimot::testing
