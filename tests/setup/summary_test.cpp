// The message helpers, the set-up summary with the error log, and the closing of a set-up pass.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "io/channels.h"
#include "model/setup/setup.h"
#include "setup/catchment_fixture.h"
#include "setup/model_run.h"

namespace brimot::testing {
namespace {

using Lines = std::vector<std::string>;

// PRFORM edits a format text to suit a count: the first marker character becomes the number of
// digits, and for a count of exactly 1 with the singular flag the last s is dropped. The text then
// ends in a blank, which keeps its length. With 120, i1 becomes i3; with 0 or a negative count the
// text stays as it is.
TEST(Prform, WidthAndSingular) {
  struct Case {
    int32_t n;
    bool singular;
    const char* marker;
    std::string form, expect;
  };
  const std::string subs = "(a,';  ',i1,' subcatchments.'/)";
  const std::vector<Case> cases = {
      {7, true, "1", subs, subs},
      {120, true, "1", subs, "(a,';  ',i3,' subcatchments.'/)"},
      {1, true, "1", subs, "(a,';  ',i1,' subcatchment.'/) "},
      {1, false, "1", subs, subs},
      {0, true, "1", subs, subs},
      {-40, true, "1", subs, subs},
      {9, false, "1", "(i1)", "(i1)"},
      {10, false, "1", "(i1)", "(i2)"},
      {99, false, "1", "(i1)", "(i2)"},
      {100, false, "1", "(i1)", "(i3)"},
      {999999, false, "1", "(i1)", "(i6)"},
      {1000000, false, "1", "(i1)", "(i7)"},
      // The single-precision logarithm: exact up to 9 999 994, one more just below 10^7.
      {9999994, false, "1", "(i1)", "(i7)"},
      {9999995, false, "1", "(i1)", "(i8)"},
      // Ten digits take two characters of width.
      {1234567890, false, "1", "(i1)", "(i10)"},
      // The marker's trailing blanks do not count; only its first occurrence changes.
      {25, false, "1   ", "(i1,i1)", "(i2,i1)"},
      {120, true, "null_str", "(i1,' files')", "(i1,' files')"},
      {1, true, "null_str", "(i1,' files')", "(i1,' file') "},
      // Only a lower-case s is taken away.
      {1, true, "null_str", "(I1,' FILES')", "(I1,' FILES')"},
      // The last s of the whole text goes, wherever it stands.
      {1, true, "null_str", "(i1,' days of rain')", "(i1,' day of rain') "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form + " n=" + std::to_string(c.n));
    ModelRun run;
    // PRFORM changes the text in place, so each case works on a copy of its constant form.
    std::string form = c.form;
    // The second flag is false here, so the form is only edited and nothing is printed; the next
    // test sets it to print as well.
    PRFORM(run.m(), c.n, c.singular, false, form, c.marker, false);
    EXPECT_EQ(form, c.expect);
    EXPECT_EQ(run.output(), "");
  }
}

TEST(Prform, WritesTheCountOnTheReportChannel) {
  ModelRun run;
  std::string form = "(/7x,'Reading rainfall data from ',i1,' primary data files,')";
  // The marker null_str does not occur in the form, so the width stays i1 and only "files" loses
  // its s. The slash at the front of the form gives the empty first line.
  PRFORM(run.m(), 1, true, true, form, "null_str", false);
  // The text was altered by the call above, so it has to be set anew before each use.
  form = "(30x,'and ',i1,' reserve data files.')";
  PRFORM(run.m(), 12, true, true, form, "1", false);
  EXPECT_EQ(run.lines(), (Lines{"", "       Reading rainfall data from 1 primary data file,",
                                std::string(30, ' ') + "and 12 reserve data files."}));
}

TEST(Existf, ReportsAMissingFileAndClearsTheFlag) {
  TempDir dir;
  ChangeDir cwd(dir.path());
  write_file(dir.path() / "sub" / "here.dat", "x\n");
  ModelRun run;
  // EXISTF only ever clears the flag, so the caller must set it before a series of checks;
  // afterwards it tells whether all the files were there.
  L4 ok = true;
  // The trailing blanks are those of a fixed-width name; they must not count as part of the path,
  // or this file would not be found.
  EXISTF(run.m(), ok, "sub\\here.dat   ", "Soil");
  EXPECT_TRUE(ok);
  EXPECT_EQ(run.output(), "");
  EXISTF(run.m(), ok, "sub\\gone.dat   ", "Subcatchment   ");
  EXPECT_FALSE(ok);
  EXISTF(run.m(), ok, "sub\\here.dat", "Soil");
  EXPECT_FALSE(ok);  // a flag cleared before stays cleared
  EXPECT_EQ(run.lines(), (Lines{"", "Subcatchment data file, sub\\gone.dat, does not exist."}));
}

// The mode picks the wording: r counts data files and w counts subcatchments, with the singular
// for 1. Names come padded to eight characters so that the columns line up, and the format sets
// the width, so i2 prints 1 with a blank before it.
TEST(Writeconf, ReadingAndWritingLines) {
  ModelRun run;
  WRITECONF(run.m(), 1, "runoff  ", "i1", "r", false);
  WRITECONF(run.m(), 3, "total P ", "i1", "r", false);
  WRITECONF(run.m(), 12, "saltload", "i2", "w", false);
  WRITECONF(run.m(), 1, "total N ", "i2", "w", false);
  WRITECONF(run.m(), 4, "sediment", "i1", "x", false);  // neither r nor w: nothing
  EXPECT_EQ(run.lines(), (Lines{"       Reading runoff   data from 1 data file.",
                                "       Reading total P  data from 3 data files.",
                                "       Writing saltload predictions for 12 subcatchments.",
                                "       Writing total N  predictions for  1 subcatchment."}));
}

// ---- CONFIRM -------------------------------------------------------------------------------

struct Counts {
  // With these defaults the three counts are equal, which leaves out the lines on live
  // subcatchments and routing sublinks; a test that wants them must make the counts differ.
  int32_t NSUB = 3, NLIVE = 3, NSUBLK = 3;
  int32_t NRAINP = 1, NRAINR = 0;
  // The fields come in pairs, one pair per quantity: the first feeds its "Reading" line and the
  // second its "Writing" line. A count of 0 gives no line.
  int32_t NQM = 0, NOF = 0, NSQM = 0, NOS = 0, NDQM = 0, NOD = 0, NPSQM = 0, NOPS = 0;
  int32_t NPTQM = 0, NOPT = 0, NNO3QM = 0, NONO = 0, NNH4QM = 0, NONH = 0, NNTQM = 0, NONT = 0;
};

// Puts the counts straight into the model, so CONFIRM can be tested without reading a parameter
// file.
void set_counts(Model& m, const Counts& c) {
  DECLAR& d = m.d;
  d.NSUB = c.NSUB, d.NLIVE = c.NLIVE, d.NSUBLK = c.NSUBLK;
  d.NRAINP = c.NRAINP, d.NRAINR = c.NRAINR;
  d.NQM = c.NQM, d.NOF = c.NOF, d.NSQM = c.NSQM, d.NOS = c.NOS, d.NDQM = c.NDQM, d.NOD = c.NOD;
  d.NPSQM = c.NPSQM, d.NOPS = c.NOPS, d.NPTQM = c.NPTQM, d.NOPT = c.NOPT;
  d.NNO3QM = c.NNO3QM, d.NONO = c.NONO, d.NNH4QM = c.NNH4QM, d.NONH = c.NONH;
  d.NNTQM = c.NNTQM, d.NONT = c.NONT;
  d.UFLOW = 23;
}

// Runs CONFIRM in an optimisation run (no run-time line, no log) and returns its lines.
Lines summary_of(const Counts& c, const std::string& name = "creek") {
  ModelRun run;
  // The last argument marks an optimisation run, in which the summary starts directly with the
  // lines of kFinished.
  skip_dialogue(run.m(), name, true);
  set_counts(run.m(), c);
  EXPECT_EQ(run.run(CONFIRM), -1) << run.output();
  // Channel 24 is the one the error log takes in a simulation run.
  EXPECT_FALSE(run.m().ch.is_open(24));
  return run.lines();
}

const Lines kFinished = {
    "", "", "",         "Finished reading input parameters --- all parameters appear to be valid.",
    "", "", " ********"};

// Puts the fixed opening of the summary ahead of the lines a test expects, so each test lists only
// what depends on its counts.
Lines with_head(const Lines& rest) {
  Lines l = kFinished;
  l.insert(l.end(), rest.begin(), rest.end());
  return l;
}

TEST(Confirm, SummaryWithEveryLine) {
  Counts c;
  // The three counts share the width of the largest: 20 needs two digits, so 8 is printed with a
  // blank before it.
  c.NSUB = 12, c.NLIVE = 8, c.NSUBLK = 20;
  c.NRAINP = 2, c.NRAINR = 1;
  // Reading and writing are independent: saltload has one site but no data file, so it appears
  // only among the predictions.
  c.NQM = 1, c.NOF = 3, c.NOS = 1, c.NPTQM = 2, c.NOPT = 2;
  // The indents of 9 + 5 and 15 + 5 contain the five letters of "Creek". They make "including" and
  // "and" end under "with", so the counts stand in one column, and they change with the length of
  // the name.
  EXPECT_EQ(summary_of(c), with_head({"Catchment is Creek with 12 subcatchments",
                                      std::string(9 + 5, ' ') + "including  8 live subcatchments",
                                      std::string(15 + 5, ' ') + "and 20 routing sublinks.", "",
                                      "       Reading rainfall data from 2 primary data files,",
                                      std::string(30, ' ') + "and 1 reserve data file.",
                                      "       Reading runoff   data from 1 data file.",
                                      "       Reading total P  data from 2 data files.",
                                      "       Writing runoff   predictions for 3 subcatchments.",
                                      "       Writing saltload predictions for 1 subcatchment.",
                                      "       Writing total P  predictions for 2 subcatchments."}));
}

TEST(Confirm, SingleSubcatchmentAllLive) {
  Counts c;
  // Every count is 1, so all the nouns lose their s, and the equal counts leave out the two
  // indented lines.
  c.NSUB = c.NLIVE = c.NSUBLK = 1;
  c.NOF = 1;
  EXPECT_EQ(summary_of(c), with_head({"Catchment is Creek with 1 subcatchment", "",
                                      "       Reading rainfall data from 1 primary data file,",
                                      "       Writing runoff   predictions for 1 subcatchment."}));
}

TEST(Confirm, WidthsFollowTheLargestCount) {
  Counts c;
  c.NSUB = 120, c.NLIVE = 97, c.NSUBLK = 1450;
  c.NRAINP = 0, c.NRAINR = 3;  // reserve files get no line without primary ones
  c.NQM = 1, c.NNO3QM = 11;
  c.NOF = 1, c.NONO = 120;
  EXPECT_EQ(summary_of(c, "upper"),
            with_head({"Catchment is Upper with  120 subcatchments",
                       std::string(9 + 5, ' ') + "including   97 live subcatchments",
                       std::string(15 + 5, ' ') + "and 1450 routing sublinks.", "",
                       "       Reading rainfall data from  1 (augmented) data file.",
                       "       Reading runoff   data from  1 data file.",
                       "       Reading nitrate  data from 11 data files.",
                       "       Writing runoff   predictions for   1 subcatchment.",
                       "       Writing nitrate  predictions for 120 subcatchments."}));
}

TEST(Confirm, EveryKindInOrder) {
  Counts c;
  // One file but two sites for each quantity, so a reading count used in a writing line, or the
  // other way round, would show.
  c.NQM = c.NSQM = c.NDQM = c.NPSQM = c.NPTQM = c.NNO3QM = c.NNH4QM = c.NNTQM = 1;
  c.NOF = c.NOS = c.NOD = c.NOPS = c.NOPT = c.NONO = c.NONH = c.NONT = 2;
  Lines expect = {"Catchment is Creek with 3 subcatchments", "",
                  "       Reading rainfall data from 1 primary data file,"};
  // The order here is the order of the printed lines, the same for reading and writing. The names
  // are padded to eight characters as the summary prints them.
  const char* kinds[] = {"runoff  ", "saltload", "sediment", "solub. P",
                         "total P ", "nitrate ", "ammonium", "total N "};
  for (const char* k : kinds)
    expect.push_back(std::string("       Reading ") + k + " data from 1 data file.");
  for (const char* k : kinds)
    expect.push_back(std::string("       Writing ") + k + " predictions for 2 subcatchments.");
  EXPECT_EQ(summary_of(c), with_head(expect));
}

// The names try the edges of the rule: c and z are raised, capitals stay, and the underscore,
// which lies between the capitals and the small letters in ASCII, must not be shifted as if it
// were a letter.
TEST(Confirm, TitleRaisesOnlyALowerCaseInitial) {
  struct Case {
    std::string name, title;
  };
  for (const Case& c : {Case{"creek", "Creek"}, Case{"Kings", "Kings"}, Case{"KINGS", "KINGS"},
                        Case{"_west", "_west"}, Case{"zeta", "Zeta"}}) {
    const Lines l = summary_of(Counts{}, c.name);
    ASSERT_GT(l.size(), kFinished.size());
    EXPECT_EQ(l[kFinished.size()], "Catchment is " + c.title + " with 3 subcatchments");
  }
}

// A simulation run shows the run time and opens the error log with its head, written over.
TEST(Confirm, ErrorLogOfASimulationRun) {
  TempDir root;
  // The old log is much longer than the new head, so any part of it that survived the opening
  // would show in the comparison at the end.
  write_file(root.path() / "catchments" / "creek" / "brimot.log",
             std::string(5000, 'x') + "\nan earlier run\n");
  fs::create_directories(root.path() / "work");
  ChangeDir cwd(root.path() / "work");
  // The second round finds the log of the first in place and must replace it in turn; the count of
  // 1 also tries the singular in the log's head.
  for (int32_t nsub : {12, 1}) {
    ModelRun run;
    skip_dialogue(run.m(), "creek");
    Counts c;
    c.NSUB = c.NLIVE = c.NSUBLK = nsub;
    set_counts(run.m(), c);
    ASSERT_EQ(run.run(CONFIRM), -1) << run.output();
    EXPECT_TRUE(run.m().ch.is_open(24));
    EXPECT_EQ(run.m().ch.name(24), "..\\catchments\\creek\\brimot.log");
    const Lines lines = run.lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "");
    const std::regex stamp_line(
        "  Run time:   (Sun|Mon|Tue|Wed|Thu|Fri|Sat) "
        "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [0-3][0-9] "
        "[0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}");
    ASSERT_TRUE(std::regex_match(lines[1], stamp_line)) << lines[1];
    // The label "  Run time:   " is 14 characters long, so the rest is the stamp alone; the log's
    // first line must carry the same one.
    const std::string stamp = lines[1].substr(14);
    // The blank line and the run-time line come first, so the usual summary starts at the third
    // line.
    EXPECT_EQ(Lines(lines.begin() + 2, lines.end()),
              with_head({"Catchment is Creek with " + std::to_string(nsub) +
                             (nsub == 1 ? " subcatchment" : " subcatchments"),
                         "", "       Reading rainfall data from 1 primary data file,"}));
    // The log is still open after CONFIRM, ready for the run, so it is closed here before its text
    // is read back.
    run.m().ch.close(24);
    EXPECT_EQ(split_lines(read_file(root.path() / "catchments" / "creek" / "brimot.log")),
              (Lines{"BRIMOT:  Error log." + std::string(11, ' ') + stamp,
                     nsub == 1 ? "Creek;  1 subcatchment." : "Creek;  12 subcatchments.", ""}));
  }
}

TEST(Confirm, OptimisationRunHasNoLog) {
  TempDir root;
  // The directory is there, so a log could have been created; its absence is due to the kind of
  // run and not to a failed open.
  fs::create_directories(root.path() / "catchments" / "creek");
  fs::create_directories(root.path() / "work");
  ChangeDir cwd(root.path() / "work");
  const Lines l = summary_of(Counts{});
  EXPECT_EQ(l.front(), "");
  EXPECT_EQ(l[3], kFinished[3]);  // no run-time line ahead of it
  EXPECT_FALSE(fs::exists(root.path() / "catchments" / "creek" / "brimot.log"));
}

// ---- CLOSEF --------------------------------------------------------------------------------

class ClosefTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cwd_ = std::make_unique<ChangeDir>(dir_.path());
    for (const char* f : {"a", "b", "c"}) write_file(dir_.path() / f, "x\n");
  }
  // The channels stand on both sides of the limits CLOSEF works with: 1 and 2, then 12 and 21,
  // which it leaves open, 22 to 24, and 30 beyond the last one passed. Several share a file, since
  // only their open state matters.
  void open_all(Model& m) {
    for (int unit : {1, 2, 12, 21, 22, 23, 24, 30})
      m.ch.open(unit, unit == 30 ? "c" : (unit < 22 ? "a" : "b"), io::OpenStatus::Old);
  }
  // Lists the open channels in ascending order, the order in which the expected vectors must be
  // written.
  std::vector<int> open_units(Model& m) {
    std::vector<int> u;
    for (int unit : {1, 2, 12, 21, 22, 23, 24, 30})
      if (m.ch.is_open(unit)) u.push_back(unit);
    return u;
  }
  // Members are destroyed in reverse order, so cwd_ goes before the directory is removed. Swapping
  // the two would remove it while it is still the working directory.
  TempDir dir_;
  std::unique_ptr<ChangeDir> cwd_;
};

TEST_F(ClosefTest, AfterAValidPass) {
  ModelRun run;
  open_all(run.m());
  run.m().d.INPUTOK = true;
  // Starts from the value a failed pass leaves, so the 0 checked below proves that a valid pass
  // resets it.
  run.m().d.RESTART = 120;
  ASSERT_EQ(run.run([](Model& m) { CLOSEF(m, 24); }), -1);
  // A valid pass gives up only channels 1 and 2; the files from 22 up stay open for the run.
  EXPECT_EQ(open_units(run.m()), (std::vector<int>{12, 21, 22, 23, 24, 30}));
  EXPECT_EQ(run.m().d.RESTART, 0);
  EXPECT_EQ(run.output(), "");
}

TEST_F(ClosefTest, AfterAnInvalidPassAsksForTheCorrection) {
  // One empty typed line answers the prompt; without it CLOSEF would meet the end of input, as the
  // next test shows.
  ModelRun run({{""}});
  open_all(run.m());
  run.m().d.INPUTOK = false;
  ASSERT_EQ(run.run([](Model& m) { CLOSEF(m, 24); }), -1);
  // Besides 1 and 2, a failed pass closes 22 up to the last channel passed, here 24, so the next
  // pass can open them again. Channel 30 lies beyond that and stays open.
  EXPECT_EQ(open_units(run.m()), (std::vector<int>{12, 21, 30}));
  // The value 120 is what lets the next pass go on without the dialogue; an unattended command
  // line sets the same.
  EXPECT_EQ(run.m().d.RESTART, 120);
  EXPECT_EQ(run.lines_typed(), 1u);
  EXPECT_EQ(run.lines(),
            (Lines{"", "Redefine the input parameters in the parameter file (brimot.par) ",
                   "  then hit the carriage return:  ", "Programme continuing..."}));
}

TEST_F(ClosefTest, EndOfInputAtTheWait) {
  ModelRun run;
  open_all(run.m());
  run.m().d.INPUTOK = false;
  EXPECT_EQ(run.run([](Model& m) { CLOSEF(m, 24); }), 1);
  EXPECT_EQ(run.lines(),
            (Lines{"", "Redefine the input parameters in the parameter file (brimot.par) ",
                   "  then hit the carriage return:  ",
                   "Programme terminated unsuccessfully.  No output."}));
}

// At the end of the run only the range from 22 to the last channel is closed, and 1 and 2 are left
// alone. With 21 as the last channel the range is empty, so nothing is closed, not even 21 itself.
TEST_F(ClosefTest, AtTheEndOfTheRun) {
  for (int32_t last : {24, 21}) {
    ModelRun run;
    open_all(run.m());
    run.m().d.INPUTOK = true;
    run.m().d.ENDRUN = true;
    ASSERT_EQ(run.run([last](Model& m) { CLOSEF(m, last); }), -1);
    EXPECT_EQ(open_units(run.m()), last == 24 ? (std::vector<int>{1, 2, 12, 21, 30})
                                              : (std::vector<int>{1, 2, 12, 21, 22, 23, 24, 30}));
    EXPECT_EQ(run.output(), "");
  }
}

}  // namespace
}  // namespace brimot::testing
