// Whole runs of quillap on the test catchment "creek": console, the five outputs line by line
// and byte by byte, and the subcatchment rainfall file read back by the model's record rule.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "io/record_file.h"
#include "quillap/quillap_fixture.h"

namespace brimot::quillap::testing {
namespace {

constexpr int32_t kJan5 = 36164;

// A subcatchment number in columns 1 to 4, where the count of subcatchments is read.
std::string number4(int s) {
  std::string t = std::to_string(s);
  return std::string(4 - t.size(), ' ') + t;
}

// Two subcatchments (the lines in reverse order), at (10000, 10000) and (11000, 12000) before
// the zone 5 is added to their eastings. Seen from subcatchment 1 the primaries lie in all four
// quadrants; ALPHA and ECHO are both 500 map units away (a tie: ALPHA, listed first, ranks
// first); ALPHA, BRAVO, CHARLIEGAUGE and the reserves have missing days; DELTA's period begins
// before the run; OLDGAUGE's lies in
// 1990. Day 2 reports no rain above 0.009 (a zero day), day 3 has FARAWAY at -0.05, day 4 only
// reserves (RESGULL at -0.3, which still counts), day 5 no value at all.
void write_creek(const Catchment& c, int nperdir) {
  c.rainfile("     " + std::to_string(nperdir) +
             "\n"
             "     5\n"
             "subcat.dat\n"
             "01/01/2000\n"
             "05-01-2000\n"
             "ALPHA\n"
             "BRAVO\n"
             "CHARLIEGAUGE_SITE_3\n"
             "DELTA\n"
             "ECHO\n"
             "FARAWAY\n"
             "GOLF\n"
             "OLDGAUGE\n"
             "r\n"
             "RESFOX\n"
             "RESGULL\n"
             "0\n"
             "NOT_A_GAUGE\n");
  c.subfile(
      "Subcatchments of the creek\n"
      " SUB NEXT  DIST  UPAREA  AREA   DD  NORTH   EAST\n"
      "\n"
      "   2    1   1.5    20.0  10.0  0.5  11000  12000\n"
      "   1    0   2.0    30.0  20.0  0.4  10000  10000\n");
  c.gauge("ALPHA", 10300, 5010400, kJan1, kJan5, {10.0f, 0.0f, kM, kM, kM});
  c.gauge("BRAVO", 9400, 5010800, kJan1, kJan5, {5.0f, 0.0f, 1.0f, kM, kM});
  c.gauge("CHARLIEGAUGE", 9000, 5009000, kJan1, kJan1 + 2, {2.0f, 0.0f, kM});
  c.gauge("DELTA", 12000, 5008500, kJan1 - 10, kJan1 + 2,
          {50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 0.0f, 0.0f, 3.0f});
  c.gauge("ECHO", 10400, 5010300, kJan1, kJan1 + 2, {8.0f, 0.0f, 4.0f});
  c.gauge("FARAWAY", 0, 5000000, kJan1, kJan5, {1.0f, 0.009f, -0.05f, kM, kM});
  c.gauge("GOLF", 30000, 5000000, kJan1, kJan1 + 2, {12.0f, 0.0f, 9.0f});
  c.gauge("OLDGAUGE", 10000, 5010000, 32508, 32872, std::vector<float>(365, 1.0f));
  c.gauge("RESFOX", 10000, 5011000, kJan1, kJan5, {3.0f, 7.0f, kM, 6.0f, kM});
  c.gauge("RESGULL", 12000, 5013000, kJan1 + 3, kJan1 + 3, {-0.3f});
}

// Expected values from tests/quillap/fixture_expected.py (an independent calculation); by
// hand, for NPERDIR 1, subcatchment 1:
//   day 1: ALPHA 10 (w 1/500), BRAVO 5 (1/1000), CHARLIEGAUGE 2 (1/1414.21), DELTA 0 (1/2500):
//          (0.02 + 0.005 + 0.00141421) / (0.002 + 0.001 + 0.00070711 + 0.0004) = 6.43134
//   day 3: ECHO 4 takes ALPHA's slot, FARAWAY -0.05 (1/14142.1) CHARLIEGAUGE's:
//          (0.008 + 0.001 - 0.0000035355 + 0.0012) / 0.0034707107 = 2.93786
//   day 4: RESFOX 6 (1/1000), RESGULL -0.3 (1/3605.55): 0.0059168 / 0.00127735 = 4.63209
//   mean annual: trunc(365.25 x (6.43134 + 2.93786 + 4.63209) / 5) = 1022
// and subcatchment 2 on day 4: RESFOX and RESGULL both 1414.21 away: (6 - 0.3) / 2 = 2.85.
struct Case {
  int nperdir;
  uint32_t rain[5][2];  // bit patterns, day by day
  std::vector<std::string> dat;
  std::vector<std::string> rai;
  std::vector<std::string> unused;
  std::vector<std::string> used;
};

const Case kCases[] = {
    {1,
     {{0x40CDCD91, 0x40D83F97}, {0, 0}, {0x403C05E9, 0x406ACD4A}, {0x40943A0C, 0x40366666}, {0, 0}},
     {"  2  36160  36164", "  6.43    6.76", "  0.00    0.00", "  2.94    3.67", "  4.63    2.85",
      "  0.00    0.00"},
     {"  2 subcatchments", "  1  1022", "  2   969"},
     {"GOLF        ", "RESFOX      ", "RESGULL     "},
     {"   1:", "       ALPHA    1    0.5      1", "       BRAVO    2    1.0      2",
      "       CHARLIE  3    1.4      1", "       DELTA    4    2.5      2",
      "       ECHO     1    0.5      1", "       FARAWAY  3   14.1      1",
      "   2:", "       ALPHA    3    1.7      1", "       DELTA    4    3.6      2",
      "       ECHO     3    1.8      1"}},
    {2,
     {{0x40DD3E1A, 0x40ECA711}, {0, 0}, {0x4040F56F, 0x4037B1BC}, {0x40943A0C, 0x40366666}, {0, 0}},
     {"  2  36160  36164", "  6.91    7.40", "  0.00    0.00", "  3.01    2.87", "  4.63    2.85",
      "  0.00    0.00"},
     {"  2 subcatchments", "  1  1063", "  2   958"},
     {"RESFOX      ", "RESGULL     "},
     {"   1:", "       ALPHA    1    0.5      1", "       BRAVO    2    1.0      2",
      "       CHARLIE  3    1.4      1", "       DELTA    4    2.5      2",
      "       ECHO     1    0.5      2", "       FARAWAY  3   14.1      2",
      "       GOLF     4   22.4      2", "   2:", "       ALPHA    3    1.7      1",
      "       BRAVO    3    2.0      1", "       DELTA    4    3.6      2",
      "       ECHO     3    1.8      2", "       GOLF     4   22.5      2"}},
};

TEST(QuillapRun, CreekFixtureOutputs) {
  for (const Case& k : kCases) {
    SCOPED_TRACE("NPERDIR " + std::to_string(k.nperdir));
    Catchment c;
    write_creek(c, k.nperdir);
    const RunResult r = run_tool(c);
    ASSERT_EQ(r.status, 0) << r.console;

    const std::string rai = "..\\archive\\climdata\\creekpc.rai";
    EXPECT_EQ(r.console, " quillap" + pad("..\\catchments\\creek\\", 32) +
                             "\n"
                             "Mean annual rainfall parameter" +
                             pad(rai, 50) +
                             "\n"
                             "\n\nBeginning to read raingauge data...\n"
                             "\nFinished reading rainfall gauges...\n\n"
                             "  There were   7 primary gauges\n"
                             "\t    and   2 reserve gauges\n"
                             "  with usable data.\n"
                             "\n  A total of   1 gauges were rejected\n"
                             "\n\nNow commencing to write output for a total of     5 days...\n"
                             "\n\n\nProgram terminated successfully\n\n\n");

    // Subcatchment rainfall file: records of 16 x MAX(NSUB, 3) = 48 bytes, zero-padded.
    const std::string bin = read_file(c.bin());
    ASSERT_EQ(bin.size(), 6u * 48u);
    EXPECT_EQ(le_u32(bin, 0), 2u);
    EXPECT_EQ(le_u32(bin, 4), static_cast<uint32_t>(kJan1));
    EXPECT_EQ(le_u32(bin, 8), static_cast<uint32_t>(kJan5));
    for (int d = 1; d <= 5; ++d) {
      const std::size_t at = 48u * static_cast<std::size_t>(d);
      EXPECT_EQ(le_u32(bin, at), k.rain[d - 1][0]) << "day " << d;
      EXPECT_EQ(le_u32(bin, at + 4), k.rain[d - 1][1]) << "day " << d;
    }
    for (std::size_t rec = 0; rec < 6; ++rec) {
      const std::size_t from = 48 * rec + (rec == 0 ? 12 : 8);
      EXPECT_EQ(bin.substr(from, 48 * (rec + 1) - from), std::string(48 * (rec + 1) - from, '\0'))
          << "padding of record " << rec + 1;
    }

    EXPECT_EQ(split_lines(read_file(c.dat())), k.dat);
    EXPECT_EQ(split_lines(read_file(c.rai())), k.rai);

    std::vector<std::string> reject = {
        "The following rain gauges were rejected for having inappropriate time domains:",
        "OLDGAUGE    ", "", "",
        "The following gauges contain usable data but were not accessed by any subcatchment:"};
    reject.insert(reject.end(), k.unused.begin(), k.unused.end());
    EXPECT_EQ(split_lines(read_file(c.reject())), reject);

    std::vector<std::string> used = {
        "Total number of days processed:       5", "Days with zero rain throughout:       2",
        "Days using reserve rain gauges:       1", "", "SUBC:   GAUGE  DIR  DIST DAYS_USED"};
    used.insert(used.end(), k.used.begin(), k.used.end());
    EXPECT_EQ(split_lines(read_file(c.used())), used);

    // No temporary file is left beside the outputs.
    for (const auto& [path, content] : c.snapshot()) {
      EXPECT_EQ(path.find(".tmp"), std::string::npos) << path;
    }
  }
}

// The model opens the file with records of MAX(4 x NSUB, 12) units of 4 bytes and takes
// day first + n - 1 from record 1 + n.
TEST(QuillapRun, RainfallFileReadsBackByTheModelsRecordRule) {
  Catchment c;
  c.rainfile("     1\n     0\nsub.dat\n30/12/1999\n03/01/2000\nG1\nG2\n");
  std::string sub = "header\n\n";
  for (int s = 1; s <= 5; ++s) {
    sub += "   " + std::to_string(s) + " 0 1 1 1 1 " + std::to_string(1000 * s) + " 1000\n";
  }
  c.subfile(sub, "sub.dat");
  // A gauge at every subcatchment's own point would take weight 1; these two lie on the line
  // north = 1000 s, so each subcatchment's rainfall lies between theirs.
  c.gauge("G1", 0, 1000, kJan1 - 2, kJan1 + 2, {1, 2, 3, 4, 5});
  c.gauge("G2", 6000, 1000, kJan1 - 2, kJan1 + 2, {11, 12, 13, 14, 15});
  ASSERT_EQ(run_tool(c).status, 0);

  io::RecordFile f;
  ASSERT_TRUE(f.open(c.bin().string(), 4 * 5, false, false));
  int32_t count = 0, first = 0, last = 0;
  ASSERT_EQ(f.read(1, {count, first, last}), io::IoStat::Ok);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(first, kJan1 - 2);
  EXPECT_EQ(last, kJan1 + 2);
  EXPECT_EQ(f.record_count(), last - first + 2);
  for (int32_t day = first; day <= last; ++day) {
    float r[5];
    ASSERT_EQ(f.read(1 + (day - first + 1), {r[0], r[1], r[2], r[3], r[4]}), io::IoStat::Ok);
    const float g1 = static_cast<float>(day - first + 1), g2 = g1 + 10.0f;
    for (int s = 1; s <= 5; ++s) {
      // Gauges 1000 s and 6000 - 1000 s away, weighted by inverse distance: the weighted
      // mean is (g1 / s + g2 / (6 - s)) / (1 / s + 1 / (6 - s)) = (g1 (6 - s) + g2 s) / 6.
      const double expect = (g1 * (6.0 - s) + g2 * s) / 6.0;
      EXPECT_NEAR(r[s - 1], expect, 1e-5) << "day " << day << " subcatchment " << s;
    }
  }
}

// Mean annual rainfall: 0.99 mm every day totals 9.9 mm over 10 days, 361 mm a year; a total
// truncated every day would stay at 0.
TEST(QuillapRun, MeanAnnualRainfallIsTruncatedOnceAtTheEnd) {
  Catchment c;
  c.rainfile("     1\n     0\nsub.dat\n01/01/2000\n10/01/2000\nG\n");
  c.subfile("h\n\n   1 0 1 1 1 1 500 500\n", "sub.dat");
  c.gauge("G", 500, 500, kJan1, kJan1 + 9, std::vector<float>(10, 0.99f));
  ASSERT_EQ(run_tool(c).status, 0);
  // trunc(365.25 x 10 x 0.99f / 10) = trunc(361.59750...) = 361
  EXPECT_EQ(split_lines(read_file(c.rai())),
            (std::vector<std::string>{"  1 subcatchments", "  1   361"}));
}

// 450 subcatchments take three lines a day in the text copy: 200, 200 and 50 values, the
// skipped columns after a line's last value not written.
TEST(QuillapRun, TextCopyWrapsAfter200Values) {
  Catchment c;
  c.rainfile("     1\n     0\nsub.dat\n01/01/2000\n02/01/2000\nG\n");
  std::string sub = "h\n\n";
  for (int s = 1; s <= 450; ++s) sub += number4(s) + " 0 1 1 1 1 " + std::to_string(s) + " 7\n";
  c.subfile(sub, "sub.dat");
  c.gauge("G", 0, 7, kJan1, kJan1 + 1, {1.5f, 0.25f});
  ASSERT_EQ(run_tool(c).status, 0);

  const std::vector<std::string> lines = split_lines(read_file(c.dat()));
  ASSERT_EQ(lines.size(), 1u + 2u * 3u);
  EXPECT_EQ(lines[0], "450  36160  36161");
  auto row = [](const char* v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += std::string(i ? "  " : "") + v;
    return s;
  };
  // One gauge: every subcatchment takes its value whatever the distance.
  EXPECT_EQ(lines[1], row("  1.50", 200));
  EXPECT_EQ(lines[2], row("  1.50", 200));
  EXPECT_EQ(lines[3], row("  1.50", 50));
  EXPECT_EQ(lines[4], row("  0.25", 200));
  EXPECT_EQ(lines[6], row("  0.25", 50));
  EXPECT_EQ(read_file(c.bin()).size(), 3u * 16u * 450u);
}

// Progress lines: every 20th accepted gauge, counted against the gauges not yet rejected,
// and every 1000th day.
TEST(QuillapRun, ProgressLines) {
  Catchment c;
  std::string par = "     1\n     0\nsub.dat\n01/01/2000\n23/06/2005\n";
  for (int g = 1; g <= 45; ++g) par += "G" + std::to_string(g) + "\n";
  c.rainfile(par);
  c.subfile("h\n\n   1 0 1 1 1 1 0 0\n", "sub.dat");
  const int32_t end = kJan1 + 2000;  // 23 June 2005 (Python's datetime)
  for (int g = 1; g <= 45; ++g) {
    if (g <= 2) {
      c.gauge("G" + std::to_string(g), 0, g, 100, 200, std::vector<float>(101, kM));  // rejected
    } else {
      c.gauge("G" + std::to_string(g), 0, g, kJan1, end, std::vector<float>(2001, kM));
    }
  }
  const RunResult r = run_tool(c);
  ASSERT_EQ(r.status, 0) << r.console;
  EXPECT_NE(r.console.find("...\n\n  Reading gauge:  20 of  43...\n" + std::string(16, ' ') +
                           "  40 of  43...\n\nFinished"),
            std::string::npos)
      << r.console;
  EXPECT_NE(r.console.find("\n\n  Completed writing output for day:  1000...\n" +
                           std::string(35, ' ') + "  2000...\n\n\n\nProgram"),
            std::string::npos)
      << r.console;
  // Every day has no value: each is a zero day.
  EXPECT_EQ(split_lines(read_file(c.used()))[1], "Days with zero rain throughout:    2001");
}

}  // namespace
}  // namespace brimot::quillap::testing
