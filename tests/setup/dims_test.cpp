// The set-up dialogue and the dimensions that FINDDIMS finds in a catchment's files.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "io/channels.h"
#include "model/setup/setup.h"
#include "setup/catchment_fixture.h"
#include "setup/model_run.h"

namespace brimot::testing {
namespace {

using Lines = std::vector<std::string>;

// A catchment written into a fresh root; the working directory is <root>/work meanwhile.
class CatchmentTest : public ::testing::Test {
 protected:
  // Kept apart from enter() so that a test can rename, remove or edit files between the two steps,
  // as LongNamesAreNotCut does.
  void write(const Catchment& c) { c.write(root_.path()); }
  // FINDDIMS builds paths such as ..\catchments\creek, relative to the working directory, so this
  // has to come before the run. root() can still be used afterwards: ParameterFileEndingEarly
  // edits the parameter file through it after entering.
  void enter() { cwd_ = std::make_unique<ChangeDir>(root_.path() / "work"); }
  void write_and_enter(const Catchment& c) {
    write(c);
    enter();
  }
  const fs::path& root() const { return root_.path(); }

 private:
  TempDir root_;
  // Declared after root_ because members are destroyed in reverse order: the directory change ends
  // before the temporary directory it points into goes away.
  std::unique_ptr<ChangeDir> cwd_;
};

// Writes `cat` into a fresh root of its own and runs FINDDIMS there without the dialogue; returns
// the status as ModelRun::run does.
int find_dims(ModelRun& run, const Catchment& cat, bool fit = false) {
  // The same order as in the fixture: cwd is destroyed before root. The ModelRun belongs to the
  // caller, so its dimensions and console text can be checked after this directory has gone.
  TempDir root;
  cat.write(root.path());
  ChangeDir cwd(root.path() / "work");
  skip_dialogue(run.m(), cat.name, fit);
  return run.run(FINDDIMS);
}

// Looks up a dimension by the name used in the expectation tables, through a map of member
// pointers built on the first call. A new dimension has to be entered in the map before a case can
// name it; an unknown name makes at() throw std::out_of_range instead of comparing a wrong field.
int32_t field(const DECLAR& d, const std::string& name) {
  static const std::map<std::string, int32_t DECLAR::*> fields = {
      {"NRAINP", &DECLAR::NRAINP}, {"NRAINR", &DECLAR::NRAINR},   {"NQM", &DECLAR::NQM},
      {"NOF", &DECLAR::NOF},       {"NSQM", &DECLAR::NSQM},       {"NOS", &DECLAR::NOS},
      {"NDQM", &DECLAR::NDQM},     {"NOD", &DECLAR::NOD},         {"NPSQM", &DECLAR::NPSQM},
      {"NOPS", &DECLAR::NOPS},     {"NPTQM", &DECLAR::NPTQM},     {"NOPT", &DECLAR::NOPT},
      {"NNO3QM", &DECLAR::NNO3QM}, {"NONO", &DECLAR::NONO},       {"NNH4QM", &DECLAR::NNH4QM},
      {"NONH", &DECLAR::NONH},     {"NNTQM", &DECLAR::NNTQM},     {"NONT", &DECLAR::NONT},
      {"NLAK", &DECLAR::NLAK},     {"NOL", &DECLAR::NOL},         {"JSTART", &DECLAR::JSTART},
      {"JEND", &DECLAR::JEND},     {"IYSTART", &DECLAR::IYSTART}, {"IYEND", &DECLAR::IYEND},
      {"NYEARS", &DECLAR::NYEARS}, {"NMONTHS", &DECLAR::NMONTHS}, {"NSUB", &DECLAR::NSUB},
      {"NFERP", &DECLAR::NFERP},   {"NFERN", &DECLAR::NFERN}};
  // The flag is turned into 0 or 1 here so that it can stand in the same integer table as the
  // counts.
  if (name == "INPUTOK") return d.INPUTOK ? 1 : 0;
  return d.*fields.at(name);
}

// One row of the dimension table: `change` edits a default Catchment before it is written, and
// just the fields named in `expect` are compared, so a row says nothing about the others.
struct DimCase {
  const char* what;
  std::function<void(Catchment&)> change;
  // Run mode handed to skip_dialogue; true selects optimisation, where site lines are counted by
  // other rules than in simulation.
  bool fit;
  std::map<std::string, int32_t> expect;
};

const std::vector<std::string> kEnd = {kSectionEnd};

// Day numbers from Python's datetime: (date(y, m, d) - date(1900, 12, 31)).days.
const std::vector<DimCase> kDimCases = {
    // Rainfall list.
    {"file, '-' line, r, file, 0",
     [](Catchment& c) {
       // The '-' line counts in neither total, the r line switches from primary to reserve files,
       // and the 0 line ends the list: g1 is primary, g3 is reserve.
       c.par.rain = {"g1.bin", "-g2.bin", "r", "g3.bin", "0"};
     },
     false,
     {{"NRAINP", 1}, {"NRAINR", 1}}},
    {"only the 0 line",
     [](Catchment& c) { c.par.rain = {"0"}; },
     false,
     {{"NRAINP", 0}, {"NRAINR", 0}}},
    {"0 in column 2 is a file",
     [](Catchment& c) {
       // The end mark has to stand in column 1. With the blank before it, the second line is one
       // more file name, and the third line ends the list.
       c.par.rain = {"g1.bin", " 0", "0"};
     },
     false,
     {{"NRAINP", 2}, {"NRAINR", 0}}},
    {"0 followed by text is a file",
     [](Catchment& c) {
       // Column 1 alone does not decide: the 0 must have no text after it to end the list, so
       // reading goes on to g1.bin and gives two files.
       c.par.rain = {"0 gauges", "g1.bin", "0"};
     },
     false,
     {{"NRAINP", 2}, {"NRAINR", 0}}},
    {"r with trailing blanks, two reserve files",
     [](Catchment& c) {
       c.par.rain = {"g1.bin", "r   ", "g2.bin", "g3.bin", "0"};
     },
     false,
     {{"NRAINP", 1}, {"NRAINR", 2}}},
    {"r in column 2 is a primary file",
     [](Catchment& c) {
       // As with the 0, the switch counts just in column 1; here it is a name, so g2.bin after it
       // is still primary.
       c.par.rain = {" r", "g2.bin", "0"};
     },
     false,
     {{"NRAINP", 2}, {"NRAINR", 0}}},
    // Site lines and ranges (water section).
    {"one site with a file",
     [](Catchment& c) {
       // NQM counts the lines that name an observation file and NOF the sites, so this line adds
       // one to both; the next case drops the file and leaves NQM at 0.
       c.par.sections[0] = {site_line(3, 1.0, "q3.bin"), kSectionEnd};
     },
     false,
     {{"NQM", 1}, {"NOF", 1}}},
    {"one site without a file",
     [](Catchment& c) {
       c.par.sections[0] = {site_line(3, 1.0), kSectionEnd};
     },
     false,
     {{"NQM", 0}, {"NOF", 1}}},
    {"range 3:7",
     [](Catchment& c) {
       // A range adds last - first + 1 sites, 7 - 3 + 1 = 5, but its file is counted once for the
       // whole range.
       c.par.sections[0] = {range_line("3:7", "q.bin"), kSectionEnd};
     },
     false,
     {{"NQM", 1}, {"NOF", 5}}},
    {"range 7:3 counts nothing",
     [](Catchment& c) {
       // An empty range drops its file too: NQM stays 0 although q.bin is named, and NOF is not
       // reduced by the negative length.
       c.par.sections[0] = {range_line("7:3", "q.bin"), kSectionEnd};
     },
     false,
     {{"NQM", 0}, {"NOF", 0}}},
    {"range with its colon in column 7",
     [](Catchment& c) {
       // Four blanks and two digits put the colon in column 7, which must still be recognised as a
       // range: 14 - 12 + 1 = 3 sites.
       c.par.sections[0] = {range_line("    12:14"), kSectionEnd};
     },
     false,
     {{"NQM", 0}, {"NOF", 3}}},
    {"a blank line ends the section",
     [](Catchment& c) {
       // NOS is checked as well, to show that the blank line closes this section and that nothing
       // of it spills into the next.
       c.par.sections[0] = {site_line(3, 1.0, "q3.bin"), ""};
     },
     false,
     {{"NQM", 1}, {"NOF", 1}, {"NOS", 0}}},
    {"negative site and range count nothing",
     [](Catchment& c) {
       // The first two lines name files, yet neither adds to NQM. Site 4 behind them is counted,
       // so a negative number skips its own line and does not end the section.
       c.par.sections[0] = {site_line(-2, 1.0, "q.bin"), range_line("-2:3", "q.bin"),
                            site_line(4, 1.0), kSectionEnd};
     },
     false,
     {{"NQM", 0}, {"NOF", 1}}},
    {"simulation: ranges and zero weights count",
     [](Catchment& c) {
       // Sites: 5 from the range, 1 with zero weight and 1 with weight 0.5, which makes 7. Site 4
       // is counted twice, in the range and on its own line, since duplicates are not merged.
       c.par.sections[0] = {range_line("3:7", "q.bin"), site_line(4, 0.0, "q4.bin"),
                            site_line(5, 0.5, "q5.bin"), kSectionEnd};
     },
     false,
     {{"NQM", 3}, {"NOF", 7}}},
    {"optimisation: ranges and zero weights count nothing",
     [](Catchment& c) {
       // The same three lines as in the simulation case above; with fit true just site 5, a single
       // site with a weight above zero, is left.
       c.par.sections[0] = {range_line("3:7", "q.bin"), site_line(4, 0.0, "q4.bin"),
                            site_line(5, 0.5, "q5.bin"), kSectionEnd};
     },
     true,
     {{"NQM", 1}, {"NOF", 1}}},
    {"each kind in its own section",
     [](Catchment& c) {
       // Section k gets k + 1 sites, so the eight site counts run from 1 to 8 and differ from one
       // another. Two sections read in the wrong order would show up as swapped values.
       for (int k = 0; k < 8; ++k) {
         c.par.sections[static_cast<std::size_t>(k)] = {
             range_line("1:" + std::to_string(k + 1), "o.bin"), kSectionEnd};
       }
       c.phos_applications = 4;
       c.nitr_applications = 2;
     },
     false,
     {{"NQM", 1},
      {"NOF", 1},
      {"NSQM", 1},
      {"NOS", 2},
      {"NDQM", 1},
      {"NOD", 3},
      {"NPSQM", 1},
      {"NOPS", 4},
      {"NPTQM", 1},
      {"NOPT", 5},
      {"NNO3QM", 1},
      {"NONO", 6},
      {"NNH4QM", 1},
      {"NONH", 7},
      {"NNTQM", 1},
      {"NONT", 8},
      {"NFERP", 4},
      {"NFERN", 2}}},
    // Fertiliser counts.
    {"total phosphorus site reads the phosphorus count",
     [](Catchment& c) {
       c.par.sections[4] = {site_line(2, 1.0), kSectionEnd};
       c.phos_applications = 3;
       // The nitrogen count is set although no nitrogen site asks for it: NFERN must stay 0, which
       // shows that the count depends on the sites and not on the file being there.
       c.nitr_applications = 5;
     },
     false,
     {{"NFERP", 3}, {"NFERN", 0}}},
    {"ammonium site reads the nitrogen count",
     [](Catchment& c) {
       c.par.sections[6] = {site_line(2, 1.0), kSectionEnd};
       c.nitr_applications = 5;
     },
     false,
     {{"NFERP", 0}, {"NFERN", 5}}},
    // Lake list.
    {"lakes 4, -2, 0",
     [](Catchment& c) {
       // The negative lake is counted like the positive one, unlike a negative site number in the
       // sections; the 0 ends the list.
       c.par.lakes = {"4", "-2", "0"};
     },
     false,
     {{"NLAK", 2}, {"NOL", 2}}},
    {"no lake", [](Catchment& c) { c.par.lakes = {"0"}; }, false, {{"NLAK", 0}, {"NOL", 0}}},
    // Run dates.
    {"1 January 1990 to 31 December 1991",
     [](Catchment& c) {
       // Both end days belong to the run: 33237 - 32508 + 1 = 730 days, two years without a leap
       // day.
       c.par.start = "1 1 1990";
       c.par.end = "31 12 1991";
     },
     false,
     {{"JSTART", 32508},
      {"JEND", 33237},
      {"IYSTART", 1990},
      {"IYEND", 1991},
      {"NYEARS", 2},
      {"NMONTHS", 24},
      {"INPUTOK", 1}}},
    {"15 March 1990 to 2 February 1992",
     [](Catchment& c) {
       // Commas separate the values as well as blanks do. Years and months are counted as calendar
       // units touched: 1990, 1991 and 1992 make 3 years, and 10 + 12 + 2 = 24 months, although
       // the first and last are incomplete.
       c.par.start = "15,3,1990";
       c.par.end = "2 2 1992";
     },
     false,
     {{"JSTART", 32581}, {"JEND", 33270}, {"NYEARS", 3}, {"NMONTHS", 24}, {"INPUTOK", 1}}},
    {"29 February of a leap year",
     [](Catchment& c) {
       // 2000 is divisible by 400 and so has a 29 February, while 1900, tested below, has none.
       // The two days follow each other but touch two months.
       c.par.start = "29 2 2000";
       c.par.end = "1 3 2000";
     },
     false,
     {{"JSTART", 36219}, {"JEND", 36220}, {"NMONTHS", 2}, {"INPUTOK", 1}}},
    {"equal dates",
     [](Catchment& c) { c.par.start = c.par.end = "1 1 1990"; },
     false,
     {{"JSTART", 32508}, {"JEND", 32508}, {"INPUTOK", 0}}},
    {"end before start",
     [](Catchment& c) {
       c.par.start = "2 1 1990";
       c.par.end = "1 1 1990";
     },
     false,
     {{"INPUTOK", 0}}},
    {"31 April", [](Catchment& c) { c.par.start = "31 4 1990"; }, false, {{"INPUTOK", 0}}},
    {"month 13", [](Catchment& c) { c.par.end = "1 13 1991"; }, false, {{"INPUTOK", 0}}},
    {"month 0", [](Catchment& c) { c.par.start = "1 0 1990"; }, false, {{"INPUTOK", 0}}},
    {"29 February 1900", [](Catchment& c) { c.par.start = "29 2 1900"; }, false, {{"INPUTOK", 0}}},
    {"day 0", [](Catchment& c) { c.par.end = "0 12 1991"; }, false, {{"INPUTOK", 0}}},
    // Subcatchment and soil numbering.
    {"numbers 1 to 12 in any order",
     [](Catchment& c) {
       // The order of records is free; what matters is that each number from 1 to 12 occurs once,
       // so that the largest equals the record count.
       c.sub_numbers = {5, 1, 12, 2, 3, 4, 11, 6, 7, 10, 8, 9};
       c.soil_numbers = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
     },
     false,
     {{"NSUB", 12}}},
    {"soil file with more records, largest number NSUB",
     [](Catchment& c) {
       // The soil file is held to a looser rule than the subcatchment file: five records and
       // repeated numbers pass, because its largest number, 3, equals NSUB.
       c.soil_numbers = {1, 2, 3, 3, 2};
     },
     false,
     {{"NSUB", 3}}},
    {"blank lines among the records count for nothing",
     [](Catchment& c) {
       // The first blank line ends the header. Later ones, also one made of blanks alone, are
       // skipped wherever they stand, between records or at the end of the file.
       c.sub_text =
           "Subcatchments\n\n1 0 1 1 1 1 1 1\n\n   \n2 1 1 1 1 1 1 1\n3 1 1 1 1 1 1 1\n\n\n";
     },
     false,
     {{"NSUB", 3}}},
    {"header of several lines up to the first blank one",
     [](Catchment& c) {
       // A header line counts as blank when its first 16 columns are blank. The text from column
       // 17 on does not prevent that, so the records begin on the line after it.
       c.sub_text = "Subcatchments\nno. next dist\n" + std::string(16, ' ') +
                    "col 17 is not read\n1 0 1 1 1 1 1 1\n2 1 1 1 1 1 1 1\n3 1 1 1 1 1 1 1\n";
     },
     false,
     {{"NSUB", 3}}},
};

TEST_F(CatchmentTest, DimensionTable) {
  for (const DimCase& c : kDimCases) {
    SCOPED_TRACE(c.what);
    Catchment cat;
    c.change(cat);
    // A new model for each row, so that no count is carried over from the row before.
    ModelRun run;
    // -1 means that FINDDIMS returned; a program end would give its status instead. ASSERT stops
    // the whole table here, since the dimensions of an unfinished pass mean nothing, while the
    // EXPECT below lets the remaining fields be compared.
    ASSERT_EQ(find_dims(run, cat, c.fit), -1) << run.output();
    for (const auto& [name, value] : c.expect) EXPECT_EQ(field(run.m().d, name), value) << name;
  }
}

// FINDDIMS reads the files to count, then leaves them for a later reader, who must start at the
// top. Reading the first line of each open channel shows that it was rewound and not left at its
// end.
TEST_F(CatchmentTest, ChannelsLeftOpenAndRewound) {
  Catchment c;
  // A site in this section makes FINDDIMS open the phosphorus applications on channel 14, whose
  // first line is the count 3 set below. With no nitrogen site in the file, channel 15 stays
  // closed.
  c.par.sections[3] = {site_line(2, 1.0), kSectionEnd};
  c.phos_applications = 3;
  write_and_enter(c);
  ModelRun run;
  skip_dialogue(run.m(), "creek");
  ASSERT_EQ(run.run(FINDDIMS), -1) << run.output();
  io::Channels& ch = run.m().ch;
  for (int unit : {1, 2, 12, 14}) EXPECT_TRUE(ch.is_open(unit)) << unit;
  EXPECT_FALSE(ch.is_open(15));
  std::string line;
  ASSERT_EQ(ch.try_read_line(1, line), io::IoStat::Ok);
  EXPECT_EQ(line, "creek.sub");
  ASSERT_EQ(ch.try_read_line(2, line), io::IoStat::Ok);
  EXPECT_EQ(line, "Subcatchments of creek");
  ASSERT_EQ(ch.try_read_line(12, line), io::IoStat::Ok);
  EXPECT_EQ(line, "Soils of creek");
  ASSERT_EQ(ch.try_read_line(14, line), io::IoStat::Ok);
  EXPECT_EQ(line, "3");
}

// A later pass without phosphorus sites does not keep the count of an earlier one.
TEST_F(CatchmentTest, FertiliserCountsOfAnEarlierPassDoNotStay) {
  Catchment c;
  c.phos_applications = 3;
  c.nitr_applications = 2;
  write_and_enter(c);
  ModelRun run;
  skip_dialogue(run.m(), "creek");
  // Stands in for an earlier pass. The values equal the counts in the files, so a result of 0 can
  // come neither from leaving the fields alone nor from reading the files without need.
  run.m().d.NFERP = 3;
  run.m().d.NFERN = 2;
  ASSERT_EQ(run.run(FINDDIMS), -1) << run.output();
  EXPECT_EQ(run.m().d.NFERP, 0);
  EXPECT_EQ(run.m().d.NFERN, 0);
}

// Paths are built in full, however long the catchment name and the file name of line 1.
TEST_F(CatchmentTest, LongNamesAreNotCut) {
  Catchment c;
  c.name = "abcdefghijklmnop";                   // 16 characters
  c.par.subfile = "subcatchments_of_the_creek";  // 26: line 1 gives its first 25
  c.sub_numbers = {1, 2};
  c.soil_numbers = {1, 2};
  write(c);
  // The file of line 1 is the first 25 characters of the name.
  fs::rename(c.dir(root()) / c.par.subfile, c.dir(root()) / "subcatchments_of_the_cree");
  enter();
  ModelRun run;
  skip_dialogue(run.m(), c.name);
  ASSERT_EQ(run.run(FINDDIMS), -1) << run.output();
  EXPECT_TRUE(run.m().d.INPUTOK) << run.output();
  EXPECT_EQ(run.m().d.NSUB, 2);
  EXPECT_EQ(run.m().ch.name(2), "..\\catchments\\abcdefghijklmnop\\subcatchments_of_the_cree");
  EXPECT_EQ(run.m().ch.name(12), "..\\archive\\soildata\\abcdefghijklmnop.scp");
}

// ---- The dialogue -------------------------------------------------------------------------

const char* kPrompt = "Print name of catchment (<return> to exit):  ";

TEST_F(CatchmentTest, NoArgumentShowsBannerAndPrompt) {
  write_and_enter(Catchment{});
  // One typed line and the default argument list, which leaves NARGS at 0 and so leads to the
  // prompt.
  ModelRun run({{"creek"}});
  ASSERT_EQ(run.run(FINDDIMS), -1) << run.output();
  EXPECT_EQ(run.lines(), (Lines{"", "", banner(false), "", "", kPrompt}));
  EXPECT_FALSE(run.m().d.FITMODE);
  EXPECT_TRUE(run.m().d.INPUTOK);
  EXPECT_EQ(run.m().d.CATDIR, "..\\catchments\\creek");
  EXPECT_EQ(run.m().d.NSUB, 3);
}

// A lone argument is either the run mode word or a catchment name. "simplex" and "Simplex" choose
// optimisation and still need a name from the prompt; "SIMPLEX" is taken as a name. An argument
// that starts with a digit, a blank or '@' is not used as a name and leads to the prompt.
TEST_F(CatchmentTest, SingleArgument) {
  write(Catchment{});
  Catchment upper;
  upper.name = "SIMPLEX";  // a catchment name like any other
  write(upper);
  enter();
  struct Case {
    std::string arg;
    bool fit;
    bool prompt;
  };
  for (const Case& c :
       {Case{"simplex", true, true}, Case{"Simplex", true, true}, Case{"SIMPLEX", false, false},
        Case{"creek", false, false}, Case{"9creek", false, true}, Case{" creek", false, true},
        Case{"@creek", false, true}}) {
    SCOPED_TRACE(c.arg);
    // The answer is supplied in each case, even where no prompt is expected; lines_typed() then
    // shows whether it was asked for.
    ModelRun run({{"creek"}}, {"brimot", c.arg});
    ASSERT_EQ(run.run(FINDDIMS), -1) << run.output();
    Lines expect = {"", "", banner(c.fit)};
    if (c.prompt) expect.insert(expect.end(), {"", "", kPrompt});
    EXPECT_EQ(run.lines(), expect);
    EXPECT_EQ(run.m().d.FITMODE, c.fit);
    EXPECT_EQ(run.lines_typed(), c.prompt ? 1u : 0u);
  }
}

// Two arguments: the catchment name, then the run mode word; a third is ignored.
TEST_F(CatchmentTest, TwoOrThreeArguments) {
  write_and_enter(Catchment{});
  struct Case {
    std::vector<std::string> args;
    bool fit;
  };
  for (const Case& c :
       {Case{{"brimot", "creek", "simplex"}, true}, Case{{"brimot", "creek", "Simplex", "x"}, true},
        Case{{"brimot", "creek", "simulate"}, false}}) {
    // The script is empty, so a prompt that should not appear would meet the end of input and end
    // the program with status 1.
    ModelRun run({}, c.args);
    ASSERT_EQ(run.run(FINDDIMS), -1) << run.output();
    EXPECT_EQ(run.lines(), (Lines{"", "", banner(c.fit)}));
    EXPECT_EQ(run.m().d.FITMODE, c.fit);
    EXPECT_EQ(run.m().d.CATCHMENTNAME, "creek");
    EXPECT_EQ(run.m().d.LUOUT, 6);
  }
}

TEST_F(CatchmentTest, TypedNameKeepsItsFirst16Characters) {
  Catchment c;
  c.name = "abcdefghijklmnop";
  write_and_enter(c);
  // Twenty characters typed, of which the last four are dropped. Just the directory with the
  // 16-character name exists, so an uncut name would not be found.
  ModelRun run({{"abcdefghijklmnopqrst"}});
  ASSERT_EQ(run.run(FINDDIMS), -1) << run.output();
  EXPECT_EQ(run.m().d.CATCHMENTNAME, "abcdefghijklmnop");
  EXPECT_EQ(run.m().d.CATDIR, "..\\catchments\\abcdefghijklmnop");
}

// A typed name that does not start with a letter is treated like an empty one: it cancels with
// status 0 and does not bring the prompt back.
TEST_F(CatchmentTest, EmptyOrNoNameAtThePromptEndsTheProgram) {
  write_and_enter(Catchment{});
  for (const std::string answer : {"", "9", " creek"}) {
    SCOPED_TRACE(answer);
    // The second line answers the wait after the cancel message; without it the wait would meet
    // the end of input, which EndOfInputInTheDialogue covers.
    ModelRun run({{answer}, {""}});
    EXPECT_EQ(run.run(FINDDIMS), 0);
    EXPECT_EQ(run.lines(), (Lines{"", "", banner(false), "", "", kPrompt,
                                  "Programme terminated by user.  No output.", "", ""}));
    EXPECT_EQ(run.lines_typed(), 2u);  // the answer and the Enter that ends the wait
  }
}

// End of input at the prompt ends the program unsuccessfully; at the wait after a cancel it
// ends the wait, and the cancel stays a cancel.
TEST_F(CatchmentTest, EndOfInputInTheDialogue) {
  write_and_enter(Catchment{});
  {
    // Nothing typed at all: the prompt itself meets the end of input, which gives status 1,
    // whereas the empty answer in the next block is a cancel with status 0.
    ModelRun run;
    EXPECT_EQ(run.run(FINDDIMS), 1);
    EXPECT_EQ(run.lines(), (Lines{"", "", banner(false), "", "", kPrompt,
                                  "Programme terminated unsuccessfully.  No output."}));
  }
  {
    ModelRun run({{""}});
    EXPECT_EQ(run.run(FINDDIMS), 0);
    EXPECT_EQ(run.lines(), (Lines{"", "", banner(false), "", "", kPrompt,
                                  "Programme terminated by user.  No output.", "", ""}));
  }
}

TEST_F(CatchmentTest, MissingDirectoryAsksAgain) {
  write_and_enter(Catchment{});
  ModelRun run({{"creek"}}, {"brimot", "nosuch"});
  ASSERT_EQ(run.run(FINDDIMS), -1) << run.output();
  // After the message the dialogue starts afresh, with the banner and the prompt, as if no
  // argument had been given; the NARGS of 0 checked below goes with that. The trailing blanks in
  // the messages are part of the expected text.
  EXPECT_EQ(run.lines(), (Lines{"", "", banner(false), "",
                                "The directory, ..\\catchments\\nosuch, does not exist.", "",
                                "  Please create a subdirectory named:  nosuch          ",
                                "  in the directory:  ..\\catchments\\      ",
                                "   or enter the name of a directory that exists.", "", "",
                                banner(false), "", "", kPrompt}));
  EXPECT_EQ(run.m().d.NARGS, 0);
  EXPECT_EQ(run.m().d.CATCHMENTNAME, "creek");
}

TEST_F(CatchmentTest, MissingParameterFileDialogue) {
  write(Catchment{});
  // Renamed, not removed, so that the second typed name leads to a file with valid contents and
  // the pass can finish.
  fs::rename(root() / "catchments" / "creek" / "brimot.par",
             root() / "catchments" / "creek" / "other.par");
  enter();
  ModelRun run({{"wrong.par"}, {"other.par"}});
  skip_dialogue(run.m(), "creek");
  ASSERT_EQ(run.run(FINDDIMS), -1) << run.output();
  // The default file is joined to the directory with a backslash and a typed one with '/'. The
  // messages and the channel name show that difference, so both forms have to be kept in the
  // expected text.
  const std::string prompt = "Print name of parameter file:  ..\\catchments\\creek/";
  EXPECT_EQ(run.lines(),
            (Lines{"", "Parameter file, ..\\catchments\\creek\\brimot.par, does not exist.",
                   "   Please enter a filename that exists.", prompt,
                   "Parameter file, ..\\catchments\\creek/wrong.par, does not exist.",
                   "   Please enter a filename that exists.", prompt}));
  EXPECT_TRUE(run.m().d.INPUTOK);
  EXPECT_EQ(run.m().ch.name(1), "..\\catchments\\creek/other.par");
  EXPECT_EQ(run.m().d.NSUB, 3);
}

// A typed parameter-file name is taken whole, however long the path it makes.
TEST_F(CatchmentTest, LongTypedParameterFileName) {
  write(Catchment{});
  // Three directories of 100 characters give a typed name of 3 * 101 + 9 = 312 characters. It is
  // split up because common file systems limit a single name to 255.
  const std::string a(100, 'a'), b(100, 'b'), c(100, 'c');
  // Directories written as the system writes them: a '/' would end a free-format value.
  const std::string typed = a + "\\" + b + "\\" + c + "\\other.par";
  const fs::path cat = root() / "catchments" / "creek";
  fs::create_directories(cat / a / b / c);
  fs::rename(cat / "brimot.par", cat / a / b / c / "other.par");
  enter();
  ModelRun run({{typed}});
  skip_dialogue(run.m(), "creek");
  ASSERT_EQ(run.run(FINDDIMS), -1) << run.output();
  EXPECT_EQ(run.m().ch.name(1), "..\\catchments\\creek/" + typed);
  EXPECT_EQ(run.m().d.NSUB, 3);
}

// End of input at the parameter-file prompt ends the program unsuccessfully.
TEST_F(CatchmentTest, EndOfInputAtTheParameterFilePrompt) {
  write(Catchment{});
  fs::remove(root() / "catchments" / "creek" / "brimot.par");
  enter();
  ModelRun run;
  skip_dialogue(run.m(), "creek");
  EXPECT_EQ(run.run(FINDDIMS), 1);
  EXPECT_EQ(run.lines(),
            (Lines{"", "Parameter file, ..\\catchments\\creek\\brimot.par, does not exist.",
                   "   Please enter a filename that exists.",
                   "Print name of parameter file:  ..\\catchments\\creek/",
                   "Programme terminated unsuccessfully.  No output."}));
}

// ---- Faults in the files -------------------------------------------------------------------

TEST_F(CatchmentTest, RunDatesOutOfOrderOrNotDates) {
  struct Case {
    std::string start, end;
    Lines expect;
  };
  const std::vector<Case> cases = {
      {"1 1 1990",
       "1 1 1990",
       {"",
        "INPUT ERROR:", "  Ending date (01-01-1990) occurs before starting date (01-01-1990)."}},
      {"15 3 1990",
       "2 2 1989",
       {"",
        "INPUT ERROR:", "  Ending date (02-02-1989) occurs before starting date (15-03-1990)."}},
      {"31 4 1990",
       "1 1 1991",
       {"", "INPUT ERROR:", "  Starting date (31-04-1990) is not a valid date."}},
      {"1 1 1990",
       "1 13 1991",
       {"", "INPUT ERROR:", "  Ending date (01-13-1991) is not a valid date."}},
      {"30 2 1990",
       "0 1 1991",
       {"", "INPUT ERROR:", "  Starting date (30-02-1990) is not a valid date.", "",
        "INPUT ERROR:", "  Ending date (00-01-1991) is not a valid date."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start + " / " + c.end);
    Catchment cat;
    cat.par.start = c.start;
    cat.par.end = c.end;
    ModelRun run;
    ASSERT_EQ(find_dims(run, cat), -1) << run.output();
    EXPECT_EQ(run.lines(), c.expect);
    EXPECT_FALSE(run.m().d.INPUTOK);
    // The pass goes on: the subcatchment file has been read.
    EXPECT_EQ(run.m().d.NSUB, 3);
  }
}

// After a bad date the pass still goes on to size the model, so the period falls back to a single
// day: JEND equals JSTART, with one year and one month, whatever the valid end date says.
TEST_F(CatchmentTest, InvalidDatesSizeAOneDayPass) {
  Catchment c;
  c.par.start = "45 1 1990";
  write_and_enter(c);
  ModelRun run;
  skip_dialogue(run.m(), "creek");
  ASSERT_EQ(run.run(FINDDIMS), -1) << run.output();
  EXPECT_FALSE(run.m().d.INPUTOK);
  EXPECT_EQ(run.m().d.JEND - run.m().d.JSTART + 1, 1);
  EXPECT_EQ(run.m().d.NYEARS, 1);
  EXPECT_EQ(run.m().d.NMONTHS, 1);
}

TEST_F(CatchmentTest, MissingSubcatchmentOrSoilFile) {
  {
    Catchment c;
    c.with_soil = false;
    ModelRun run;
    EXPECT_EQ(find_dims(run, c), 1);
    EXPECT_EQ(run.lines(),
              (Lines{"", "Soil data file, ..\\archive\\soildata\\creek.scp, does not exist.",
                     "I/O error on channel 12, file ..\\archive\\soildata\\creek.scp: file does "
                     "not exist",
                     "Programme terminated unsuccessfully.  No output."}));
  }
  {
    // Written out here instead of calling find_dims, because the file has to be removed after the
    // catchment is written and before the run.
    TempDir root;
    Catchment c;
    c.par.subfile = "gone.sub";
    c.write(root.path());
    fs::remove(c.dir(root.path()) / "gone.sub");
    ChangeDir cwd(root.path() / "work");
    ModelRun run;
    skip_dialogue(run.m(), "creek");
    EXPECT_EQ(run.run(FINDDIMS), 1);
    const Lines lines = run.lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "Subcatchment data file, ..\\catchments\\creek\\gone.sub, does not exist.");
    EXPECT_EQ(lines.back(), "Programme terminated unsuccessfully.  No output.");
  }
}

// The subcatchment file passes two checks in turn. First the largest number must equal the number
// of records: 1 to 11 and 13 are 12 records with largest number 13. Then each number must occur
// once: 1, 2, 2, 4 passes the first check with 4 and 4, and fails here on 2 and 3. The soil file
// is compared with NSUB by its largest number.
TEST_F(CatchmentTest, FatalNumberingErrors) {
  const std::string sub =
      "  The subcatchment data file, ..\\catchments\\creek\\creek.sub includes a ";
  const std::string soil =
      "  The subcatchment soil data file, ..\\archive\\soildata\\creek.scp includes a ";
  const std::string each =
      "  The subcatchment data file, ..\\catchments\\creek\\creek.sub, must give each "
      "subcatchment number from 1 to ";
  const Lines tail = {"", "Programme terminated unsuccessfully.  No output.", "", ""};
  struct Case {
    const char* what;
    std::vector<int> sub, soil;
    Lines expect;
  };
  const std::vector<Case> cases = {
      {"1 to 11 and 13",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13},
       {},
       {"", "FATAL DATA ERROR:", sub,
        "  subcatchment whose ID number (13) is greater than the total number",
        "  of subcatchments (12)."}},
      {"1, 2, 2",
       {1, 2, 2},
       {},
       {"", "FATAL DATA ERROR:", sub,
        "  subcatchment whose ID number (2) is greater than the total "
        "number",
        "  of subcatchments (3)."}},
      {"1, 2, 2, 4: the count passes, 3 is unset",
       {1, 2, 2, 4},
       {1, 2, 3, 4},
       {"", "FATAL DATA ERROR:", each + "4 once.", "  Subcatchment 2 is given more than once.",
        "  Subcatchment 3 is missing."}},
      {"0, 1, 2, 3",
       {0, 1, 2, 3},
       {},
       {"", "FATAL DATA ERROR:", sub,
        "  subcatchment whose ID number (3) is greater than the "
        "total number",
        "  of subcatchments (4)."}},
      {"a ten-digit number is written whole",
       {1, 2, 1234567890},
       {},
       {"", "FATAL DATA ERROR:", sub,
        "  subcatchment whose ID number (1234567890) is greater than the total number",
        "  of subcatchments (3)."}},
      {"soil file short of NSUB",
       {1, 2, 3},
       {1, 2},
       {"", "FATAL DATA ERROR:", soil,
        "  subcatchment whose ID number (2) is greater than the total number",
        "  of subcatchments (3)."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Catchment cat;
    cat.sub_numbers = c.sub;
    // An empty soil list in a case means the same numbers as in the subcatchment file.
    cat.soil_numbers = c.soil.empty() ? c.sub : c.soil;
    ModelRun run;
    EXPECT_EQ(find_dims(run, cat), 1);
    Lines expect = c.expect;
    expect.insert(expect.end(), tail.begin(), tail.end());
    EXPECT_EQ(run.lines(), expect);
  }
}

// A record that does not begin with a number counts, and its line is named.
TEST_F(CatchmentTest, RecordWithoutANumber) {
  Catchment c;
  c.sub_text = "Subcatchments\n\n1 0 1 1 1 1 1 1\nx 1 1 1 1 1 1 1\n3 1 1 1 1 1 1 1\n";
  write_and_enter(c);
  ModelRun run;
  skip_dialogue(run.m(), "creek");
  EXPECT_EQ(run.run(FINDDIMS), 1);
  EXPECT_EQ(
      run.lines(),
      (Lines{"", "FATAL DATA ERROR:",
             "  The subcatchment data file, ..\\catchments\\creek\\creek.sub, must give each "
             "subcatchment number from 1 to 3 once.",
             "  Subcatchment 2 is missing.", "  Line 4 does not begin with a subcatchment number.",
             "", "Programme terminated unsuccessfully.  No output.", "", ""}));
}

// Reads that return no status end the run with a report naming the channel, the file and line.
TEST_F(CatchmentTest, UnreadableParameterFileEndsTheRun) {
  // `report` is just the beginning of the expected line: where it stops after the line number, the
  // wording of the reason is left open.
  struct Case {
    const char* what;
    std::function<void(Catchment&)> change;
    std::string report;
  };
  const std::string par = "I/O error on channel 1, file ..\\catchments\\creek\\brimot.par";
  const std::vector<Case> cases = {
      {"site field",
       [](Catchment& c) {
         c.par.sections[1] = {"abcd", kSectionEnd};
       },
       par + ": line 8: the site field 'abcd' cannot be read"},
      {"site range",
       [](Catchment& c) {
         c.par.sections[0] = {"a:b", kSectionEnd};
       },
       par + ": line 6: the site range 'a:b' cannot be read"},
      {"lake number",
       [](Catchment& c) {
         c.par.lakes = {"x", "0"};
       },
       par + ", line 15: "},
      {"end date", [](Catchment& c) { c.par.end = "1 1 x"; }, par + ", line 24: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Catchment cat;
    c.change(cat);
    ModelRun run;
    EXPECT_EQ(find_dims(run, cat), 1);
    const Lines lines = run.lines();
    // Guards the index below: with fewer than two lines, size() - 2 would wrap round, as the type
    // is unsigned.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2].substr(0, c.report.size()), c.report);
    EXPECT_EQ(lines.back(), "Programme terminated unsuccessfully.  No output.");
  }
}

TEST_F(CatchmentTest, ParameterFileEndingEarly) {
  Catchment c;
  c.par.sections[7] = {site_line(2, 1.0)};  // the last section never ends
  write(c);
  // Cut the file after the section: the lake list is never reached.
  enter();
  std::string text = read_file(root() / "catchments" / "creek" / "brimot.par");
  // Keeps everything up to and including the site line; the 1 added is its line break, so the file
  // ends after a complete line and the next read meets the end of file.
  text = text.substr(0, text.find(site_line(2, 1.0)) + site_line(2, 1.0).size() + 1);
  write_file(root() / "catchments" / "creek" / "brimot.par", text);
  ModelRun run;
  skip_dialogue(run.m(), "creek");
  EXPECT_EQ(run.run(FINDDIMS), 1);
  const Lines lines = run.lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2],
            "I/O error on channel 1, file ..\\catchments\\creek\\brimot.par: end of file");
}

TEST(Version, BannerInBothModes) {
  for (bool fit : {false, true}) {
    ModelRun run;
    // VERSION is run without FINDDIMS before it, so the mode has to be set by hand.
    run.m().d.FITMODE = fit;
    ASSERT_EQ(run.run(VERSION), -1);
    EXPECT_EQ(run.lines(), (Lines{"", "", banner(fit)}));
  }
}

// count_subcatchments takes a path and needs no model. It counts the records after the header
// without checking their numbers, so the x line in the second case counts. A file with no blank
// line after its header gives End.
TEST(Count, SubcatchmentsOfAFile) {
  TempDir dir;
  struct Case {
    std::string text;
    io::IoStat st;
    int32_t nsub;
  };
  for (const Case& c : {Case{"head\n\n1 0\n2 1\n\n", io::IoStat::Ok, 2},
                        Case{"head\nmore\n\n1 0\nx 1\n3 1\n", io::IoStat::Ok, 3},
                        Case{"head only\n", io::IoStat::End, -1}}) {
    write_file(dir.path() / "a.sub", c.text);
    // Set to -1 before each call, so that the End case shows the argument was left untouched and
    // not set to 0.
    int32_t nsub = -1;
    EXPECT_EQ(count_subcatchments((dir.path() / "a.sub").string(), nsub), c.st) << c.text;
    EXPECT_EQ(nsub, c.nsub) << c.text;
  }
  int32_t nsub = -1;
  EXPECT_EQ(count_subcatchments((dir.path() / "none.sub").string(), nsub), io::IoStat::Error);
}

}  // namespace
}  // namespace brimot::testing
