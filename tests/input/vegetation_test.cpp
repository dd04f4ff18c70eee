// The yearly and seasonal vegetation files: greenness archive headers, the impervious and
// natural-cover fraction files and the seasonal factors, with their messages.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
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

// Path stem of the fixture's greenness files, written with backslashes as the program prints and
// stores it. The expected messages append a suffix such as ".rip" or "_grn.nat", so a change to
// the fixture catchment's name must be made here too.
const std::string kArchive = "..\\archive\\grnsdata\\creek";

// Bytes of a complete archive with 0.5 for each subcatchment in each year. A given count goes into
// the spec beside nsub, so the header can disagree with the records: archive(3, 1990, 1991, 2)
// announces 2 subcatchments over records of 3. The last year must not lie before the first, since
// the number of years is cast to an unsigned size.
std::string archive(int nsub, int first, int last, std::optional<int> count = std::nullopt) {
  GreennessSpec g;
  g.nsub = nsub;
  g.count = count;
  g.first_year = first;
  g.last_year = last;
  g.years.assign(static_cast<std::size_t>(last - first + 1),
                 std::vector<float>(static_cast<std::size_t>(nsub), 0.5f));
  return greenness_archive_bytes(g);
}

// An archive whose header gives first to last but that holds the records of `held` years only.
std::string cut_archive(int nsub, int first, int last, int held) {
  GreennessSpec g;
  g.nsub = nsub;
  g.first_year = first;
  g.last_year = last;
  // The records are sized by `held` alone, independently of the header years. With 1990 to 1995
  // and held = 1 only 1990 is present; held = 0 leaves an archive without a year.
  g.years.assign(static_cast<std::size_t>(held),
                 std::vector<float>(static_cast<std::size_t>(nsub), 0.5f));
  return greenness_archive_bytes(g);
}

// Text of a yearly fraction file with the same whole percentage everywhere; the default 10 stands
// for a fraction of 0.10. Each yearly row has three values whatever n is, so this helper fits only
// n = 3. Files with another count are built with fraction_file directly.
std::string fractions(int n, int first, int last, int percent = 10) {
  return fraction_file(n, first, last,
                       std::vector<std::vector<int>>(static_cast<std::size_t>(last - first + 1),
                                                     std::vector<int>(3, percent)));
}

// The unaltered fixture must pass, which gives the other tests their baseline: each of them
// changes a few files, and its messages can then be put down to those changes.
TEST(VegetationFiles, FirstYearFractionsSeasonalFactorsAndOpenArchives) {
  PassRun run(full_catchment());
  read_all_inputs(run.m());
  const Model& m = run.m();
  ASSERT_TRUE(m.d.INPUTOK) << run.output();
  EXPECT_EQ(m.d.IGRN1, 1990);
  // The files hold whole percentages and the arrays fractions. Equality is exact, so the
  // conversion has to give the same float as the literal.
  EXPECT_EQ(elements(m.d.IMPERV), (std::vector<float>(3, 0.05f)));
  EXPECT_EQ(elements(m.d.FORFRACGRN), (std::vector<float>(3, 0.2f)));
  EXPECT_EQ(elements(m.d.FORFRACRIP), (std::vector<float>(3, 0.4f)));
  EXPECT_EQ(
      std::vector<float>(m.d.SEAS.begin(), m.d.SEAS.end()),
      (std::vector<float>{1.2f, 1.1f, 1.0f, 0.9f, 0.8f, 0.7f, 0.7f, 0.8f, 0.9f, 1.0f, 1.1f, 1.2f}));
  // The archives and the yearly files stay open for the daily loop, the rest are closed. With
  // three subcatchments the archives keep their 48-byte header records.
  Model& mm = run.m();
  // The daily loop goes on reading from these channels, so closing one in the input stage would
  // break the run only later. The second list guards the opposite mistake, a channel left occupied
  // after its file has been used up.
  for (int unit : {11, 12, 16, 19, 20, 21}) EXPECT_TRUE(mm.ch.is_open(unit)) << unit;
  for (int unit : {3, 4, 13, 17, 18}) EXPECT_FALSE(mm.ch.is_open(unit)) << unit;
  EXPECT_EQ(mm.ch.record(19).record_bytes(), 48);
  EXPECT_EQ(mm.ch.record(12).record_bytes(), 48);
  EXPECT_EQ(mm.ch.name(12), kArchive + ".rip");
  // The next yearly records are those of 1991.
  int32_t a = 0, b = 0, c = 0;
  // List reads go on from the current position, so getting the 1991 values proves that the input
  // stage consumed exactly one yearly record after the header, neither stopping short nor reading
  // ahead.
  mm.ch.read_list(16, {a, b, c});
  EXPECT_EQ((std::vector<int32_t>{a, b, c}), (std::vector<int32_t>{6, 6, 6}));
  mm.ch.read_list(20, {a, b, c});
  EXPECT_EQ((std::vector<int32_t>{a, b, c}), (std::vector<int32_t>{25, 25, 25}));
}

// Three subcatchments cannot show whether an archive is reopened, because their records are as
// long as the header's. Five need 80 bytes, 16 for each subcatchment, so both archives must be on
// their channels with the new length.
TEST(VegetationFiles, ArchivesOfMoreThanThreeSubcatchmentsAreReopenedForTheirRecords) {
  PassRun run(full_catchment(5));
  read_all_inputs(run.m());
  ASSERT_TRUE(run.m().d.INPUTOK) << run.output();
  EXPECT_EQ(run.m().ch.record(19).record_bytes(), 80);
  EXPECT_EQ(run.m().ch.record(12).record_bytes(), 80);
  float v = 0.0f;
  // Record 1 is the header, so a year's record is year - first year + 2: 1990 is record 2 and 1991
  // would be record 3. With the 48-byte length still in force, record 2 would start at byte 48
  // instead of byte 80 and give a wrong value.
  run.m().ch.read_rec(19, 1990 - 1990 + 2, {v});
  EXPECT_EQ(v, 0.6f);
}

// Records of 80 bytes: the years held are counted in those, not in the header's 48.
TEST(VegetationFiles, ArchiveOfMoreThanThreeSubcatchmentsCutShort) {
  InputCatchment c = full_catchment(5);
  // The header promises two years and one is held. A header record and one year of 80 bytes make
  // 160 bytes; counted in 48s that is three whole records, which would pass for a header and two
  // years and hide the fault.
  c.files[grns_key(c, ".grn")] = cut_archive(5, 1990, 1991, 1);
  PassRun run(c);
  read_all_inputs(run.m());
  EXPECT_FALSE(run.m().d.INPUTOK);
  // Searches for this message within the output instead of comparing the whole console, so other
  // lines do not matter here.
  EXPECT_NE(run.output().find("  Greenness data file, " + kArchive +
                              ".grn, is cut short:\n  its header gives the years 1990 to 1991 and "
                              "the run reads 1990 to 1991, but it holds the years up to 1990 "
                              "only.\n"),
            std::string::npos)
      << run.output();
}

TEST(VegetationFiles, YearlyFilesBeginningBeforeTheRunAreReadFromItsFirstYear) {
  InputCatchment c = full_catchment();
  // Each row differs from the others, so the value found tells which year was read. The run begins
  // in 1990, the fourth row of a file from 1987, hence 0.04 below.
  c.files[grns_key(c, ".imp")] = fraction_file(
      3, 1987, 1992, {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}, {6, 6, 6}});
  // These two begin one year before the run, so one row is skipped and the second is used. The
  // three columns differ as well, which would expose a mix-up of subcatchments: 20, 21, 22 must
  // arrive as 0.20, 0.21, 0.22.
  c.files[grns_key(c, "_grn.nat")] =
      fraction_file(3, 1989, 1991, {{10, 11, 12}, {20, 21, 22}, {30, 31, 32}});
  c.files[grns_key(c, "_rip.nat")] =
      fraction_file(3, 1989, 1991, {{40, 41, 42}, {50, 51, 52}, {60, 61, 62}});
  PassRun run(c);
  read_all_inputs(run.m());
  const DECLAR& d = run.m().d;
  ASSERT_TRUE(d.INPUTOK) << run.output();
  EXPECT_EQ(elements(d.IMPERV), (std::vector<float>{0.04f, 0.04f, 0.04f}));  // 1990
  EXPECT_EQ(elements(d.FORFRACGRN), (std::vector<float>{0.2f, 0.21f, 0.22f}));
  EXPECT_EQ(elements(d.FORFRACRIP), (std::vector<float>{0.5f, 0.51f, 0.52f}));
  int32_t a = 0, b = 0, e = 0;
  run.m().ch.read_list(16, {a, b, e});
  EXPECT_EQ(a, 5);  // 1991 follows
}

// Each fault of a header, one catchment each: the exact lines after the B_bar line.
TEST(VegetationFiles, HeaderFaults) {
  // `edit` changes a fresh, otherwise valid catchment. `expected` holds the console lines after
  // the B_bar line, and an empty list also means that the input must be accepted.
  struct Case {
    const char* what;
    std::function<void(InputCatchment&)> edit;
    Lines expected;
  };
  const std::string rip = kArchive + ".rip", grn = kArchive + ".grn", imp = kArchive + ".imp",
                    nat = kArchive + "_grn.nat", ripnat = kArchive + "_rip.nat";
  const std::vector<Case> cases = {
      {"riparian archive of another count",
       [](InputCatchment& c) { c.files[grns_key(c, ".rip")] = archive(3, 1990, 1991, 2); },
       {"", "Riparian Greenness data file, " + rip + ", does not contain 3 subcatchments."}},
      {"riparian archive beginning after the run",
       [](InputCatchment& c) {
         // Both archives move to 1991 together, so their first years agree and no message about
         // differing periods is added. The riparian archive is reported first, and the greenness
         // archive is still tested after that fault.
         c.files[grns_key(c, ".rip")] = archive(3, 1991, 1991);
         c.files[grns_key(c, ".grn")] = archive(3, 1991, 1991);
       },
       {"", "Riparian Greenness data file, " + rip + ", does not begin until 1991", "",
        "Greenness data file, " + grn + ", does not begin until 1991 simulations begin 1990"}},
      {"riparian archive ending before the run",
       [](InputCatchment& c) { c.files[grns_key(c, ".rip")] = archive(3, 1990, 1990); },
       {"", "Riparian Greenness data file, " + rip + ", ends in 1990"}},
      {"riparian archive beginning a year after the greenness archive",
       [](InputCatchment& c) { c.files[grns_key(c, ".grn")] = archive(3, 1989, 1991); },
       {"", "Riparian Greenness data file, " + rip +
                ", does not begin at the same time that non riparian greeness 1989"}},
      {"riparian archive ending a year after the greenness archive",
       [](InputCatchment& c) { c.files[grns_key(c, ".rip")] = archive(3, 1990, 1992); },
       {"", "Riparian Greenness data file, " + rip +
                ", does not end at the same time that non riparian greeness 1991"}},
      {"greenness archive of another count",
       [](InputCatchment& c) { c.files[grns_key(c, ".grn")] = archive(3, 1990, 1991, 4); },
       {"", "Greenness data file, " + grn + ", does not contain 3 subcatchments."}},
      {"greenness archive ending before the run",
       [](InputCatchment& c) {
         // Again both are changed, so that each ends too early for the run without ending at a
         // different time from the other. The riparian message does not mention the simulation
         // years; the greenness one does.
         c.files[grns_key(c, ".grn")] = archive(3, 1990, 1990);
         c.files[grns_key(c, ".rip")] = archive(3, 1990, 1990);
       },
       {"", "Riparian Greenness data file, " + rip + ", ends in 1990", "",
        "Greenness data file, " + grn + ", ends in 1990 simulations end 1991"}},
      {"both archives cut short before the run's last year",
       [](InputCatchment& c) {
         // The header years alone would satisfy the run, so only counting the records held can
         // find this fault. The run needs 1991 and the single record is 1990.
         c.files[grns_key(c, ".rip")] = cut_archive(3, 1990, 1995, 1);
         c.files[grns_key(c, ".grn")] = cut_archive(3, 1990, 1995, 1);
       },
       {"", "INPUT ERROR:", "  Riparian Greenness data file, " + rip + ", is cut short:",
        "  its header gives the years 1990 to 1995 and the run reads 1990 to 1991, but it holds "
        "the years up to 1990 only.",
        "", "INPUT ERROR:", "  Greenness data file, " + grn + ", is cut short:",
        "  its header gives the years 1990 to 1995 and the run reads 1990 to 1991, but it holds "
        "the years up to 1990 only."}},
      {"greenness archive holding no year",
       [](InputCatchment& c) { c.files[grns_key(c, ".grn")] = cut_archive(3, 1990, 1991, 0); },
       {"", "INPUT ERROR:", "  Greenness data file, " + grn + ", is cut short:",
        "  its header gives the years 1990 to 1991 and the run reads 1990 to 1991, but it holds "
        "no year."}},
      {"archives cut short after the run's last year pass",
       [](InputCatchment& c) {
         // What counts is the run's last year, not the header's: records for 1990 and 1991 are
         // enough for this run although the header goes on to 1995.
         c.files[grns_key(c, ".rip")] = cut_archive(3, 1990, 1995, 2);
         c.files[grns_key(c, ".grn")] = cut_archive(3, 1990, 1995, 2);
       },
       {}},
      {"impervious file of another count",
       [](InputCatchment& c) { c.files[grns_key(c, ".imp")] = fraction_file(2, 1990, 1991, {}); },
       {"", "Impervious data file, " + imp + ", does not contain 3 subcatchments."}},
      {"impervious file beginning after the run",
       [](InputCatchment& c) { c.files[grns_key(c, ".imp")] = fractions(3, 1991, 1991); },
       {"", "Impervious data file, " + imp + ", does not begin until 1991 simulations begin 1990"}},
      {"impervious file ending before the run",
       [](InputCatchment& c) { c.files[grns_key(c, ".imp")] = fractions(3, 1990, 1990); },
       {"", "Impervious data file, " + imp + ", ends in 1990 simulations end 1991"}},
      {"non-riparian cover of another count",
       [](InputCatchment& c) {
         // No yearly rows are supplied. The count is tested before any row is needed, so the only
         // result is the count message and not an end of file.
         c.files[grns_key(c, "_grn.nat")] = fraction_file(4, 1990, 1991, {});
       },
       {"", "Deep Non Riparian Natural Cover data file, " + nat +
                ", does not contain 3 subcatchments."}},
      {"non-riparian cover beginning after the run",
       [](InputCatchment& c) { c.files[grns_key(c, "_grn.nat")] = fractions(3, 1991, 1991); },
       {"",
        "Deep Non riparian Natural cover data file, " + nat +
            ", does not begin until 1991 simulations begin 1990",
        "",
        "Deep Natural cover data file, " + ripnat +
            ", does not begin at the same time that non riparian forest cover 1991"}},
      {"non-riparian cover ending before the run",
       [](InputCatchment& c) {
         // Both covers are shortened so that their periods still agree. Changing the non-riparian
         // file alone, as in the case of a late beginning above, would also bring up the riparian
         // file's comparison with it.
         c.files[grns_key(c, "_grn.nat")] = fractions(3, 1990, 1990);
         c.files[grns_key(c, "_rip.nat")] = fractions(3, 1990, 1990);
       },
       {"",
        "Deep Non riparian Natural Cover data file, " + nat + ", ends in 1990 simulations end 1991",
        "", "Deep Natural Cover data file, " + ripnat + ", ends in 1990"}},
      {"riparian cover of another count",
       [](InputCatchment& c) {
         // The non-riparian file stays valid, so its checks pass and only the riparian count is
         // reported.
         c.files[grns_key(c, "_rip.nat")] = fraction_file(2, 1990, 1991, {});
       },
       {"", "Deep Riparian Natural Cover data file, " + ripnat +
                ", does not contain 3 subcatchments."}},
      {"riparian cover beginning after the run",
       [](InputCatchment& c) { c.files[grns_key(c, "_rip.nat")] = fractions(3, 1991, 1991); },
       {"", "Deep Natural cover data file, " + ripnat + ", does not begin until 1991"}},
      {"riparian cover ending later than the non-riparian cover",
       [](InputCatchment& c) { c.files[grns_key(c, "_rip.nat")] = fractions(3, 1990, 1992); },
       {"", "Deep Natural Cover data file, " + ripnat +
                ", does not end at the same time that non riparian cover1991"}},
      {"both covers over the same longer period pass",
       [](InputCatchment& c) {
         // Neither end of the period has to match the run's. The files must cover 1990 to 1991 and
         // agree with each other, which 1985 to 1995 in both does.
         c.files[grns_key(c, "_grn.nat")] = fractions(3, 1985, 1995);
         c.files[grns_key(c, "_rip.nat")] = fractions(3, 1985, 1995);
       },
       {}},
  };
  // Each case gets its own catchment and pass, so no fault carries over to the next. The trace
  // names the failing case, and since the checks are EXPECTs the remaining cases still run.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    InputCatchment c = full_catchment();
    k.edit(c);
    PassRun run(c);
    read_all_inputs(run.m());
    // The whole console is compared, so an additional or repeated message fails a case just as a
    // missing one does.
    Lines expected = {kBbarLine};
    expected.insert(expected.end(), k.expected.begin(), k.expected.end());
    EXPECT_EQ(split_lines(run.output()), expected);
    EXPECT_EQ(bool(run.m().d.INPUTOK), k.expected.empty());
  }
}

// The noun follows the catchment's own number of subcatchments, 1, and not the 2 or 12 given in
// the files. Two faulty files in one pass also show that the first fault does not stop the later
// checks.
TEST(VegetationFiles, OneSubcatchmentCountsInTheSingular) {
  InputCatchment c = full_catchment(1);
  c.files[grns_key(c, ".rip")] = archive(1, 1990, 1991, 2);
  c.files[grns_key(c, ".imp")] = fraction_file(12, 1990, 1991, {});
  PassRun run(c);
  read_all_inputs(run.m());
  EXPECT_EQ(
      split_lines(run.output()),
      (Lines{kBbarLine, "",
             "Riparian Greenness data file, " + kArchive + ".rip, does not contain 1 subcatchment.",
             "", "Impervious data file, " + kArchive + ".imp, does not contain 1 subcatchment."}));
}

// The riparian archive's and the fraction files' messages stay on the console when the report
// goes to a file; the greenness archive's and the existence messages go to the report file.
TEST(VegetationFiles, ConsoleAndReportChannel) {
  // Declared before the pass so that it is destroyed after it; the directory then outlives the
  // channels that may have a file open in it.
  TempDir report_dir;
  const fs::path report = report_dir.path() / "report.txt";
  InputCatchment c = full_catchment();
  // Both archives begin late, which gives one message for each destination, and the impervious
  // file below adds a second one for the console.
  c.files[grns_key(c, ".grn")] = archive(3, 1991, 1991);
  c.files[grns_key(c, ".rip")] = archive(3, 1991, 1991);
  c.files[grns_key(c, ".imp")] = fractions(3, 1990, 1990);
  PassRun run(c);
  Model& m = run.m();
  // The channel must be open and LUOUT set before the input stage runs, because the messages are
  // written during it.
  m.ch.open(9, report.string(), io::OpenStatus::Replace);
  m.d.LUOUT = 9;
  read_all_inputs(m);
  // Closed before the file is read back below, so that everything written to the channel is in it.
  m.ch.close(9);
  EXPECT_EQ(
      split_lines(run.output()),
      (Lines{kBbarLine, "",
             "Riparian Greenness data file, " + kArchive + ".rip, does not begin until 1991", "",
             "Impervious data file, " + kArchive + ".imp, ends in 1990 simulations end 1991"}));
  EXPECT_EQ(split_lines(read_file(report)),
            (Lines{"", "Greenness data file, " + kArchive +
                           ".grn, does not begin until 1991 simulations begin 1990"}));
}

TEST(VegetationFiles, SeasonalFactors) {
  struct Case {
    const char* what;
    std::string text;
    Lines expected;
    std::vector<float> seas;  // SEAS afterwards, from 0.5 each before the pass
  };
  // The lines of one message. It is repeated for each month without a value, so a file of ten
  // values gives it twice, which two_short spells out.
  const Lines kShort = {
      "", "INPUT ERROR:", "   Failed to find sufficient data elements in seasonal LAI file"};
  Lines two_short = kShort;
  two_short.insert(two_short.end(), kShort.begin(), kShort.end());
  // A month without a value keeps what SEAS held before, here the 0.5 of months 11 and 12.
  const std::vector<float> first_ten = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0.5f, 0.5f};
  const std::vector<Case> cases = {
      {"first value of each line, the rest of a line skipped",
       "1 x\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12 one more\n13\n",
       {},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {"two months missing: one message each", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n", two_short,
       first_ten},
      {"a value that cannot be read",
       "1\n2\n3\nApril\n5\n6\n7\n8\n9\n10\n11\n12\n",
       {"", "INPUT ERROR:",
        "  The factor of month 4, line 4 of the seasonal data file, " + kArchive + ".sea,",
        "  cannot be read as a number."},
       {1, 2, 3, 0.5f, 5, 6, 7, 8, 9, 10, 11, 12}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    InputCatchment c = full_catchment();
    c.files[grns_key(c, ".sea")] = k.text;
    PassRun run(c);
    // Set before the pass with a value that none of the files contains, so an element the reader
    // left alone can be told from one it stored. In the unreadable case only month 4 stays 0.5,
    // and reading goes on with month 5.
    run.m().d.SEAS.fill(0.5f);
    read_all_inputs(run.m());
    Lines expected = {kBbarLine};
    expected.insert(expected.end(), k.expected.begin(), k.expected.end());
    EXPECT_EQ(split_lines(run.output()), expected);
    EXPECT_EQ(bool(run.m().d.INPUTOK), k.expected.empty());
    EXPECT_EQ(std::vector<float>(run.m().d.SEAS.begin(), run.m().d.SEAS.end()), k.seas);
  }
}

// A yearly record that cannot be read ends the run with the channel's report.
TEST(VegetationFiles, UnreadableYearlyRecordEndsTheRun) {
  InputCatchment c = full_catchment();
  c.files[grns_key(c, ".imp")] = "3 1990 1991\n5 five 5\n6 6 6\n";
  PassRun run(c);
  // Stays -1 if the input stage returns normally, so the check below also fails when the run does
  // not end. An unreadable seasonal factor only clears INPUTOK, whereas here control leaves
  // through ProgramEnd.
  int status = -1;
  try {
    read_all_inputs(run.m());
  } catch (const io::ProgramEnd& e) {
    status = e.status;
  }
  EXPECT_EQ(status, 1);
  // The B_bar line comes first, which shows that the parameter block had already been dealt with
  // when the yearly file failed.
  EXPECT_EQ(split_lines(run.output()), (Lines{kBbarLine,
                                              "I/O error on channel 16, file " + kArchive +
                                                  ".imp: line 2: a value cannot be read",
                                              "Programme terminated unsuccessfully.  No output."}));
}

}  // namespace
}  // namespace brimot::testing
