// The converter run over a list: layouts, the series' first and last line, values, messages.
// Day numbers below were taken from Python: (date(y, m, d) - date(1900, 12, 31)).days.
#include <cstdio>

#include "dorvix_fixture.h"
#include "io/series_file.h"

namespace brimot::testing {
namespace {

// Day 1 of this count is 1 January 1901. The years 1901 to 1974 hold 74 * 365 + 18 leap days =
// 27028 days, which puts 1 January 1975 at 27029. The tests write their expected first and last
// days as offsets from it.
constexpr int32_t k1Jan1975 = 27029;
// Expected values are compared through vector equality, so the missing mark has to be an ordinary
// float: a NaN would not equal itself and every comparison with a missing day would fail.
constexpr float M = io::kMissing;

// A waw data line: station, hour, date, value (F11.3 in columns 24-34), code (I5, 35-39).
std::string waw(int d, int m, int y, double v, int code) {
  char b[64];
  // The fixed text takes columns 1-13 and the date 14-23, which puts the value at 24. The printf
  // widths are minimums: a value of more than 11 characters, such as 10000000.000, would push the
  // code out of its columns.
  std::snprintf(b, sizeof b, "612014 00:00 %02d/%02d/%04d%11.3f%5d", d, m, y, v, code);
  return b;
}

// A csv data line: date in columns 10-19, value (F12.3, 21-32), code (I7, 34-40).
std::string csv(int d, int m, int y, double v, int code) {
  char b[64];
  // The two literal commas fall on columns 20 and 33, between the fields. As in waw(), a value
  // wider than its field (12 characters here) would shift the code to the right.
  std::snprintf(b, sizeof b, "00:00:00_%02d/%02d/%04d,%12.3f,%7d", d, m, y, v, code);
  return b;
}

// The three header lines end with a line break, so data lines can be appended directly with +. A
// csv text built without this head is a different input.
const std::string kCsvHead = join_lines(
    {"\"Time\",\"612014  \"\t", "\"And\",\"Discharge (ML)\"", "\"Date\",\"Total\",\"Qual"});

// The same five days of flow at one site in each of the seven layouts, written from the
// column tables: 12.5, 0.25, missing (code 255, or a negative raw value), 3.75, 100.5.
struct LayoutFixture {
  const char* name;
  std::string text;
};
// Other tests pick entries by index: 0 is the reference for the byte comparison, 2 the waw text
// and 6 the csv text, so a new layout belongs at the end. Two layouts differ in content: wcm holds
// values a thousand times larger (12500.000 for 12.5), and raw has a day number and no code, so
// its missing day is marked by the negative value alone.
const LayoutFixture kSameSeries[] = {
    {"s612014a.swr",
     join_lines(
         {"H 2 024:00:00 08/08/197224:00:00 03/12/198214 1",
          "    1  24:00:00 01/01/1975       12.50  1", "    2  24:00:00 02/01/1975        0.25  2",
          "    3  24:00:00 03/01/1975      -99.99255", "    4  24:00:00 04/01/1975        3.75  1",
          "    5  24:00:00 05/01/1975      100.50  4"})},
    {"s612014b.hyd",
     join_lines({"612014      1    1 00:00:00_01/01/1975 00:00:00_02/01/1975 TOT    1    12.500",
                 "612014      1    1 00:00:00_02/01/1975 00:00:00_03/01/1975 TOT    2     0.250",
                 "612014      1    1 00:00:00_03/01/1975 00:00:00_04/01/1975 TOT  255   -99.990",
                 "612014      1    1 00:00:00_04/01/1975 00:00:00_05/01/1975 TOT    1     3.750",
                 "612014      1    1 00:00:00_05/01/1975 00:00:00_06/01/1975 TOT    4   100.500"})},
    {"s612014c.waw",
     join_lines(
         {"612014 00:00 01/01/1975     12.500    1", "612014 00:00 02/01/1975      0.250    2",
          "612014 00:00 03/01/1975    -99.990  255", "612014 00:00 04/01/1975      3.750    1",
          "612014 00:00 05/01/1975    100.500    4"})},
    {"s612014d.wml", join_lines({"612014    151 19750101000000      12.500   1",
                                 "612014    151 19750102000000       0.250   2",
                                 "612014    151 19750103000000     -99.990 255",
                                 "612014    151 19750104000000       3.750   1",
                                 "612014    151 19750105000000     100.500   4"})},
    {"s612014e.wcm", join_lines({"612014    151 19750101000000   12500.000   1",
                                 "612014    151 19750102000000     250.000   2",
                                 "612014    151 19750103000000       0.000 255",
                                 "612014    151 19750104000000    3750.000   1",
                                 "612014    151 19750105000000  100500.000   4"})},
    {"s612014f.raw", join_lines({"27029     12.500", "27030      0.250", "27031    -99.990",
                                 "27032      3.750", "27033    100.500"})},
    {"s612014g.csv", kCsvHead + join_lines({"00:00:00_01/01/1975,      12.500,      1",
                                            "00:00:00_02/01/1975,       0.250,      2",
                                            "00:00:00_03/01/1975,     -99.990,    255",
                                            "00:00:00_04/01/1975,       3.750,      1",
                                            "00:00:00_05/01/1975,     100.500,      4"})},
};

// gfortran's output of the flow inventory format for this series.
const std::string kFlowLine =
    "                612014                    6120000   400000  daily-24:00  TCM  "
    "01.01.1975-05.01.1975     1\n";

// Fits flow inputs with a three-letter suffix: "s612014a.swr" gives "flowdata/s612014a.bin". Tests
// that use another quantity build the path themselves.
std::string bin_of(const char* name) {
  const std::string n(name);
  return "flowdata/" + n.substr(0, n.size() - 4) + ".bin";
}

// One run converts all seven inputs. Each result is checked against literal expectations and then
// byte for byte against the first one, so an error shared by all layouts shows up as well as a
// difference between them.
TEST(Dorvix, SevenLayoutsOfOneSeriesGiveIdenticalFilesAndInventoryLines) {
  Workspace w;
  std::string list;
  for (const LayoutFixture& f : kSameSeries) {
    w.put(std::string("flowdata/") + f.name, f.text);
    list += std::string("6120000 400000 ") + f.name + "\n";
  }
  w.list(list);
  const auto r = w.run();
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("  7 binary files successfully created out of  7 requested.\n"),
            std::string::npos)
      << r.out;

  // The series files carry no trace of the input's name or layout; that is what lets one file
  // serve as reference for the other six.
  const std::string reference = read_file(w.at(bin_of(kSameSeries[0].name)));
  for (const LayoutFixture& f : kSameSeries) {
    SCOPED_TRACE(f.name);
    const Decoded d = w.series(bin_of(f.name));
    // Four leading records (north, east, first day, last day) and five daily values make 9 records
    // of 16 bytes, 144 in all. The missing third day takes a record like the others.
    EXPECT_EQ(d.bytes, 16u * 9);
    EXPECT_EQ(d.north, 6120000);
    EXPECT_EQ(d.east, 400000);
    EXPECT_EQ(d.first, k1Jan1975);
    EXPECT_EQ(d.last, k1Jan1975 + 4);
    EXPECT_EQ(d.values, (std::vector<float>{12.5f, 0.25f, M, 3.75f, 100.5f}));
    EXPECT_TRUE(d.padding_zero);
    EXPECT_EQ(read_file(w.at(bin_of(f.name))), reference);
  }
  std::string seven;
  // Each converted entry adds one line. The letter that tells the input names apart (a to g) does
  // not show in it, so the seven lines are equal.
  for (int i = 0; i < 7; ++i) seven += kFlowLine;
  EXPECT_EQ(read_file(w.at("dorvix.out")), seven);
}

TEST(Dorvix, ConsoleReportOfOneEntry) {
  Workspace w;
  w.put("flowdata/s612014g.csv", kSameSeries[6].text);
  w.list("6120000 400000 s612014g.csv\n");
  const auto r = w.run();
  EXPECT_EQ(r.status, 0);
  // The whole output is compared, so any added, dropped or moved line fails here. The workspace is
  // new and holds no older series file, hence no warning about a deletion. Paths are shown with a
  // backslash although the files are opened under a forward slash.
  EXPECT_EQ(r.out,
            "\n\n\n"
            " Reading flowdata\\s612014g.csv ...\n"
            "\n"
            "Completed writing... flowdata\\s612014g.bin:      5 records.\n"
            "   Located at     6120000      400000\n"
            "  Starts  01-01-1975;  First record:    12.50000\n"
            "  Ends    05-01-1975;  Last record:    100.50000\n"
            " Number of missing data points:            1\n"
            "\n\n\nProgram terminated normally.\n"
            "  1 binary files successfully created out of  1 requested.\n\n");
}

// A reading hour of 9 moves the series back one day, so a first line dated 01/01/1975 gives day
// 27028, 31 December 1974, and the inventory shows 09. The other hours tried, 0, 12 and blank,
// leave the day alone and are shown as 24.
TEST(Dorvix, ReadingHourNineShiftsTheFirstDay) {
  struct Case {
    const char* what;
    const char* name;
    std::string text;
    int32_t first;
    const char* hour;  // as the inventory line shows it
  };
  const std::string swr_rain_days = join_lines(
      {"    1  09:00:00 01/01/1975      6.6  1", "    2  09:00:00 02/01/1975      1.3  1"});
  auto swr_flow = [](const std::string& line1) {
    return join_lines({line1, "    1  24:00:00 01/01/1975       12.50  1",
                       "    2  24:00:00 02/01/1975        0.25  1"});
  };
  const Case cases[] = {
      {"swr rain read at 9", "m509124.swr",
       join_lines({"H 2 009:00:00 08/08/1972"}) + swr_rain_days, k1Jan1975 - 1, "09"},
      {"hour 09 of a flow series", "s1.swr", swr_flow("H 2 009:00:00 08/08/1972"), k1Jan1975 - 1,
       "09"},
      {"hour 00", "s2.swr", swr_flow("H 2 000:00:00 08/08/1972"), k1Jan1975, "24"},
      {"hour 12", "s3.swr", swr_flow("H 2 012:00:00 08/08/1972"), k1Jan1975, "24"},
      {"hour 24", "s4.swr", swr_flow("H 2 024:00:00 08/08/1972"), k1Jan1975, "24"},
      {"blank hour", "s5.swr", swr_flow("H 2 0  :00:00 08/08/1972"), k1Jan1975, "24"},
      {"line 1 too short for the hour", "s6.swr", swr_flow("H"), k1Jan1975, "24"},
      {"csv rain is read at 9", "m7.csv",
       kCsvHead + join_lines({csv(1, 1, 1975, 6.6, 1), csv(2, 1, 1975, 1.3, 1)}), k1Jan1975 - 1,
       "09"},
      {"csv flow at 24", "s8.csv",
       kCsvHead + join_lines({csv(1, 1, 1975, 6.6, 1), csv(2, 1, 1975, 1.3, 1)}), k1Jan1975, "24"},
      {"raw rain takes its day numbers as written", "m9.raw",
       join_lines({"27029 6.6", "27030 1.3"}), k1Jan1975, "24"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workspace w;
    // The directory has to agree with the first letter of the name, because the list gives the
    // name alone. Here m stands for rain, and the remaining cases are flow.
    const std::string flux = c.name[0] == 'm' ? "rain" : "flow";
    w.put(flux + "data/" + c.name, c.text);
    w.list(std::string("1 2 ") + c.name + "\n");
    const auto r = w.run();
    // A failed ASSERT returns from the whole test, so the cases after it are not run; the EXPECT
    // lines below let the loop go on.
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string n(c.name);
    const Decoded d = w.series(flux + "data/" + n.substr(0, n.size() - 4) + ".bin");
    EXPECT_EQ(d.first, c.first);
    EXPECT_EQ(d.last, c.first + 1);
    // The field "daily-24:00" begins at offset 60 of the inventory line, after 16 blanks and the
    // station (22), the north value (49) and the east value (58) with two more blanks. Changing
    // any earlier column width moves it. substr throws if the file is shorter than 60 characters.
    EXPECT_EQ(read_file(w.at("dorvix.out")).substr(60, 11), std::string("daily-") + c.hour + ":00")
        << read_file(w.at("dorvix.out"));
  }
}

TEST(Dorvix, HeaderLinesAreSkippedAndDatesAfterTheFirstAreNotRead) {
  Workspace w;
  // Two header lines; the third data line skips a week, the fourth repeats a date: the series
  // counts on by days from its first line.
  w.put("flowdata/s612014.waw",
        join_lines({"Station 612014", "Date       Value  Qual", waw(1, 1, 1975, 1.0, 1),
                    waw(2, 1, 1975, 2.0, 1), waw(10, 1, 1975, 3.0, 1), waw(10, 1, 1975, 4.0, 1)}));
  w.list("1 2 s612014.waw\n");
  ASSERT_EQ(w.run().status, 0);
  const Decoded d = w.series("flowdata/s612014.bin");
  EXPECT_EQ(d.first, k1Jan1975);
  // Four lines give days 27029 to 27032, that is 1 to 4 January, although the last two lines are
  // dated the 10th. A line's position, not its date, decides which day it fills.
  EXPECT_EQ(d.last, k1Jan1975 + 3);
  EXPECT_EQ(d.values, (std::vector<float>{1.f, 2.f, 3.f, 4.f}));
}

// The same text goes through five entries. As wcm it is divided for flow, salt and nitrogen, 12500
// becoming 12.5, and left alone for rain; as wml it stays 12500 even for flow. The division thus
// depends on layout and quantity together.
TEST(Dorvix, WcmValuesAreDividedByAThousandExceptRain) {
  const std::string wcm = join_lines({"612014    151 19750101000000   12500.000   1",
                                      "612014    151 19750102000000     250.000   1"});
  struct Case {
    const char* file;
    const char* bin;
    std::vector<float> want;
  };
  const Case cases[] = {
      {"flowdata/s1.wcm", "flowdata/s1.bin", {12.5f, 0.25f}},
      {"saltdata/t1.wcm", "saltdata/t1.bin", {12.5f, 0.25f}},
      {"nitrdata/n1tn.wcm", "nitrdata/n1tn.bin", {12.5f, 0.25f}},
      {"raindata/m1.wcm", "raindata/m1.bin", {12500.f, 250.f}},
      {"flowdata/s2.wml", "flowdata/s2.bin", {12500.f, 250.f}},
  };
  Workspace w;
  std::string list;
  for (const Case& c : cases) {
    w.put(c.file, wcm);
    // The list gets the bare file name; the converter finds the directory from the name. All
    // entries share one run, so their series names must differ, as s1 and s2 do in flowdata.
    list += std::string("1 2 ") + fs::path(c.file).filename().string() + "\n";
  }
  w.list(list);
  ASSERT_EQ(w.run().status, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(w.series(c.bin).values, c.want);
  }
}

// The series runs from the first accepted line to the last one that keeps it open. Lines before
// and after are left out; a line in between that is not accepted stays as a missing day, because
// dropping it would move every later value to a wrong date. Which codes are accepted depends on
// the layout: 5 and 6 count in csv and not in waw, while 10 and 82 swap roles between the two.
TEST(Dorvix, WhereTheSeriesStartsAndEnds) {
  struct Case {
    const char* what;
    const char* name;
    std::string text;
    int32_t first;
    std::vector<float> values;
  };
  const auto head = kCsvHead;
  // In the first case day 27029 has code -1 and is passed over, so the series starts at 27030; the
  // 3.0 with code -1 three lines later is kept as it is, since an accepted line follows. In the
  // raw case 27029 and 27033 fall away at the ends, while -5.0 on 27031 becomes missing because
  // 27032 is accepted after it.
  const Case cases[] = {
      {"a negative code keeps its value but neither starts nor keeps the series open",
       "s1.waw",
       join_lines({waw(1, 1, 1975, 9.0, -1), waw(2, 1, 1975, 1.0, 1), waw(3, 1, 1975, 2.0, 1),
                   waw(4, 1, 1975, 3.0, -1), waw(5, 1, 1975, 4.0, 1)}),
       k1Jan1975 + 1,
       {1.f, 2.f, 3.f, 4.f}},
      {"outside csv, code 10 starts the series with a missing value and closes it later",
       "s2.waw",
       join_lines({waw(1, 1, 1975, 9.0, 10), waw(2, 1, 1975, 1.0, 1), waw(3, 1, 1975, 2.0, 10)}),
       k1Jan1975,
       {M, 1.f}},
      {"in csv, code 82 does the same and code 10 is kept",
       "s3.csv",
       head + join_lines(
                  {csv(1, 1, 1975, 9.0, 82), csv(2, 1, 1975, 1.0, 10), csv(3, 1, 1975, 2.0, 82)}),
       k1Jan1975,
       {M, 1.f}},
      {"outside csv, code 82 keeps the series open and its value",
       "s4.waw",
       join_lines({waw(1, 1, 1975, 1.0, 1), waw(2, 1, 1975, 2.0, 82), waw(3, 1, 1975, 3.0, 5)}),
       k1Jan1975,
       {1.f, 2.f}},
      {"codes 5 and 6 belong to csv only",
       "s5.csv",
       head +
           join_lines({csv(1, 1, 1975, 1.0, 5), csv(2, 1, 1975, 2.0, 6), csv(3, 1, 1975, 3.0, 7)}),
       k1Jan1975,
       {1.f, 2.f}},
      {"trailing lines that close the series are left out, a blank line among them",
       "s6.waw",
       join_lines({waw(1, 1, 1975, 1.0, 1), waw(2, 1, 1975, 2.0, 1), waw(3, 1, 1975, 3.0, 255),
                   waw(4, 1, 1975, 4.0, 0), ""}),
       k1Jan1975,
       {1.f, 2.f}},
      {"lines before the first accepted one are passed over",
       "s7.waw",
       join_lines({waw(1, 1, 1975, 1.0, 255), waw(2, 1, 1975, 2.0, 0), waw(3, 1, 1975, 3.0, 2),
                   waw(4, 1, 1975, 4.0, 3)}),
       k1Jan1975 + 2,
       {3.f, 4.f}},
      {"a day in an unknown code inside the series is missing",
       "s8.waw",
       join_lines({waw(1, 1, 1975, 1.0, 1), waw(2, 1, 1975, 2.0, 151), waw(3, 1, 1975, 3.0, 1)}),
       k1Jan1975,
       {1.f, M, 3.f}},
      {"raw: negative values are missing and close the series",
       "s9.raw",
       join_lines({"27029 -1.0", "27030 1.0", "27031 -5.0", "27032 2.0", "27033 -1.0"}),
       k1Jan1975 + 1,
       {1.f, M, 2.f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workspace w;
    w.put(std::string("flowdata/") + c.name, c.text);
    w.list(std::string("1 2 ") + c.name + "\n");
    const auto r = w.run();
    ASSERT_EQ(r.status, 0) << r.out;
    const Decoded d = w.series(bin_of(c.name));
    EXPECT_EQ(d.first, c.first);
    // Missing days count here too: {1, M, 3} starting at 27029 has to end at 27031. This ties the
    // day range in the leading records to the number of values written.
    EXPECT_EQ(d.last, c.first + static_cast<int32_t>(c.values.size()) - 1);
    EXPECT_EQ(d.values, c.values);
  }
}

TEST(Dorvix, UnreadableCsvLines) {
  const std::string good =
      join_lines({csv(1, 1, 1975, 1.0, 1), csv(2, 1, 1975, 2.0, 1), csv(3, 1, 1975, 3.0, 1)});
  // "   bad value" fills the 12 value columns exactly, so the date and code around it stay
  // readable and the value is the one field that fails. The repeated copies carry the same date,
  // which does not matter because days are counted by position.
  const std::string bad = "00:00:00_04/01/1975,   bad value,      1\n";
  auto bad_lines = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += bad;
    return s;
  };
  struct Case {
    const char* what;
    std::string text;
    std::vector<float> values;
  };
  // At the end of a csv file the number of unreadable lines decides: one is left out, two or three
  // become missing days, four are left out again. Inside the file each one becomes a missing day,
  // so after three good days and five bad ones the next value falls on 9 January, the date its own
  // line gives.
  const Case cases[] = {
      {"one trailing line is left out", good + bad_lines(1), {1.f, 2.f, 3.f}},
      {"two trailing lines become missing days", good + bad_lines(2), {1.f, 2.f, 3.f, M, M}},
      {"three trailing lines become missing days", good + bad_lines(3), {1.f, 2.f, 3.f, M, M, M}},
      {"four trailing lines are left out", good + bad_lines(4), {1.f, 2.f, 3.f}},
      {"a long run inside the file keeps the data after it",
       good + bad_lines(5) + join_lines({csv(9, 1, 1975, 9.0, 1), csv(10, 1, 1975, 10.0, 1)}),
       {1.f, 2.f, 3.f, M, M, M, M, M, 9.f, 10.f}},
      {"a single unreadable line inside closes the series only for itself",
       good + bad_lines(1) + join_lines({csv(5, 1, 1975, 5.0, 1)}),
       {1.f, 2.f, 3.f, M, 5.f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workspace w;
    w.put("flowdata/s1.csv", kCsvHead + c.text);
    w.list("1 2 s1.csv\n");
    const auto r = w.run();
    ASSERT_EQ(r.status, 0) << r.out;
    const Decoded d = w.series("flowdata/s1.bin");
    EXPECT_EQ(d.first, k1Jan1975);
    EXPECT_EQ(d.values, c.values);
  }
}

// In waw the line also takes its day: the third value is missing and 4.0 stays on 4 January. The
// second entry shows that the bad line does not stop the run or spill over into the next input.
TEST(Dorvix, UnreadableLineInsideANonCsvSeriesIsAMissingDay) {
  Workspace w;
  w.put("flowdata/s1.waw", join_lines({waw(1, 1, 1975, 1.0, 1), waw(2, 1, 1975, 2.0, 1),
                                       "612014 00:00 03/01/1975  bad value    1",
                                       waw(4, 1, 1975, 4.0, 1), waw(5, 1, 1975, 5.0, 1)}));
  w.put("flowdata/s2.csv", kSameSeries[6].text);
  w.list("1 2 s1.waw\n3 4 s2.csv\n");
  const auto r = w.run();
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(w.series("flowdata/s1.bin").values, (std::vector<float>{1.f, 2.f, M, 4.f, 5.f}));
  EXPECT_EQ(w.series("flowdata/s2.bin").values.size(), 5u);
  EXPECT_NE(r.out.find("  2 binary files successfully created out of  2 requested."),
            std::string::npos);
}

// Here the unreadable field is the date of the first data line. The run goes on and the series
// starts at the next line, one day later, but the user gets sample lines of the layout, once,
// between the "Reading" and "Completed writing" messages.
TEST(Dorvix, UnreadableLinesBeforeTheSeriesShowTheLayoutHelp) {
  Workspace w;
  w.put("flowdata/s1.waw", join_lines({"612014 00:00 xx/01/1975      1.000    1",
                                       waw(2, 1, 1975, 2.0, 1), waw(3, 1, 1975, 3.0, 1)}));
  w.list("1 2 s1.waw\n");
  const auto r = w.run();
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(w.series("flowdata/s1.bin").first, k1Jan1975 + 1);
  const std::string help =
      " Reading flowdata\\s1.waw ...\n"
      "\n"
      " Probable problem with the format of the data. The format of the data being fixed, "
      "could you please match it as below\n"
      "  .waw data, the format is given by :\n"
      " 612014 00:00 27/03/1975      0.000  255\t\t\t\t\t\t\t\t\t   \n"
      " 612014 00:00 28/03/1975      0.000    1\t\t\t\t\t\t\t\t\t   \n"
      "\n"
      "\n"
      "Completed writing... ";
  EXPECT_NE(r.out.find(help), std::string::npos) << r.out;
  EXPECT_EQ(count_of(r.out, "Probable problem"), 1);
}

TEST(Dorvix, InputsWithoutAnyDataLineAreSeriesWithoutData) {
  struct Case {
    const char* name;
    std::string text;
  };
  // Covers files of no length, files with header lines alone, and a file whose single data line
  // has a code that is not accepted. None of them may stop the run: the good csv entry comes last
  // in the list so that its result proves this.
  const Case cases[] = {
      {"s1.swr", ""},
      {"s2.hyd", ""},
      {"s3.csv", ""},
      {"s4.raw", ""},
      {"s5.waw", join_lines({"Station 612014", "Date Value Qual"})},
      {"s6.csv", kCsvHead},
      {"s7.wml", join_lines({"612014    151 19750101000000      12.500 255"})},  // nothing accepted
  };
  Workspace w;
  std::string list;
  for (const Case& c : cases) {
    w.put(std::string("flowdata/") + c.name, c.text);
    list += std::string("1 2 ") + c.name + "\n";
  }
  w.put("flowdata/s612014z.csv", kSameSeries[6].text);
  w.list(list + "6120000 400000 s612014z.csv\n");
  const auto r = w.run();
  ASSERT_EQ(r.status, 0) << r.out;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bin = bin_of(c.name);
    const Decoded d = w.series(bin);
    // 64 bytes are the four leading records with no value after them. The coordinates from the
    // list are still written, and the first and last day are equal.
    EXPECT_EQ(d.bytes, 64u);
    EXPECT_EQ(d.first, d.last);
    EXPECT_EQ(d.north, 1);
    // "flowdata" has 8 characters, so position 8 is the slash; it is replaced by the backslash
    // that the messages use.
    std::string b = bin.substr(0, 8) + "\\" + bin.substr(9);
    EXPECT_NE(r.out.find(" The file " + b + " contains no data because of the quality\n"),
              std::string::npos)
        << r.out;
  }
  // Series without data add no inventory line, so just the last entry appears, yet they count as
  // created: 7 + 1 = 8.
  EXPECT_EQ(read_file(w.at("dorvix.out")), kFlowLine);
  EXPECT_NE(r.out.find("  8 binary files successfully created out of  8 requested."),
            std::string::npos);
}

// One day has the same first and last day, as a series without data does, and gets the same
// message. Its value is nevertheless in the file: 5 records of 16 bytes make 80. With no line to
// add, an existing dorvix.out keeps its content.
TEST(Dorvix, SeriesOfOneDayIsReportedWithoutDataAndLeavesTheInventoryAlone) {
  Workspace w;
  w.put("dorvix.out", "kept from before\n");
  w.put("flowdata/s1.waw", join_lines({waw(1, 1, 1975, 7.5, 1), waw(2, 1, 1975, 2.0, 255)}));
  w.list("1 2 s1.waw\n");
  const auto r = w.run();
  ASSERT_EQ(r.status, 0);
  const Decoded d = w.series("flowdata/s1.bin");
  EXPECT_EQ(d.bytes, 80u);
  EXPECT_EQ(d.first, k1Jan1975);
  EXPECT_EQ(d.last, k1Jan1975);
  EXPECT_EQ(d.values, std::vector<float>{7.5f});
  EXPECT_NE(r.out.find(" The file flowdata\\s1.bin contains no data because of the quality"),
            std::string::npos);
  EXPECT_EQ(read_file(w.at("dorvix.out")), "kept from before\n");
}

TEST(Dorvix, ASecondRunReplacesEverySeriesFile) {
  Workspace w;
  w.put("flowdata/s612014c.waw", kSameSeries[2].text);
  w.put("flowdata/s612014g.csv", kSameSeries[6].text);
  w.list("6120000 400000 s612014c.waw\n6120000 400000 s612014g.csv\n");
  // The old inventory is made longer than the new one, so a file overwritten in place without
  // being cut would leave a tail behind and fail the comparison, as would appending.
  w.put("dorvix.out", "an older inventory, longer than the new one will be\n\n\n\n\n\n\n\n\n\n");
  ASSERT_EQ(w.run().status, 0);
  EXPECT_EQ(read_file(w.at("dorvix.out")), kFlowLine + kFlowLine);

  // The second time one input is shorter: nothing of its old series survives.
  w.put("flowdata/s612014c.waw", join_lines({waw(1, 1, 1975, 1.0, 1), waw(2, 1, 1975, 2.0, 1)}));
  const auto r = w.run();
  ASSERT_EQ(r.status, 0);
  // The name is padded to 33 columns in the warning and not in the "Reading" line after it. The
  // order matters too: the warning stands directly before the message of the entry it belongs to.
  EXPECT_NE(
      r.out.find(" WARNING: deleting a pre-existing file, " + pad("flowdata\\s612014c.bin", 33) +
                 "\n Reading flowdata\\s612014c.waw ...\n"),
      std::string::npos)
      << r.out;
  EXPECT_EQ(count_of(r.out, "WARNING: deleting a pre-existing file, "), 2);
  // The old series had five days. Two values here mean that the file was replaced as a whole; the
  // other entry, whose input did not change, gives its five days again.
  EXPECT_EQ(w.series("flowdata/s612014c.bin").values, (std::vector<float>{1.f, 2.f}));
  EXPECT_EQ(w.series("flowdata/s612014g.bin").values.size(), 5u);
  // No temporary file is left in the directory.
  EXPECT_EQ(std::distance(fs::directory_iterator(w.at("flowdata")), fs::directory_iterator()), 4);
}

TEST(Dorvix, BadEntriesAreReportedAndTheOthersConverted) {
  Workspace w;
  w.put("flowdata/s612014g.csv", kSameSeries[6].text);
  w.put("flowdata/S612014.csv", kSameSeries[6].text);
  w.put("flowdata/s612014.txt", kSameSeries[6].text);
  // The txt and the upper-case file both exist, so they are refused for their names and not for
  // being absent. The first letter is case-sensitive: S is not taken for s. The valid entry stands
  // last to show that three refusals do not end the run.
  w.list(
      "1 2 s999999.csv\n"
      "1 2 s612014.txt\n"
      "1 2 S612014.csv\n"
      "6120000 400000 s612014g.csv\n");
  const auto r = w.run();
  EXPECT_EQ(r.status, 1) << r.out;  // not every entry was converted
  // Names stand in 33 columns.
  const std::string path = pad("flowdata\\s999999.csv", 33);
  const std::string txt = pad("s612014.txt", 33);
  const std::string upper = pad("S612014.csv", 33);
  const std::string missing =
      "\n\nINPUT ERROR:\n"
      " The ascii input file," +
      path +
      " does not exist.\n"
      " No binary file created for " +
      path + "\n";
  const std::string layout =
      "\n\nINPUT ERROR:\n"
      " Could not establish data format for input file " +
      txt +
      "\n"
      " Make sure the file suffix corresponds to the relevant data format.\n"
      "   Refer to the preamble of DORVIX for more details.\n"
      " No binary file created for " +
      txt + "\n";
  const std::string quantity =
      "\n\nINPUT ERROR:\n"
      " Could not establish flux type for input file " +
      upper +
      "\n"
      " Make sure the first character of its name corresponds to the\n"
      "   relevant flux type.  Refer to the preamble of DORVIX.\n"
      " No binary file created for " +
      upper + "\n";
  // The refusals open the output, in list order and with nothing between them. The first message
  // gives the path with its directory, the other two the bare name from the list.
  EXPECT_EQ(r.out.substr(0, missing.size() + layout.size() + quantity.size()),
            missing + layout + quantity);
  // Four entries were listed, but the one refused for its layout is not counted as requested. The
  // missing input and the unknown quantity are, which leaves 3.
  EXPECT_NE(r.out.find("  1 binary files successfully created out of  3 requested."),
            std::string::npos)
      << r.out;
  EXPECT_FALSE(w.has("flowdata/s999999.bin"));
  EXPECT_FALSE(w.has("flowdata/s612014.bin"));
  EXPECT_FALSE(w.has("flowdata/S612014.bin"));
  EXPECT_EQ(w.series("flowdata/s612014g.bin").values.size(), 5u);
  EXPECT_EQ(read_file(w.at("dorvix.out")), kFlowLine);
}

// An entry whose series file name would fall on a file the converter must not replace.
TEST(Dorvix, AnInputNamedLikeItsSeriesFileIsNotOverwritten) {
  Workspace w;
  // ".csv" is found inside the name, and cutting the last four characters and adding ".bin"
  // gives the input's own name back.
  const std::string data = join_lines(
      {"\"Time\",\"612014  \"\t", "\"And\",\"Discharge (ML)\"", "\"Date\",\"Total\",\"Qual",
       "00:00:00_01/01/1975,      12.500,      1", "00:00:00_02/01/1975,       0.250,      1"});
  w.put("flowdata/s612014.csv.bin", data);
  w.put("flowdata/s612014.csv", data);
  w.list("1 2 s612014.csv.bin\n6120000 400000 s612014.csv\n");
  const auto r = w.run();
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_EQ(read_file(w.at("flowdata/s612014.csv.bin")), data);
  const std::string path = pad("flowdata\\s612014.csv.bin", 33);
  EXPECT_NE(r.out.find("\n\nINPUT ERROR:\n"
                       " The binary file would replace the ascii input file," +
                       path +
                       "\n"
                       " No binary file created for " +
                       path + "\n"),
            std::string::npos)
      << r.out;
  // The check has to come before an older series file is deleted: the output path names the input
  // itself here, so deleting first would destroy the data. The absent warning shows that the entry
  // was refused before that step.
  EXPECT_EQ(r.out.find("WARNING: deleting"), std::string::npos) << r.out;
  // The entry counts as requested, not as created; the next entry is converted.
  EXPECT_NE(r.out.find("  1 binary files successfully created out of  2 requested."),
            std::string::npos)
      << r.out;
  EXPECT_EQ(w.series("flowdata/s612014.bin").values, (std::vector<float>{12.5f, 0.25f}));
}

TEST(Dorvix, AnUnreadableListLineEndsTheList) {
  Workspace w;
  w.put("flowdata/s1.csv", kSameSeries[6].text);
  w.put("flowdata/s3.csv", kSameSeries[6].text);
  // "north" cannot be read as a number. Reading stops there, so s3.csv is not converted although
  // its line is valid and its file exists, and the unreadable line is not counted: 1 of 1, with
  // status 0.
  w.list("6120000 400000 s1.csv\nnorth 400000 s2.csv\n6120000 400000 s3.csv\n");
  const auto r = w.run();
  ASSERT_EQ(r.status, 0);
  EXPECT_TRUE(w.has("flowdata/s1.bin"));
  EXPECT_FALSE(w.has("flowdata/s3.bin"));
  EXPECT_NE(r.out.find("  1 binary files successfully created out of  1 requested."),
            std::string::npos);
}

TEST(Dorvix, LongNamesAreNotCut) {
  Workspace w;
  // 9 + 38 characters of path: far beyond the old 33.
  const std::string name = "s612014_a_long_name_of_a_gauge_site.csv";
  w.put("flowdata/" + name, kSameSeries[6].text);
  w.list("6120000 400000 " + name + "\n");
  const auto r = w.run();
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find(" Reading flowdata\\" + name + " ...\n"), std::string::npos);
  EXPECT_EQ(w.series("flowdata/s612014_a_long_name_of_a_gauge_site.bin").values.size(), 5u);
  // One input and one series file. A name cut on the way to the disk would leave its output under
  // another name, which the lookup above or this count would reveal.
  EXPECT_EQ(std::distance(fs::directory_iterator(w.at("flowdata")), fs::directory_iterator()), 2);
}

// Unlike an unreadable date, an unreadable reading hour in the first data line is fatal. The run
// ends with a nonzero status, the next entry is not converted, and the series file from an earlier
// run has to survive, so it must not be removed before the input has been read this far.
TEST(Dorvix, UnreadableReadingHourEndsTheRunAndKeepsTheOldSeries) {
  Workspace w;
  w.put("flowdata/s1.waw",
        join_lines({"612014 xx:00 01/01/1975      1.000    1", waw(2, 1, 1975, 2.0, 1)}));
  w.put("flowdata/s1.bin", "old series");
  w.put("flowdata/s2.csv", kSameSeries[6].text);
  w.list("1 2 s1.waw\n3 4 s2.csv\n");
  const auto r = w.run();
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.out.find("I/O error on channel 12, file flowdata\\s1.waw, line 1"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Programme terminated unsuccessfully.  No output."), std::string::npos);
  EXPECT_EQ(r.out.find("Program terminated normally."), std::string::npos);
  EXPECT_EQ(read_file(w.at("flowdata/s1.bin")), "old series");
  EXPECT_FALSE(w.has("flowdata/s2.bin"));
  // The two inputs and the old series make three; a temporary file left by the aborted run would
  // be a fourth.
  EXPECT_EQ(std::distance(fs::directory_iterator(w.at("flowdata")), fs::directory_iterator()), 3);
}

TEST(Dorvix, MissingListFile) {
  // An empty typed line and the end of console input must both end the run in the same way, so
  // that the tool does not wait for an answer that cannot come. The message is compared as a
  // prefix because more output may follow it.
  for (const char* typed : {"\n", ""}) {
    SCOPED_TRACE(typed[0] ? "Enter pressed" : "console closed");
    Workspace w;
    const auto r = w.run(typed);
    EXPECT_NE(r.status, 0);
    const std::string want =
        "\n\nThe data input list file, <dorvix.lst> does not exist.\n"
        "\nProgram terminated.  No output files created.\n\n";
    EXPECT_EQ(r.out.substr(0, want.size()), want);
    EXPECT_FALSE(w.has("dorvix.out"));
  }
}

// An empty list is a normal run, unlike a missing one: status 0, 0 of 0 in the report, and an
// existing inventory is left as it was.
TEST(Dorvix, EmptyListConvertsNothing) {
  Workspace w;
  w.list("");
  w.put("dorvix.out", "as before\n");
  const auto r = w.run();
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "\n\n\nProgram terminated normally.\n"
            "  0 binary files successfully created out of  0 requested.\n\n");
  EXPECT_EQ(read_file(w.at("dorvix.out")), "as before\n");
}

// The exit status tells whether every entry became a series file: an entry refused for its
// layout is not counted as requested, yet it was not converted either.
TEST(Dorvix, ExitStatusOfEachKindOfRefusal) {
  struct Case {
    const char* what;
    std::string list;
    int status;
  };
  // The first entry of the three refusal cases is valid, so status 1 also shows that one success
  // does not hide a refusal. An input that holds a header line alone still yields a series file
  // and therefore gives 0.
  const Case cases[] = {
      {"all converted", "6120000 400000 s1.csv\n", 0},
      {"input missing", "6120000 400000 s1.csv\n6120000 400000 s2.csv\n", 1},
      {"quantity not recognised", "6120000 400000 s1.csv\n1 2 x1.csv\n", 1},
      {"layout not recognised", "6120000 400000 s1.csv\n1 2 s1.txt\n", 1},
      {"input without accepted data is still converted", "6120000 400000 s3.csv\n", 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Workspace w;
    w.put("flowdata/s1.csv", kSameSeries[6].text);
    w.put("flowdata/s1.txt", kSameSeries[6].text);
    w.put("flowdata/s3.csv", "\"Time\"\n");
    w.list(k.list);
    const auto r = w.run();
    EXPECT_EQ(r.status, k.status) << r.out;
    // The closing message is the same with and without refusals, so a calling script has to look
    // at the exit status and not at this text.
    EXPECT_NE(r.out.find("\n\n\nProgram terminated normally.\n"), std::string::npos) << r.out;
  }
}

}  // namespace
}  // namespace brimot::testing
