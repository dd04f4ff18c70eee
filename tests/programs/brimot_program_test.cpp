// The built brimot program on a catchment in a temporary directory: the dialogue, the set-up
// passes, a whole run to its closing lines, and the exit statuses.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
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

// The processor times at the end of a run, F8.1 and F6.1, replaced by the field they fill.
const std::regex kUserTime("^(    user time:)[ 0-9]{5}[0-9]\\.[0-9]( s)$");
const std::regex kSystemTime("^(    system time:)[ 0-9]{3}[0-9]\\.[0-9]( s)$");

Lines with_time_masked(Lines lines) {
  for (std::string& l : lines) {
    l = std::regex_replace(l, kStamp, "<time>");
    l = std::regex_replace(l, kUserTime, "$1<F8.1>$2");
    l = std::regex_replace(l, kSystemTime, "$1<F6.1>$2");
  }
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

// The end of every run on the report channel, and the closing lines of a simulation run.
const Lines kElapsed = {
    "", "", "  Elapsed time...", "    user time:<F8.1> s", "    system time:<F6.1> s", "", ""};
const Lines kClosing = {" \a", "", "", "Programme terminated normally after successful execution.",
                        ""};

// The gauge reports on 1, 2 and 3 January 1990 only (1, 2 and 3 mm), and so does the flow
// series: the other days of the run have no rainfall, and the warm-up year leaves no observed
// day to the statistics.
const int kGaugeDays = 3;

std::chrono::sys_days day_of(int y, unsigned m, unsigned d) {
  return std::chrono::sys_days{std::chrono::year{y} / m / d};
}

// The days of 1990 and 1991 without rainfall, as dd-mm-yyyy.
Lines dry_days() {
  Lines days;
  for (std::chrono::sys_days d = day_of(1990, 1, 1 + kGaugeDays); d <= day_of(1991, 12, 31);
       d += std::chrono::days{1}) {
    const std::chrono::year_month_day ymd{d};
    char text[16];
    std::snprintf(text, sizeof text, "%02u-%02u-%04d", static_cast<unsigned>(ymd.day()),
                  static_cast<unsigned>(ymd.month()), static_cast<int>(ymd.year()));
    days.push_back(text);
  }
  return days;
}

// The end of the simulation run of the catchment after its balance lines: the statistics of the
// water site (no counted day: markers, and asterisks for the efficiencies), the rainfall
// warnings, the processor time and the closing lines.
Lines simulation_end() {
  const Lines stats = {
      "",
      "",
      "DAILY PREDICTION STATISTICS:",
      "",
      "Subc          n  Mean_Obs  Var_Obs     MAE     RMSE     Eff   Month    Annual",
      "  1  water     0 -99.9999 -99.9999 -99.9999 -99.9999" + std::string(24, '*'),
      "  THERE WERE " + std::to_string(dry_days().size()) +
          " DAYS WITHOUT ANY RAINFALL OBSERVATIONS",
      "",
      "  [ SEE THE FILE ..\\catchments\\creek\\brimot.log FOR DETAILS ]"};
  Lines all = stats;
  all.insert(all.end(), kElapsed.begin(), kElapsed.end());
  all.insert(all.end(), kClosing.begin(), kClosing.end());
  return all;
}

// One printed value of a balance line: columns [from, from + width).
double field(const std::string& line, size_t from, size_t width) {
  const std::string text = line.substr(from, width);
  EXPECT_EQ(text.find('*'), std::string::npos) << line;
  return std::stod(text);
}

// The annual lines of a run of `rain.size()` years from `first_year` and the TOTAL line after
// them, each without the columns of another quantity: year (I4) or "TOTAL", the count of
// observed days, then Obs, Pred, Error, %Error, Evap, Rain, the four store changes and, in an
// annual line, LAI. The counts and the rainfall are the fixture's own; the yearly counts, Obs,
// Evap, Rain and store changes add up to the TOTAL line's, to the rounding of the printed
// digits. Pred and Error are not added: a year without observed day totals every day.
void expect_balance_lines(const Lines& lines, int first_year, const std::vector<int>& observed,
                          const std::vector<double>& rain) {
  const size_t years = rain.size();
  ASSERT_EQ(lines.size(), years + 1);
  // Columns of Obs, Evap, Rain, del-A, del-D, del-B, del-F.
  const std::vector<std::pair<size_t, size_t>> summed = {{11, 8}, {41, 8}, {49, 8}, {57, 8},
                                                         {65, 8}, {73, 8}, {81, 8}};
  std::vector<double> sums(summed.size(), 0.0);
  int days = 0;
  for (size_t y = 0; y < years; ++y) {
    const std::string& l = lines[y];
    SCOPED_TRACE(l);
    ASSERT_EQ(l.size(), 95u);
    EXPECT_EQ(l.substr(0, 4), std::to_string(first_year + static_cast<int>(y)));
    EXPECT_EQ(std::stoi(l.substr(4, 7)), observed[y]);
    EXPECT_NEAR(field(l, 49, 8), rain[y], 0.05);
    days += observed[y];
    for (size_t k = 0; k < summed.size(); ++k) sums[k] += field(l, summed[k].first, 8);
  }
  const std::string& total = lines[years];
  SCOPED_TRACE(total);
  ASSERT_EQ(total.size(), 89u);
  EXPECT_EQ(total.substr(0, 5), "TOTAL");
  EXPECT_EQ(std::stoi(total.substr(5, 6)), days);
  const double rounding = 0.05 * static_cast<double>(years + 1);
  for (size_t k = 0; k < summed.size(); ++k)
    EXPECT_NEAR(field(total, summed[k].first, 8), sums[k], rounding) << "column " << k;
}

// The annual lines of the catchment's run: 1990 and 1991, observed days 3 and 0, rain 6 and 0.
void expect_creek_balances(const Lines& lines) {
  expect_balance_lines(lines, 1990, {kGaugeDays, 0}, {6.0, 0.0});
}

Lines join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// A console of the creek run: `start`, the three balance lines, `end`, with the times masked.
void expect_creek_console(const Lines& console, const Lines& start, const Lines& end) {
  const Lines lines = with_time_masked(console);
  ASSERT_EQ(lines.size(), start.size() + 3 + end.size()) << join_lines(console);
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<long>(start.size())), start);
  expect_creek_balances(Lines(lines.begin() + static_cast<long>(start.size()),
                              lines.end() - static_cast<long>(end.size())));
  EXPECT_EQ(Lines(lines.end() - static_cast<long>(end.size()), lines.end()), end);
}

class BrimotProgram : public ::testing::Test {
 protected:
  void SetUp() override { write_full_catchment(root_.path()); }
  const fs::path& root() const { return root_.path(); }

 private:
  TempDir root_;
};

// A simulation run to its end: the balances, the statistics, the rainfall warnings, the processor
// time and the closing lines on the console; the error log with a line for every day without
// rainfall; the files of the water site.
TEST_F(BrimotProgram, CatchmentNameAsItsArgument) {
  const Result r = run_brimot(root(), "creek", "");
  EXPECT_EQ(r.status, 0);
  const Lines start =
      join({{"", "", banner(false), kBbar}, summary(false), kStoreLimits, kStartNotes});
  const Lines end = simulation_end();
  ASSERT_NO_FATAL_FAILURE(expect_creek_console(r.lines, start, end));

  const fs::path cat = root() / "catchments" / "creek";
  // The error log: its head, a warning for each day without rainfall, the count.
  Lines log = {"BRIMOT:  Error log.           <time>", "Creek;  3 subcatchments.", ""};
  for (const std::string& day : dry_days())
    log.push_back("WARNING:  No rainfall data is available for " + day + ".");
  log.push_back("  THERE WERE " + std::to_string(dry_days().size()) +
                " DAYS WITHOUT ANY RAINFALL OBSERVATIONS");
  EXPECT_EQ(with_time_masked(split_lines(read_file(cat / "brimot.log"))), log);

  // The water site's annual file: the heading, the same balance layout for the site, the
  // statistics row; its store and daily files hold one line a day (730 days, observed layout).
  const Lines annual = split_lines(read_file(cat / "sc001_annual.wat"));
  ASSERT_EQ(annual.size(), 9u) << join_lines(annual);
  EXPECT_EQ(annual[0], kStartNotes.back());
  expect_creek_balances(Lines(annual.begin() + 1, annual.begin() + 4));
  EXPECT_EQ(Lines(annual.begin() + 4, annual.end()),
            (Lines{"", "", "DAILY PREDICTION STATISTICS:",
                   "         n  Mean_Obs  Var_Obs     MAE     RMSE     Eff    Month   Ann",
                   "water     0 -99.9999 -99.9999 -99.9999 -99.9999" + std::string(24, '*')}));
  const Lines store = split_lines(read_file(cat / "sc001_store.wat"));
  const Lines daily = split_lines(read_file(cat / "sc001_daily.wat"));
  ASSERT_EQ(store.size(), 730u);
  ASSERT_EQ(daily.size(), 730u);
  EXPECT_EQ(store.back().substr(0, 12), "  730  33237");  // 31-12-1991: day 33237
  EXPECT_EQ(daily.back().substr(0, 12), "  730  33237");
  EXPECT_EQ(daily.front().size(), 679u);
}

// An optimisation run on the console: the balances and the processor time, but neither the
// statistics, the warnings nor the closing lines; no error log and no per-site file.
TEST_F(BrimotProgram, NameAndRunModeWord) {
  const Result r = run_brimot(root(), "creek simplex", "");
  EXPECT_EQ(r.status, 0);
  const Lines start =
      join({{"", "", banner(true), kBbar}, summary(true), kStoreLimits, kStartNotes});
  ASSERT_NO_FATAL_FAILURE(expect_creek_console(r.lines, start, kElapsed));
  EXPECT_FALSE(fs::exists(root() / "catchments" / "creek" / "brimot.log"));
  for (const auto& e : fs::directory_iterator(root() / "catchments" / "creek"))
    EXPECT_NE(e.path().filename().string().substr(0, 2), "sc") << e.path();
}

TEST_F(BrimotProgram, NameTypedAtThePrompt) {
  const Result r = run_brimot(root(), "", "creek\n");
  EXPECT_EQ(r.status, 0);
  // The answer is not echoed: the B_bar line of the input stage goes on the prompt's line.
  const Lines start = join(
      {{"", "", banner(false), "", "", "Print name of catchment (<return> to exit):  " + kBbar},
       summary(false),
       kStoreLimits,
       kStartNotes});
  const Lines end = simulation_end();
  ASSERT_NO_FATAL_FAILURE(expect_creek_console(r.lines, start, end));
}

TEST_F(BrimotProgram, UnattendedFormReportsToItsFile) {
  // The objective file of an earlier run is gone as soon as the run starts.
  write_file(root() / "work" / "objfun.tmp", "  0.95\n");
  const Result r = run_brimot(root(), "x xcreek 0 xreport.txt", std::nullopt);
  const fs::path objective = root() / "work" / "objfun.tmp";
  EXPECT_TRUE(!fs::exists(objective) || read_file(objective) != "  0.95\n");
  EXPECT_EQ(r.status, 0);
  // The console keeps only what always goes there: no closing lines in an optimisation run.
  EXPECT_EQ(r.lines, join({{kBbar}, kStoreLimits}));
  // The report file: the summary, the annual lines (no TOTAL line off the console), the time.
  const Lines start = join({summary(true), kStartNotes});
  const Lines report = with_time_masked(split_lines(read_file(root() / "work" / "report.txt")));
  ASSERT_EQ(report.size(), start.size() + 2 + kElapsed.size()) << join_lines(report);
  EXPECT_EQ(Lines(report.begin(), report.begin() + static_cast<long>(start.size())), start);
  for (size_t y = 0; y < 2; ++y) {
    const std::string& l = report[start.size() + y];
    EXPECT_EQ(l.size(), 95u) << l;
    EXPECT_EQ(l.substr(0, 11), y == 0 ? "1990      3" : "1991      0");
  }
  EXPECT_EQ(Lines(report.end() - static_cast<long>(kElapsed.size()), report.end()), kElapsed);
}

// "simplex.fit" in the working directory gives the parameters of an optimisation run: a Vel_0 of
// 1 km a day cuts the links of 4, 4 and 3.57 km into 4 sub-links each.
TEST_F(BrimotProgram, OptimisationRunTakesItsParametersFromSimplexFit) {
  Lines block = kParameterBlock;
  block[0] = "100.0 250.0 50.0 20.0";
  block[15] = "1.0 0.1";
  write_file(root() / "work" / "simplex.fit", join_lines(block));
  const Result r = run_brimot(root(), "x xcreek 0 xreport.txt", std::nullopt);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.lines, join({{"    250.000000000000     "}, kStoreLimits}));
  const Lines report = with_time_masked(split_lines(read_file(root() / "work" / "report.txt")));
  ASSERT_EQ(report.size(), summary(true).size() + kStartNotes.size() + 2 + kElapsed.size());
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

// Every file below the catchment and data directories, with its bytes.
std::map<std::string, std::string> tree(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const char* top : {"catchments", "archive"}) {
    for (const auto& e : fs::recursive_directory_iterator(root / top)) {
      if (e.is_regular_file()) files[e.path().string()] = read_file(e.path());
    }
  }
  return files;
}

// A rain-gauge series cut short is refused at set-up with the retry, not on the day of the run
// that would read its missing record; no file is written or changed.
TEST_F(BrimotProgram, SeriesFileCutShortIsRefusedAtSetUp) {
  const fs::path gauge = root() / "archive" / "raindata" / "gauge1.bin";
  std::string bytes = read_file(gauge);
  bytes.resize(bytes.size() - 16);  // the record of 03-01-1990 (Python: day 32510)
  write_file(gauge, bytes);
  write_file(root() / "catchments" / "creek" / "brimot.log", "an earlier error log\n");
  const auto before = tree(root());
  const Result r = run_brimot(root(), "creek", "");
  EXPECT_EQ(r.status, 1);
  const Lines pass = {"",
                      "INPUT ERROR:",
                      "  The rainfall data file, ..\\archive\\raindata\\gauge1.bin, is cut short:",
                      "  its header gives the period 01-01-1990 to 03-01-1990, but it holds days "
                      "up to 02-01-1990 only.",
                      kBbar,
                      "",
                      "Redefine the input parameters in the parameter file (brimot.par) ",
                      "  then hit the carriage return:  ",
                      "Programme terminated unsuccessfully.  No output."};
  EXPECT_EQ(r.lines, join({{"", "", banner(false)}, pass}));
  EXPECT_EQ(tree(root()), before);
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

// A cancel exits 0, also when the console input ends during the pause after it.
TEST_F(BrimotProgram, EndedByTheUser) {
  for (const std::string typed : {"\n\n", "\n"}) {
    SCOPED_TRACE(typed.size());
    const Result r = run_brimot(root(), "", typed);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.lines,
              (Lines{"", "", banner(false), "", "", "Print name of catchment (<return> to exit):  ",
                     "Programme terminated by user.  No output.", "", ""}));
  }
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
