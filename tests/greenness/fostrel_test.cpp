// The unpacking tool on packed files written by the tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "greenness/greenness_fixture.h"
#include "greenness/run_tools.h"

namespace brimot::greenness_test {
namespace {

void expect_sub_files(const Catchment& c, const std::string& ext, const Series& sr) {
  for (int32_t s = 1; s <= sr.nsub(); ++s) {
    EXPECT_EQ(read_file(c.sc(s, ext)), sub_file_text(sr.first, sr.values[s - 1]))
        << sc_name(s, ext);
  }
}

const char* const kOpening =
    "  This program creates the sub-catchment greeness and riparian files\n";

// The whole console of a run and the files it writes; each quantity follows its own line 1.
TEST(Fostrel, UnpacksBothQuantities) {
  Catchment c;
  const Series g = make_series(3, 4, 1990, 1), r = make_series(5, 2, 1985, 2);
  c.write_packed(".grn", g);
  c.write_packed(".rip", r);
  write_file(c.dir() / "sc009.grn", "keep\n");
  const ToolRun run = run_fostrel_in(c, {"creek"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, std::string(kOpening) +
                         "\n\n Extraction of the non riparian vegetation LAI value from"
                         "..\\catchments\\creek\\brimot.grn\n\n"
                         " Extraction of the riparian vegetation LAI value from"
                         "..\\catchments\\creek\\brimot.rip\n\n"
                         "\nProgram terminated successfully.\n\n\n");
  expect_sub_files(c, ".grn", g);
  expect_sub_files(c, ".rip", r);
  EXPECT_EQ(c.files(),
            (std::vector<std::string>{"brimot.grn", "brimot.rip", "sc001.grn", "sc001.rip",
                                      "sc002.grn", "sc002.rip", "sc003.grn", "sc003.rip",
                                      "sc004.rip", "sc005.rip", "sc009.grn"}));
  EXPECT_EQ(read_file(c.dir() / "sc009.grn"), "keep\n");
}

// A missing packed file stops the run with its message; the greenness files are written
// before the riparian packed file is looked for.
TEST(Fostrel, MissingPackedFile) {
  {
    Catchment c;
    c.write_packed(".rip", make_series(2, 2));
    const ToolRun run = run_fostrel_in(c, {"creek"});
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.out.find("\nNon Riparian Greenness data file, ..\\catchments\\creek\\brimot.grn,"
                           " does not exist.\n\nProgramme aborted.  No output.\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(c.files(), (std::vector<std::string>{"brimot.rip"}));
  }
  {
    Catchment c;
    const Series g = make_series(2, 2);
    c.write_packed(".grn", g);
    const ToolRun run = run_fostrel_in(c, {"creek"});
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.out.find("\nRiparian Greenness data file, ..\\catchments\\creek\\brimot.rip,"
                           " does not exist.\n\nProgramme aborted.  No output.\n"),
              std::string::npos)
        << run.out;
    expect_sub_files(c, ".grn", g);
    EXPECT_FALSE(fs::exists(c.sc(1, ".rip")));
  }
}

// Data lines in six-column fields: blank or missing fields read as 0, digits without a point
// have three implied decimals.
TEST(Fostrel, FieldsOfTheDataLines) {
  Catchment c;
  write_file(c.dir() / "brimot.grn", " 3 2000 2001\n   523 1.5\n 0.100-1.2502.5\n");
  c.write_packed(".rip", make_series(2, 1));
  ASSERT_EQ(run_fostrel_in(c, {"creek"}).status, 0);
  EXPECT_EQ(read_file(c.sc(1, ".grn")), "2000  0.523\n2001  0.100\n");
  EXPECT_EQ(read_file(c.sc(2, ".grn")), "2000  1.500\n2001 -1.250\n");
  EXPECT_EQ(read_file(c.sc(3, ".grn")), "2000  0.000\n2001  2.500\n");
}

// A packed file that cannot be read whole, or whose line 1 or values cannot give good files,
// ends the run before any file of its quantity is written.
TEST(Fostrel, DamagedPackedFile) {
  const std::vector<std::string> bad = {
      " 2 1990 1992\n 0.100 0.200\n 0.300 0.400\n",  // a year line short
      " 2 1990\n",                                   // line 1 incomplete
      "",                                            // empty
      " 2 1990 1991\n 0.100******\n 0.300 0.400\n",  // a value gelmor could not write
      " 2 1990 1991\n 0.100 abcde\n 0.300 0.400\n",  // not a number
      " 0 1990 1991\n\n\n",                          // no subcatchment
      " 1000 1990 1990\n\n",                         // beyond three-digit file names
      " 2 1991 1990\n",                              // last year before the first
      " 2 1990 1990\n 0.10012345.\n",                // too wide for the subcatchment files
  };
  for (const std::string& text : bad) {
    SCOPED_TRACE(text);
    Catchment c;
    write_file(c.dir() / "brimot.grn", text);
    c.write_packed(".rip", make_series(2, 2));
    const ToolRun run = run_fostrel_in(c, {"creek"});
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.out.find("brimot.grn"), std::string::npos) << run.out;
    EXPECT_EQ(c.files(), (std::vector<std::string>{"brimot.grn", "brimot.rip"}));
  }
}

// The head of a packed greenness file is one free-format read: its three values may stand on
// more than one line, and blank lines before them are passed over.
TEST(Fostrel, HeadIsOneFreeFormatReadOverLines) {
  struct Case {
    std::string what, head;
  };
  const std::vector<Case> cases = {
      {"count and years on two lines", " 2\n 1990 1991\n"},
      {"one value per line", " 2\n 1990\n 1991\n"},
      {"a blank line first", "\n   \n 2 1990 1991\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Catchment c;
    write_file(c.dir() / "brimot.grn", k.head + " 0.100 0.200\n 0.300 0.400\n");
    c.write_packed(".rip", make_series(2, 1));
    const ToolRun run = run_fostrel_in(c, {"creek"});
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(read_file(c.sc(1, ".grn")), "1990  0.100\n1991  0.300\n");
    EXPECT_EQ(read_file(c.sc(2, ".grn")), "1990  0.200\n1991  0.400\n");
  }
}

// A data line that cannot be read is named by its own line number in the file.
TEST(Fostrel, DataLineNumberedInTheFile) {
  Catchment c;
  write_file(c.dir() / "brimot.grn", " 2\n 1990 1991\n 0.100 0.200\n 0.300 abcde\n");
  c.write_packed(".rip", make_series(2, 1));
  const ToolRun run = run_fostrel_in(c, {"creek"});
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.out.find("brimot.grn: line 4: a value does not read as F6.3"), std::string::npos)
      << run.out;
  EXPECT_FALSE(fs::exists(c.sc(1, ".grn")));
}

// The dialogue ends without a pause: an empty answer is all the input there is.
TEST(Fostrel, CatchmentName) {
  Catchment c;
  c.write_packed(".grn", make_series(2, 2));
  c.write_packed(".rip", make_series(2, 2));
  {
    const ToolRun run = run_fostrel_in(c, {}, "\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, std::string(kOpening) +
                           "\n\nPrint name of catchment (<return> to exit):  "
                           "\nProgramme terminated by user.  No output.\n\n\n");
    EXPECT_FALSE(fs::exists(c.sc(1, ".grn")));
  }
  {
    const ToolRun run = run_fostrel_in(c, {"nowhere"}, "creek\n");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("\nThe directory, ..\\catchments\\nowhere, does not exist.\n"),
              std::string::npos);
    EXPECT_TRUE(fs::exists(c.sc(2, ".rip")));
  }
}

}  // namespace
}  // namespace brimot::greenness_test
