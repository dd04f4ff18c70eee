// The packing tool on catchments written by the tests: the archives as the model reads them,
// the packed files, the deletion of what was packed, and its refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "greenness/greenness_fixture.h"
#include "greenness/run_tools.h"
#include "io/program_end.h"

namespace brimot::greenness_test {
namespace {

void expect_archive(const Catchment& c, const std::string& ext, const Series& sr,
                    std::size_t record_bytes) {
  SCOPED_TRACE("archive " + ext);
  const Archive a = read_archive(c.archive(ext));
  EXPECT_EQ(a.bytes, record_bytes * static_cast<std::size_t>(sr.years() + 1));
  EXPECT_EQ(a.n, sr.nsub());
  EXPECT_EQ(a.first, sr.first);
  EXPECT_EQ(a.last, sr.first + sr.years() - 1);
  EXPECT_TRUE(a.filler_zero);
  ASSERT_EQ(a.years.size(), static_cast<std::size_t>(sr.years()));
  for (int32_t k = 0; k < sr.years(); ++k) {
    const std::vector<float>& v = a.years.at(sr.first + k);
    for (int32_t s = 0; s < sr.nsub(); ++s) EXPECT_EQ(v[s], sr.values[s][k]) << s + 1;
  }
}

void expect_packed(const Catchment& c, const std::string& ext, const Series& sr) {
  SCOPED_TRACE("packed " + ext);
  const std::string text = read_file(c.dir() / ("brimot" + ext));
  EXPECT_EQ(numbers_of(first_line(text)),
            (std::vector<long>{sr.nsub(), sr.first, sr.first + sr.years() - 1}));
  EXPECT_EQ(after_first_line(text), packed_data_text(sr));
}

// Record lengths follow the count (at least three subcatchments' worth); one subcatchment
// gets archives only and keeps its files.
TEST(Gelmor, ArchivesAndPackedFiles) {
  struct Case {
    int32_t nsub;
    std::size_t record_bytes;
  };
  for (const Case& k : {Case{1, 48}, Case{2, 48}, Case{3, 48}, Case{4, 64}, Case{7, 112}}) {
    SCOPED_TRACE(k.nsub);
    Catchment c;
    c.write_subcatchments(k.nsub);
    const Series g = make_series(k.nsub, 3, 1990, 1), r = make_series(k.nsub, 3, 1990, 2);
    c.write_sub_files(".grn", g);
    c.write_sub_files(".rip", r);
    const ToolRun run = run_gelmor_in(c, {"creek"});
    EXPECT_EQ(run.status, 0) << run.out;
    expect_archive(c, ".grn", g, k.record_bytes);
    expect_archive(c, ".rip", r, k.record_bytes);
    if (k.nsub == 1) {
      EXPECT_EQ(c.files(),
                (std::vector<std::string>{"brimot.par", "sc001.grn", "sc001.rip", "sub.dat"}));
    } else {
      expect_packed(c, ".grn", g);
      expect_packed(c, ".rip", r);
      EXPECT_EQ(c.files(),
                (std::vector<std::string>{"brimot.grn", "brimot.par", "brimot.rip", "sub.dat"}));
    }
  }
}

// Only the greenness pass writes the three console lines, and nothing else is written.
TEST(Gelmor, ConsoleLines) {
  Catchment c;
  c.write_subcatchments(2);
  c.write_sub_files(".grn", make_series(2, 3, 1990));
  c.write_sub_files(".rip", make_series(2, 5, 1990));
  const ToolRun run = run_gelmor_in(c, {"creek"});
  EXPECT_EQ(run.status, 0);
  const std::vector<std::string> got = split_lines(run.out);
  ASSERT_EQ(got.size(), 3u) << run.out;
  const std::vector<std::pair<std::string, long>> want = {
      {"nsub", 2}, {"startYear", 1990}, {"endYear", 1992}};
  for (std::size_t i = 0; i < 3; ++i) {
    std::istringstream in(got[i]);
    std::string word;
    long value = 0;
    in >> word >> value;
    EXPECT_EQ(got[i].substr(0, 1), " ");
    EXPECT_EQ(word, want[i].first);
    EXPECT_EQ(value, want[i].second);
  }
}

// The quantities keep their own years; an archive already there is replaced whole.
TEST(Gelmor, QuantitiesKeepTheirYearsAndOldArchivesGo) {
  Catchment c;
  c.write_subcatchments(4);
  const Series g = make_series(4, 3, 1990), r = make_series(4, 6, 1988, 5);
  c.write_sub_files(".grn", g);
  c.write_sub_files(".rip", r);
  write_file(c.archive(".grn"), std::string(5000, 'x'));
  write_file(c.archive(".rip"), std::string(5000, 'x'));
  ASSERT_EQ(run_gelmor_in(c, {"creek"}).status, 0);
  expect_archive(c, ".grn", g, 64);
  expect_archive(c, ".rip", r, 64);
  expect_packed(c, ".grn", g);
  expect_packed(c, ".rip", r);
}

// Files of other subcatchments, and other files matching sc*, were not packed and stay.
TEST(Gelmor, DeletesOnlyWhatWasPacked) {
  Catchment c;
  c.write_subcatchments(3);
  c.write_sub_files(".grn", make_series(3, 2));
  c.write_sub_files(".rip", make_series(3, 2));
  const std::string other = sub_file_text(1990, {0.25f, 0.5f});
  for (const char* f : {"sc004.grn", "sc004.rip", "scenic.grn", "sc1.rip"}) {
    write_file(c.dir() / f, other);
  }
  ASSERT_EQ(run_gelmor_in(c, {"creek"}).status, 0);
  EXPECT_EQ(c.files(),
            (std::vector<std::string>{"brimot.grn", "brimot.par", "brimot.rip", "sc004.grn",
                                      "sc004.rip", "sc1.rip", "scenic.grn", "sub.dat"}));
  EXPECT_EQ(read_file(c.dir() / "sc004.grn"), other);
}

// A value outside -9.999 .. 99.999 would be lost as asterisks in the packed file: the
// quantity's files stay, the archive holds the value, the run ends non-zero; the other
// quantity is packed as usual.
TEST(Gelmor, ValueTooWideForThePackedFieldKeepsTheFiles) {
  struct Case {
    float value;
    bool fits;
  };
  for (const Case& k : {Case{99.999f, true}, Case{-9.999f, true}, Case{0.0f, true},
                        Case{100.0f, false}, Case{-10.0f, false}, Case{123.456f, false}}) {
    SCOPED_TRACE(k.value);
    Catchment c;
    c.write_subcatchments(3);
    Series g = make_series(3, 3);
    g.values[1][1] = k.value;  // subcatchment 2, 1991
    c.write_sub_files(".grn", g);
    c.write_sub_files(".rip", make_series(3, 3));
    const std::string sc002 = read_file(c.sc(2, ".grn"));
    const ToolRun run = run_gelmor_in(c, {"creek"});
    expect_archive(c, ".grn", g, 48);
    EXPECT_FALSE(fs::exists(c.sc(1, ".rip")));
    if (k.fits) {
      EXPECT_EQ(run.status, 0) << run.out;
      EXPECT_FALSE(fs::exists(c.sc(2, ".grn")));
      expect_packed(c, ".grn", g);
      continue;
    }
    EXPECT_NE(run.status, 0);
    for (int32_t s = 1; s <= 3; ++s) EXPECT_TRUE(fs::exists(c.sc(s, ".grn"))) << s;
    EXPECT_EQ(read_file(c.sc(2, ".grn")), sc002);
    EXPECT_NE(run.out.find("WARNING:"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("sc002.grn, line 2 (1991)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("sc001.grn to sc003.grn are kept"), std::string::npos) << run.out;
  }
}

// A directory in the place of the earlier archive cannot be deleted: the run ends naming the
// archive and the cause, and keeps every per-subcatchment file.
TEST(Gelmor, EarlierArchiveThatCannotBeDeleted) {
  Catchment c;
  c.write_subcatchments(3);
  const Series g = make_series(3, 4, 1995, 1), r = make_series(3, 4, 1995, 2);
  c.write_sub_files(".grn", g);
  c.write_sub_files(".rip", r);
  fs::create_directories(c.archive(".grn") / "held");

  const ToolRun run = run_gelmor_in(c, {c.name()});
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.out.find("file ..\\archive\\grnsdata\\creek.grn: the earlier file of this name "
                         "cannot be deleted"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("already exists"), std::string::npos) << run.out;
  for (int32_t s = 1; s <= 3; ++s) {
    EXPECT_TRUE(fs::exists(c.sc(s, ".grn"))) << s;
    EXPECT_TRUE(fs::exists(c.sc(s, ".rip"))) << s;
  }
  EXPECT_FALSE(fs::exists(c.dir() / "brimot.grn"));
  EXPECT_TRUE(fs::is_directory(c.archive(".grn") / "held"));
}

// A value far too wide for the packed file: the warning shows it (not a field of asterisks)
// and the files are kept.
TEST(Gelmor, WarningShowsAValueTooWideForItsField) {
  Catchment c;
  c.write_subcatchments(2);
  c.write_sub_files(".rip", make_series(2, 2, 1995, 2));
  write_file(c.sc(1, ".grn"), "1995  1.000\n1996  2.000\n");
  write_file(c.sc(2, ".grn"), "19951.0E+38\n1996  3.000\n");

  const ToolRun run = run_gelmor_in(c, {c.name()});
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.out.find("the first is 0.100000E+39 in sc002.grn, line 1 (1995)."),
            std::string::npos)
      << run.out;
  EXPECT_TRUE(fs::exists(c.sc(1, ".grn")));
  EXPECT_TRUE(fs::exists(c.sc(2, ".grn")));
}

// A missing per-subcatchment file ends the run before anything of its quantity is written,
// and is not created.
TEST(Gelmor, MissingFileStopsTheRun) {
  struct Case {
    std::string missing;
    bool greenness_done;  // the greenness pass had finished
  };
  for (const Case& k :
       {Case{"sc001.grn", false}, Case{"sc003.grn", false}, Case{"sc002.rip", true}}) {
    SCOPED_TRACE(k.missing);
    Catchment c;
    c.write_subcatchments(3);
    c.write_sub_files(".grn", make_series(3, 2));
    c.write_sub_files(".rip", make_series(3, 2));
    fs::remove(c.dir() / k.missing);
    const ToolRun run = run_gelmor_in(c, {"creek"});
    EXPECT_NE(run.status, 0);
    EXPECT_FALSE(fs::exists(c.dir() / k.missing));
    EXPECT_NE(run.out.find(k.missing), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(io::kTerminatedNoOutput), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(c.archive(".rip")));
    EXPECT_FALSE(fs::exists(c.dir() / "brimot.rip"));
    EXPECT_EQ(fs::exists(c.archive(".grn")), k.greenness_done);
    EXPECT_EQ(fs::exists(c.sc(2, ".grn")), !k.greenness_done);
    EXPECT_TRUE(fs::exists(c.sc(1, ".rip")));
  }
}

// Subcatchment 1's file gives the years: it must hold one record per year, ascending.
TEST(Gelmor, FirstFileMustGiveTheYears) {
  const std::vector<std::string> bad = {
      "",                              // empty
      "\n  \n",                        // blank records only
      "1991  0.500\n1990  0.600\n",    // years go down
      "1990  0.500\n1990  0.600\n",    // a year twice
      "1990  0.500\n1992  0.600\n",    // a year missing
      "199x  0.500\n",                 // not a year
      "1990  0.500\n\n1991  0.600\n",  // a blank record between years
  };
  for (const std::string& text : bad) {
    SCOPED_TRACE(text);
    Catchment c;
    c.write_subcatchments(2);
    c.write_sub_files(".grn", make_series(2, 2));
    c.write_sub_files(".rip", make_series(2, 2));
    write_file(c.sc(1, ".grn"), text);
    const ToolRun run = run_gelmor_in(c, {"creek"}, "\n");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.out.find("\nFATAL DATA ERROR:\n  The file, ..\\catchments\\creek\\sc001.grn"),
              std::string::npos)
        << run.out;
    EXPECT_FALSE(fs::exists(c.archive(".grn")));
    EXPECT_TRUE(fs::exists(c.sc(2, ".grn")));
  }

  // Blank records after the last year are not years.
  Catchment c;
  c.write_subcatchments(2);
  c.write_sub_files(".grn", make_series(2, 2));
  c.write_sub_files(".rip", make_series(2, 2));
  write_file(c.sc(1, ".grn"), "1990  0.500\n1991  0.600\n\n   \n");
  const ToolRun run = run_gelmor_in(c, {"creek"});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(read_archive(c.archive(".grn")).last, 1991);
}

// Files other than subcatchment 1's are read by position: their year columns are not looked
// at and records after the years of subcatchment 1 are not read.
TEST(Gelmor, OtherFilesAreReadByPosition) {
  Catchment c;
  c.write_subcatchments(2);
  c.write_sub_files(".rip", make_series(2, 2));
  write_file(c.sc(1, ".grn"), "1990  0.100\n1991  0.200\n");
  write_file(c.sc(2, ".grn"), "2050  0.300\n   0  0.400\n1234  9.999\nrest\n");
  ASSERT_EQ(run_gelmor_in(c, {"creek"}).status, 0);
  const Archive a = read_archive(c.archive(".grn"));
  EXPECT_EQ(a.years.at(1990), (std::vector<float>{0.1f, 0.3f}));
  EXPECT_EQ(a.years.at(1991), (std::vector<float>{0.2f, 0.4f}));
}

// A file with fewer records than the years, or a value that is not a number, ends the run.
TEST(Gelmor, UnreadableValuesStopTheRun) {
  for (const std::string& text :
       {std::string("1990  0.300\n"), std::string("1990  0.300\n1991  abc\n")}) {
    SCOPED_TRACE(text);
    Catchment c;
    c.write_subcatchments(2);
    c.write_sub_files(".grn", make_series(2, 2));
    c.write_sub_files(".rip", make_series(2, 2));
    write_file(c.sc(2, ".grn"), text);
    const ToolRun run = run_gelmor_in(c, {"creek"});
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.out.find("sc002.grn"), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(c.archive(".grn")));
    EXPECT_TRUE(fs::exists(c.sc(1, ".grn")));
  }
}

// NSUB by the model's rule: blank records at the end of the subcatchment data file are not
// subcatchments.
TEST(Gelmor, CountLeavesOutTrailingBlankRecords) {
  Catchment c;
  c.write_subcatchment_text("header\n\n   1   0 1.0\n   2   1 1.0\n   3   1 1.0\n\n      \n\n");
  const Series g = make_series(3, 2);
  c.write_sub_files(".grn", g);
  c.write_sub_files(".rip", g);
  const ToolRun run = run_gelmor_in(c, {"creek"});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(read_archive(c.archive(".grn")).n, 3);
  expect_packed(c, ".rip", g);
}

// A subcatchment number above the count is fatal; numbers out of order are not.
TEST(Gelmor, SubcatchmentNumbers) {
  {
    Catchment c;
    c.write_subcatchment_text("header\n\n   1   0\n   2   1\n   5   1\n");
    c.write_sub_files(".grn", make_series(3, 2));
    c.write_sub_files(".rip", make_series(3, 2));
    const ToolRun run = run_gelmor_in(c, {"creek"}, "\n");
    EXPECT_NE(run.status, 0);
    const std::string subfile = "..\\catchments\\creek\\sub.dat";
    EXPECT_EQ(run.out, "\nFATAL DATA ERROR:\n   The subcatchment data file, " + subfile +
                           std::string(48 - subfile.size(), ' ') +
                           "\n  includes a subcatchment whose ID number (5)\n"
                           "  is greater than the total number of subcatchments (3).\n"
                           "\nProgramme terminated.\n\n\n");
    EXPECT_FALSE(fs::exists(c.archive(".grn")));
    EXPECT_TRUE(fs::exists(c.sc(1, ".grn")));
  }
  {
    Catchment c;
    c.write_subcatchment_text("header\n\n   3   0\n   1   1\n   1   1\n");
    c.write_sub_files(".grn", make_series(3, 2));
    c.write_sub_files(".rip", make_series(3, 2));
    EXPECT_EQ(run_gelmor_in(c, {"creek"}).status, 0);
    EXPECT_EQ(read_archive(c.archive(".rip")).n, 3);
  }
}

// Only the first 25 characters of the parameter file's first line name the data file; a
// missing data file is reported by name and ends the run.
TEST(Gelmor, SubcatchmentDataFileName) {
  {
    Catchment c;
    c.write_subcatchments(2);
    write_file(c.dir() / "brimot.par", "sub.dat                  tail beyond column 25\n");
    c.write_sub_files(".grn", make_series(2, 2));
    c.write_sub_files(".rip", make_series(2, 2));
    EXPECT_EQ(run_gelmor_in(c, {"creek"}).status, 0);
  }
  {
    Catchment c;
    write_file(c.dir() / "brimot.par", "nosuch.dat\n");
    const ToolRun run = run_gelmor_in(c, {"creek"});
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(
        run.out.rfind(
            "\nSubcatchment data file, ..\\catchments\\creek\\nosuch.dat, does not exist.\n", 0),
        0u)
        << run.out;
    EXPECT_NE(run.out.find(io::kTerminatedNoOutput), std::string::npos);
  }
  {
    Catchment c;  // no parameter file
    const ToolRun run = run_gelmor_in(c, {"creek"});
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.out.find("brimot.par"), std::string::npos) << run.out;
  }
}

// The name dialogue: a missing catchment, an answer that ends the program, a long name.
TEST(Gelmor, CatchmentName) {
  const std::string four_lines =
      "\nThe directory, ..\\catchments\\nowhere, does not exist.\n"
      "\n  Please create a subdirectory named:  nowhere         \n"
      "  in the directory:  ..\\catchments\\      \n"
      "   or enter the name of a directory that exists.\n";
  const std::string prompt = "\n\nPrint name of catchment (<return> to exit):  ";
  const std::string by_user = "\nProgramme terminated by user.  No output.\n\n\n";
  {
    Catchment c;
    c.write_subcatchments(2);
    c.write_sub_files(".grn", make_series(2, 2));
    c.write_sub_files(".rip", make_series(2, 2));
    const ToolRun run = run_gelmor_in(c, {"nowhere"}, "creek\n");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out.rfind(four_lines + prompt, 0), 0u) << run.out;
    EXPECT_TRUE(fs::exists(c.archive(".rip")));
  }
  for (const std::string& typed :
       {std::string("\n\n"), std::string("1creek\n\n"), std::string(" creek\n\n"),
        std::string("\n")}) {  // the last: the input ends during the pause after the cancel
    SCOPED_TRACE(typed);
    Catchment c;
    c.write_subcatchments(2);
    c.write_sub_files(".grn", make_series(2, 2));
    const ToolRun run = run_gelmor_in(c, {}, typed);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find(prompt), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(by_user), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(c.archive(".grn")));
    EXPECT_TRUE(fs::exists(c.sc(1, ".grn")));
  }
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"abcdefghijklmnopqrst"}, std::vector<std::string>{}}) {
    Catchment c("abcdefghijklmnop");
    c.write_subcatchments(2);
    c.write_sub_files(".grn", make_series(2, 2));
    c.write_sub_files(".rip", make_series(2, 2));
    const ToolRun run = run_gelmor_in(c, args, "abcdefghijklmnopqrst\n");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(fs::exists(c.archive(".grn")));
  }
}

// 999 subcatchments: the largest count with file names; its data lines are 5994 characters.
TEST(Gelmor, LargestCount) {
  Catchment c;
  c.write_subcatchments(999);
  const Series g = make_series(999, 2);
  c.write_sub_files(".grn", g);
  c.write_sub_files(".rip", g);
  ASSERT_EQ(run_gelmor_in(c, {"creek"}).status, 0);
  const std::string text = read_file(c.dir() / "brimot.grn");
  const std::string data = after_first_line(text);
  EXPECT_EQ(data.find('\n'), 5994u);
  expect_packed(c, ".grn", g);
  expect_archive(c, ".rip", g, 16 * 999);
}

}  // namespace
}  // namespace brimot::greenness_test
