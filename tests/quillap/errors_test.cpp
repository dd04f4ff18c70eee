// Bad inputs end a run of quillap with a message naming the file (and line), a non-zero
// status, and every earlier output as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "quillap/quillap_fixture.h"

namespace brimot::quillap::testing {
namespace {

// Damages a working catchment in one way after another, runs quillap on it, and compares the
// console text, the exit status and the files with what the damage should lead to. Two tables
// drive this: one pairs a function that spoils the files with the expected text, the other swaps
// in start and end dates that do not exist. Both loops need the same order: write the valid files,
// spoil them, take the snapshot, run, compare. A last test runs the undamaged catchment, which
// ties the failures to the damage rather than to the shared set-up.
const std::string kClosing = "Programme terminated unsuccessfully.  No output.\n";

const std::string kPar = "     1\n     0\nsub.dat\n01/01/2000\n03/01/2000\nG1\nG2\nr\nR1\n";
const std::string kSub = "header\n\n   1 0 1 1 1 1 100 100\n   2 1 1 1 1 1 200 200\n";

// A valid catchment whose five outputs exist from an earlier run.
void write_valid(const Catchment& c) {
  c.rainfile(kPar);
  c.subfile(kSub, "sub.dat");
  // Both ends of a period count: `kJan1` to `kJan1 + 2` is three days and needs three values. It
  // equals the run's period, so the gauge is neither rejected nor short.
  c.gauge("G1", 0, 0, kJan1, kJan1 + 2, {1, 2, 3});
  c.gauge("G2", 300, 300, kJan1, kJan1 + 2, {4, 5, 6});
  c.gauge("R1", 150, 150, kJan1, kJan1 + 2, {7, 8, 9});
  for (const auto& p : c.outputs()) write_file(p, "earlier output " + p.filename().string());
}

struct Case {
  const char* what;
  // Runs after `write_valid` and before the snapshot, so its own changes are part of the state the
  // run must leave alone.
  std::function<void(const Catchment&)> spoil;
  std::string message;  // part of the console text
  // The argument given to the tool, not the name of the directory, which stays "creek". Another
  // name makes the run look for a catchment that was not written.
  std::string name = "creek";
};

// The entries copy `kClosing` while this array is initialised, which works because `kClosing` is
// defined earlier in the same source file. A message ending in `kClosing` also demands that
// nothing is printed between the error and the closing line.
const Case kCases[] = {
    {"missing rainfile.par", [](const Catchment& c) { fs::remove(c.dir() / "rainfile.par"); },
     "I/O error on channel 10, file ..\\catchments\\creek\\rainfile.par: file does not exist\n" +
         kClosing},
    {"catchment that does not exist", [](const Catchment&) {},
     "I/O error on channel 10, file ..\\catchments\\nosuch\\rainfile.par: file does not exist\n" +
         kClosing,
     "nosuch"},
    {"missing gauge file", [](const Catchment& c) { fs::remove(c.raindata() / "G2.bin"); },
     "I/O error on channel 12, file ..\\archive\\raindata\\G2.bin: file does not exist\n" +
         kClosing},
    {"missing subcatchment data file", [](const Catchment& c) { fs::remove(c.dir() / "sub.dat"); },
     "I/O error on channel 11, file ..\\catchments\\creek\\sub.dat: file does not exist\n"},
    {"gauge file without its header records",
     [](const Catchment& c) { write_file(c.raindata() / "G2.bin", std::string(48, '\0')); },
     "I/O error on channel 12, file ..\\archive\\raindata\\G2.bin: record 4 cannot be read"},
    {"NPERDIR below 1", [](const Catchment& c) { c.rainfile("     0" + kPar.substr(6)); },
     "\nINPUT ERROR:\n  The number of gauges per quadrant on line 1 of "
     "..\\catchments\\creek\\rainfile.par is 0; it must be at least 1.\n" +
         kClosing},
    {"a second reserve marker", [](const Catchment& c) { c.rainfile(kPar + "r\nR2\n"); },
     "\nINPUT ERROR:\n  A second reserve marker (a line beginning with \"r\") on line 10 of "
     "..\\catchments\\creek\\rainfile.par; the first is on line 8.\n"
     "  The gauge list holds at most one such line.\n" +
         kClosing},
    {"end date before start date",
     [](const Catchment& c) {
       // The end is one day before the start, the smallest gap that must be refused; equal dates
       // are a valid one-day run.
       c.rainfile("     1\n     0\nsub.dat\n01/01/2000\n31/12/1999\nG1\n");
     },
     "\nINPUT ERROR:\n  Ending date (31-12-1999) on line 5 of ..\\catchments\\creek\\rainfile.par "
     "occurs before starting date (01-01-2000).\n" +
         kClosing},
    {"month outside 1 to 12",
     [](const Catchment& c) {
       c.rainfile("     1\n     0\nsub.dat\n01/13/2000\n03/01/2001\nG1\n");
     },
     "\nINPUT ERROR:\n  Starting date (01-13-2000) on line 4 of "
     "..\\catchments\\creek\\rainfile.par has no month 13.\n"},
    {"number that does not read",
     [](const Catchment& c) { c.rainfile("     1\n  five\n" + kPar.substr(13)); },
     "I/O error on channel 10, file ..\\catchments\\creek\\rainfile.par: line 2: the map-zone "
     "number cannot be read from \"  five\"\n"},
    {"end of file within lines 1 to 5",
     [](const Catchment& c) { c.rainfile("     1\n     0\nsub.dat\n"); },
     "rainfile.par: end of file before line 4 (the starting date)\n"},
    {"subcatchment header without its end",
     [](const Catchment& c) { c.subfile("title\ncolumns\n", "sub.dat"); },
     "I/O error on channel 11, file ..\\catchments\\creek\\sub.dat: end of file in the header"},
    {"fewer subcatchment lines than the largest number",
     [](const Catchment& c) {
       // The largest number, 3, sets the expected count, but only two lines follow: hence "2 of
       // the 3".
       c.subfile("h\n\n   1 0 1 1 1 1 1 1\n   3 0 1 1 1 1 1 1\n", "sub.dat");
     },
     "sub.dat: end of file after 2 of the 3 subcatchment lines\n"},
    {"subcatchment line that does not read",
     [](const Catchment& c) { c.subfile("h\n\n   1 0 x 1 1 1 1 1\n", "sub.dat"); },
     "sub.dat: line 3: a value of the subcatchment line cannot be read\n"},
    {"subcatchment number outside 1 to NSUB",
     // Columns 1 to 4 give 1; the line's first value is 12345.
     [](const Catchment& c) { c.subfile("h\n\n   12345 0 1 1 1 1 1 1\n", "sub.dat"); },
     "\nINPUT ERROR:\n  Subcatchment number 12345 on line 3 of ..\\catchments\\creek\\sub.dat "
     "lies outside 1 to 1 (NORTHS).\n"},
    {"subcatchment given twice",
     [](const Catchment& c) {
       // Two lines satisfy the count of 2, so the repeated number itself has to be noticed, not a
       // shortage of lines.
       c.subfile("h\n\n   2 0 1 1 1 1 1 1\n   2 0 1 1 1 1 1 1\n", "sub.dat");
     },
     "\nINPUT ERROR:\n  Subcatchment 2 is given twice, on lines 3 and 4 of "
     "..\\catchments\\creek\\sub.dat.\n"},
    {"gauge named like the catchment",
     [](const Catchment& c) {
       c.rainfile(kPar + "creek\n");
       // Writes the same path as the output `creek.bin`, replacing its "earlier output" text. The
       // snapshot comes later and therefore holds this series.
       c.gauge("creek", 0, 0, kJan1, kJan1, {1});
     },
     "\nINPUT ERROR:\n  Gauge creek on line 10 of ..\\catchments\\creek\\rainfile.par has the name "
     "of the catchment: its series ..\\archive\\raindata\\creek.bin would be replaced by the "
     "subcatchment rainfall file.\n"},
    // Python: date(2000,1,1) + timedelta(days=1, 2) give 02-01-2000 and 03-01-2000.
    {"gauge series cut short",
     [](const Catchment& c) {
       c.gauge("G2", 300, 300, kJan1, kJan1 + 2, {4, 5});
     },
     "\nINPUT ERROR:\n  The rain-gauge series ..\\archive\\raindata\\G2.bin is cut short:\n"
     "  its header gives the period 01-01-2000 to 03-01-2000, but the file holds days up to "
     "02-01-2000 only.\n" +
         kClosing},
    {"gauge series holding no value",
     [](const Catchment& c) { c.gauge("G1", 0, 0, kJan1, kJan1 + 2, {}); },
     "\nINPUT ERROR:\n  The rain-gauge series ..\\archive\\raindata\\G1.bin is cut short:\n"
     "  its header gives the period 01-01-2000 to 03-01-2000, but the file holds no day of it.\n" +
         kClosing},
    {"reserve gauge series cut short",
     [](const Catchment& c) {
       // Three values from 22-12-1999 reach 24-12-1999, so the header overlaps the run while the
       // stored days all precede it.
       c.gauge("R1", 150, 150, kJan1 - 10, kJan1 + 2, {7, 8, 9});
     },
     "  its header gives the period 22-12-1999 to 03-01-2000, but the file holds days up to "
     "24-12-1999 only.\n" +
         kClosing},
    {"cut short a gauge whose period misses the run",
     [](const Catchment& c) { c.gauge("G2", 300, 300, kJan1 + 100, kJan1 + 102, {4}); },
     "  its header gives the period 10-04-2000 to 12-04-2000, but the file holds days up to "
     "10-04-2000 only.\n" +
         kClosing},
    {"gauge series with a cut-off last record",
     [](const Catchment& c) {
       // A 64-byte header and three 16-byte records make 112 bytes. Dropping one leaves the last
       // value's four bytes intact but its record incomplete, so the third day does not count.
       std::string b = series_bytes(300, 300, kJan1, kJan1 + 2, {4, 5, 6});
       b.resize(b.size() - 1);
       write_file(c.raindata() / "G2.bin", b);
     },
     "but the file holds days up to 02-01-2000 only.\n" + kClosing},
    {"missing output directory", [](const Catchment& c) { fs::remove_all(c.climdata()); },
     "I/O error on channel 20, file ..\\archive\\climdata\\creekpc.rai: cannot open the file"},
};

TEST(QuillapErrors, BadInputEndsTheRunAndTouchesNoOutput) {
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.what);
    Catchment c;
    write_valid(c);
    k.spoil(c);
    // Taken after the damage, since a spoiled or deleted input would otherwise show up as a
    // difference.
    const auto before = c.snapshot();
    const RunResult r = run_tool(c, {k.name});
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.console.find(k.message), std::string::npos) << r.console;
    EXPECT_EQ(r.console.substr(r.console.size() - kClosing.size()), kClosing);
    // Compares names as well as contents, inputs included, so a leftover temporary file in these
    // directories fails too.
    EXPECT_EQ(c.snapshot(), before);
  }
}

// A start or end date of "rainfile.par" that is no calendar date: refused with the line named,
// before any output is touched (a year 0 would otherwise make a period of some 730,000 days).
TEST(QuillapErrors, DatesThatAreNoCalendarDateAreRefused) {
  const std::string par = "..\\catchments\\creek\\rainfile.par";
  auto start = [&](const std::string& date, const std::string& why) {
    return "  Starting date (" + date + ") on line 4 of " + par + " " + why + ".\n";
  };
  auto end = [&](const std::string& date, const std::string& why) {
    return "  Ending date (" + date + ") on line 5 of " + par + " " + why + ".\n";
  };
  struct DateCase {
    const char* what;
    std::string line4, line5, details;
  };
  // Expected dates show day and month as two zero-filled digits and the year right-aligned in four
  // columns. Day -1 would need a sign and two digits, so it prints as "**" and only the reason
  // gives its value. One reason is given per date: the blank line has day, month and year 0, yet
  // only the month is named.
  const DateCase cases[] = {
      {"day 0", "00/01/2000", "03/01/2000", start("00-01-2000", "has no day 0 in its month")},
      {"negative day", "-1/01/2000", "03/01/2000",
       start("**-01-2000", "has no day -1 in its month")},
      {"31 April", "01/01/2000", "31/04/2000", end("31-04-2000", "has no day 31 in its month")},
      {"29 February of a common year", "01/01/2000", "29/02/2001",
       end("29-02-2001", "has no day 29 in its month")},
      {"29 February 1900", "29/02/1900", "03/01/2000",
       start("29-02-1900", "has no day 29 in its month")},
      {"day 32", "32/01/2000", "03/02/2000", start("32-01-2000", "has no day 32 in its month")},
      {"month 0", "01/00/2000", "03/01/2000", start("01-00-2000", "has no month 0")},
      {"month 13", "01/01/2000", "01/13/2000", end("01-13-2000", "has no month 13")},
      {"year 0", "01/01/0000", "03/01/2000",
       start("01-01-   0", "has the year 0, outside 1 to 9999")},
      {"negative year", "01/01/2000", "01/01/  -5",
       end("01-01-  -5", "has the year -5, outside 1 to 9999")},
      {"blank year", "01/01/    ", "03/01/2000",
       start("01-01-   0", "has the year 0, outside 1 to 9999")},
      {"blank start line", "", "03/01/2000", start("00-00-   0", "has no month 0")},
      {"both dates", "01/01/0000", "31/06/2000",
       start("01-01-   0", "has the year 0, outside 1 to 9999") +
           end("31-06-2000", "has no day 31 in its month")},
  };
  for (const DateCase& k : cases) {
    SCOPED_TRACE(k.what);
    Catchment c;
    write_valid(c);
    c.rainfile("     1\n     0\nsub.dat\n" + k.line4 + "\n" + k.line5 + "\nG1\nG2\nr\nR1\n");
    const auto before = c.snapshot();
    const RunResult r = run_tool(c);
    EXPECT_NE(r.status, 0);
    // Heading, details and closing line must be adjacent, which rules out a further complaint. The
    // year -5 row, for instance, must not also report an end before the start.
    EXPECT_NE(r.console.find("\nINPUT ERROR:\n" + k.details + kClosing), std::string::npos)
        << r.console;
    EXPECT_EQ(c.snapshot(), before);
  }
}

// The same catchment runs once the fault is mended, and then replaces all five outputs.
TEST(QuillapErrors, ValidCatchmentReplacesTheOutputs) {
  Catchment c;
  write_valid(c);
  const RunResult r = run_tool(c);
  ASSERT_EQ(r.status, 0) << r.console;
  for (const auto& p : c.outputs()) {
    // Looks only for the old marker text; what the new files contain is not checked here.
    EXPECT_EQ(read_file(p).find("earlier output"), std::string::npos) << p;
  }
}

}  // namespace
}  // namespace brimot::quillap::testing
