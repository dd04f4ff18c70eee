// The set-up half of quillap: name, "rainfile.par", subcatchment coordinates, screening of
// the gauges, weights and quadrants.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "quillap/quillap_fixture.h"

namespace brimot::quillap::testing {
namespace {

const std::string kHead = "     1\n     5\nsub.dat\n01/01/2000\n10/01/2000\n";
const std::string kSub = "h\n\n   1 0 1 1 1 1 100 100\n";

// The steps of a run on a console of its own.
struct Steps {
  explicit Steps(const Catchment& c, std::vector<std::string> args = {"quillap", "creek"})
      : cd(c.work()), console(in, out), ch(console), cl(std::move(args)) {}
  ChangeDir cd;
  std::istringstream in;
  std::ostringstream out;
  io::Console console;
  io::Channels ch;
  CommandLine cl;
  RainBuild b;

  void through_rainfile() {
    read_catchment_name(b, ch, cl);
    read_rainfile(b, ch);
  }
  void through_subcatchments() {
    through_rainfile();
    read_subcatchments(b, ch);
  }
  void through_gauges() {
    through_subcatchments();
    read_gauges(b, ch);
  }
};

std::vector<std::string> gauge_names(const RainBuild& b) {
  std::vector<std::string> names;
  for (int32_t g = 1; g <= b.NGAUGE; ++g) names.emplace_back(b.GAUGE(g).full());
  return names;
}

TEST(QuillapSetup, GaugeList) {
  struct Case {
    const char* what;
    std::string list;
    int32_t nprim, nres;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"no reserve marker: all primary", "A\nB\n", 2, 0, {"A           ", "B           "}},
      {"marker right after line 5: all reserve",
       "r\nA\nB\n",
       0,
       2,
       {"A           ", "B           "}},
      {"a line beginning with 0 ends the list", "A\n0\nB\n", 1, 0, {"A           "}},
      {"upper-case R names a gauge", "Rock\nr\nB\n", 1, 1, {"Rock        ", "B           "}},
      {"a reserve marker with words after it",
       "A\nreserves:\nB\n",
       1,
       1,
       {"A           ", "B           "}},
      {"only 12 characters count", "ABCDEFGHIJKLMNOP\n", 1, 0, {"ABCDEFGHIJKL"}},
      {"a blank line names a gauge",
       "A\n\nB\n0\n",
       3,
       0,
       {"A           ", "            ", "B           "}},
      {"marker at the end", "A\nr\n", 1, 0, {"A           "}},
      {"CRLF line ends", "A\r\nr\r\nB\r\n", 1, 1, {"A           ", "B           "}},
      {"empty list", "", 0, 0, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Catchment c;
    c.rainfile(kHead + k.list);
    c.subfile(kSub, "sub.dat");
    Steps st(c);
    st.through_rainfile();
    EXPECT_EQ(st.b.NPRIM, k.nprim);
    EXPECT_EQ(st.b.NRES, k.nres);
    EXPECT_EQ(st.b.NGAUGE, k.nprim + k.nres);
    EXPECT_EQ(gauge_names(st.b), k.names);
  }
}

TEST(QuillapSetup, RainfileHeadLines) {
  Catchment c("abcdefghijklmnop");  // the first 16 characters of the argument below
  c.rainfile("     2\n    56\nsubcatchments_of_the_creek\n30/04/2001\n 2.05.2001\nG\n");
  c.subfile(kSub, "subcatchments_of");
  Steps st(c, {"quillap", "abcdefghijklmnopqrstuvwxyz"});
  st.through_rainfile();
  EXPECT_EQ(st.b.CATCHMENTNAME.full(), "abcdefghijklmnop");
  EXPECT_EQ(st.b.CATDIR.full(), "..\\catchments\\abcdefghijklmnop\\ ");
  EXPECT_EQ(st.b.SUBFILENAME.full(), "subcatchments_of");
  EXPECT_EQ(st.b.NPERDIR, 2);
  EXPECT_EQ(st.b.NZONE, 56);
  // Any separator serves. Python: date(2001,4,30) - date(1900,12,31), date(2001,5,2) - ...
  EXPECT_EQ(st.b.JSTART, 36645);
  EXPECT_EQ(st.b.JEND, 36647);
  EXPECT_EQ(st.b.NDAY, 3);
  EXPECT_EQ(st.out.str(),
            " quillap..\\catchments\\abcdefghijklmnop\\ \n"
            "Mean annual rainfall parameter" +
                pad("..\\archive\\climdata\\abcdefghijklmnoppc.rai", 50) + "\n");
}

TEST(QuillapSetup, SubcatchmentCountAndCoordinates) {
  Catchment c;
  c.rainfile(kHead + "G\n");
  // The second header line begins with six blanks and ends the header. Columns 1 to 4 of the
  // first data line read "1 2 " = 12 with blanks ignored, while its first value is 1. The
  // lines come in any order; the text after them adds no number.
  std::string sub =
      "Subcatchments\n"
      "      (six blanks begin this line)\n"
      "1 2 0 1 1 1 1200 1000000\n";
  for (int s = 12; s >= 2; --s) {
    const std::string n = std::to_string(s);
    sub += std::string(4 - n.size(), ' ') + n + " 1 1.5 2.5 3.5 0.5 " + std::to_string(100 * s) +
           " " + std::to_string(1000 * s) + "\n";
  }
  sub += "end of the data\n";
  c.subfile(sub, "sub.dat");
  Steps st(c);
  st.through_subcatchments();
  EXPECT_EQ(st.b.NSUB, 12);
  EXPECT_EQ(st.b.NORTHS(1), 1200);
  EXPECT_EQ(st.b.EASTS(1), 1000000);
  for (int s = 2; s <= 12; ++s) {
    EXPECT_EQ(st.b.NORTHS(s), 100 * s);
    EXPECT_EQ(st.b.EASTS(s), 5000000 + 1000 * s);
  }
}

TEST(QuillapSetup, ZoneIsAddedToSubcatchmentEastingsBelowOneMillion) {
  struct Case {
    int32_t zone, east;
    int64_t expect;
  };
  const Case cases[] = {
      {5, 999999, 5999999},
      {5, 1000000, 1000000},
      {5, 5000001, 5000001},
      {5, -20, 4999980},
      {0, 7, 7},
      // 3000 x 1000000 does not fit 32 bits.
      {3000, 5, 3000000005LL},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.zone) + " " + std::to_string(k.east));
    Catchment c;
    c.rainfile("     1\n" + std::to_string(k.zone) + "\nsub.dat\n01/01/2000\n01/01/2000\nG\n");
    c.subfile("h\n\n   1 0 1 1 1 1 0 " + std::to_string(k.east) + "\n", "sub.dat");
    c.gauge("G", 3, 123, kJan1, kJan1, {1.0f});
    Steps st(c);
    st.through_gauges();
    EXPECT_EQ(st.b.EASTS(1), k.expect);
    EXPECT_EQ(st.b.EASTR(1), 123);  // gauge eastings are used as stored
    EXPECT_EQ(st.b.NORTHR(1), 3);
  }
}

// The converter's file without data (records 3 and 4 equal, 64 bytes) is whole: a gauge whose
// every day is missing, not a file cut short.
TEST(QuillapSetup, TheConvertersFileWithoutDataIsAGaugeWithoutValues) {
  Catchment c;
  c.rainfile(kHead + "A\n");
  c.subfile(kSub, "sub.dat");
  c.gauge("A", 1, 1, kJan1 + 4, kJan1 + 4, {});
  ASSERT_EQ(read_file(c.raindata() / "A.bin").size(), 64u);
  Steps st(c);
  st.through_gauges();
  EXPECT_EQ(st.b.NPRIM, 1);
  for (int32_t d = 1; d <= 10; ++d) EXPECT_EQ(st.b.X(1, d), kM) << d;
}

TEST(QuillapSetup, GaugesAreScreenedByTheirPeriod) {
  Catchment c;
  // 1 to 10 January 2000; primaries A to D, reserves E and F.
  c.rainfile(kHead + "A\nB\nC\nD\nr\nE\nF\n");
  c.subfile(kSub, "sub.dat");
  const int32_t jend = kJan1 + 9;
  c.gauge("A", 1, 1, kJan1 - 3, kJan1, {1, 2, 3, 4});   // ends on the first day
  c.gauge("B", 2, 2, jend, jend + 2, {5, 6, 7});        // begins on the last day
  c.gauge("C", 3, 3, kJan1 - 3, kJan1 - 1, {1, 2, 3});  // ends the day before
  c.gauge("D", 4, 4, jend + 1, jend + 1, {1});          // begins the day after
  c.gauge("E", 5, 5, 100, 200, std::vector<float>(101, 1.0f));
  // The value of the second day is no number, the third day's is missing.
  c.gauge("F", 6, 6, kJan1 + 2, kJan1 + 4, {8, std::numeric_limits<float>::infinity(), kM});
  Steps st(c);
  st.through_gauges();
  EXPECT_EQ(st.b.NPRIM, 2);
  EXPECT_EQ(st.b.NRES, 1);
  EXPECT_EQ(st.b.rejected, (std::vector<int32_t>{3, 4, 5}));
  EXPECT_EQ(st.b.IDK(1), 1);
  EXPECT_EQ(st.b.IDK(2), 2);
  EXPECT_EQ(st.b.IDK(3), 6);
  EXPECT_EQ(st.b.NORTHR(3), 6);
  const std::vector<float> a = {4, kM, kM, kM, kM, kM, kM, kM, kM, kM};
  const std::vector<float> b = {kM, kM, kM, kM, kM, kM, kM, kM, kM, 5};
  const std::vector<float> f = {kM, kM, 8, kM, kM, kM, kM, kM, kM, kM};
  for (int32_t d = 1; d <= 10; ++d) {
    EXPECT_EQ(st.b.X(1, d), a[d - 1]) << d;
    EXPECT_EQ(st.b.X(2, d), b[d - 1]) << d;
    EXPECT_EQ(st.b.X(3, d), f[d - 1]) << d;
  }
  const std::string out = st.out.str();
  EXPECT_NE(out.find("\n\nBeginning to read raingauge data...\n"
                     "\nFinished reading rainfall gauges...\n\n"
                     "  There were   2 primary gauges\n"
                     "\t    and   1 reserve gauges\n"
                     "  with usable data.\n"
                     "\n  A total of   3 gauges were rejected\n"),
            std::string::npos)
      << out;
}

TEST(QuillapSetup, WeightsAndQuadrants) {
  struct Case {
    int32_t dn, de;  // gauge minus subcatchment, northing and easting
    int32_t dir;
    double weight;
  };
  const Case cases[] = {
      {0, 0, 1, 1.0},  // at the subcatchment's point: weight 1, north-east
      {1, 0, 1, 1.0},
      {0, -1, 4, 1.0},  // on the subcatchment's northing: north
      {-1, 0, 2, 1.0},  // on its easting: east
      {3, 4, 1, 0.2},
      {-3, 4, 2, 0.2},
      {-3, -4, 3, 0.2},
      {3, -4, 4, 0.2},
      {-1, -1, 3, 1.0 / std::sqrt(2.0)},
      {300000, -400000, 4, 1.0 / 500000.0},
  };
  RainBuild b;
  b.NGAUGE = b.NPRIM = static_cast<int32_t>(std::size(cases));
  b.NSUB = 1;
  b.NDAY = 1;
  b.NPERDIR = 1;
  create_arrays(b);
  b.NORTHS(1) = 5000;
  b.EASTS(1) = 1500000000;
  for (int32_t k = 1; k <= b.NGAUGE; ++k) {
    b.NORTHR(k) = 5000 + cases[k - 1].dn;
    b.EASTR(k) = 1500000000 + cases[k - 1].de;
  }
  compute_weights(b);
  for (int32_t k = 1; k <= b.NGAUGE; ++k) {
    SCOPED_TRACE(std::to_string(cases[k - 1].dn) + " " + std::to_string(cases[k - 1].de));
    EXPECT_EQ(b.DIR(k, 1), cases[k - 1].dir);
    EXPECT_DOUBLE_EQ(b.WGT(k, 1), cases[k - 1].weight);
    EXPECT_EQ(b.NUMUSED(k, 1), 0);
  }
}

TEST(QuillapSetup, NameDialogue) {
  const std::string prompt =
      "\n\nERROR:  You must specify a catchment name on the command line\n\n\n\n"
      " Name of the catchment\n";
  for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{"a", "b"}}) {
    Catchment c;
    c.rainfile(kHead + "G\n");
    c.subfile(kSub, "sub.dat");
    c.gauge("G", 0, 0, kJan1, kJan1 + 9, std::vector<float>(10, 1.0f));
    // Only the first 16 characters of the answer count.
    const RunResult r = run_tool(c, args, "creek           and more\n");
    EXPECT_EQ(r.status, 0) << r.console;
    EXPECT_EQ(r.console.substr(0, prompt.size() + 10), prompt + " quillap..") << r.console;
    EXPECT_NE(r.console.find(" quillap..\\catchments\\creek\\"), std::string::npos);
    EXPECT_TRUE(fs::exists(c.bin()));
  }
  // No answer at all: the closing line, a non-zero status and no output.
  Catchment c;
  const RunResult r = run_tool(c, {}, "");
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(r.console, prompt + "Programme terminated unsuccessfully.  No output.\n");
  EXPECT_TRUE(c.snapshot().empty());
}

}  // namespace
}  // namespace brimot::quillap::testing
