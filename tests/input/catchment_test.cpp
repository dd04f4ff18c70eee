// Subcatchment data, soil and lake files, and the link lengths derived from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "input/fixture.h"
#include "model/input/input.h"

namespace brimot::testing {
namespace {

// Four subcatchments on 25 m x 25 m cells (0.000625 km^2): 4 and 2 drain into 1, 3 into 2.
InputCatchment four_on_small_cells() {
  // The default InputCatchment passes the checks, so this helper replaces just the cell size, the
  // subcatchment records and the soils. The soils have to change with the records, because the
  // default catchment has three subcatchments and this one has four.
  InputCatchment c;
  c.par.cell = "25.0 25.0";
  // A record holds the number, the link it drains into, the flow distance in cell sides, the total
  // area and the own area in cells, then the values for DD, XS and YS. Subcatchment 2, for
  // example, drains into 1, lies 10 cells away, and has 300 cells in total, 150 of them its own.
  c.subs = {{1, 0, 0.0, 400.0f, 100.0, 1.5f, 6100001, 400001},
            {2, 1, 10.0, 300.0f, 150.0, 2.0f, 6100002, 400002},
            {3, 2, 30.0, 150.0f, 150.0, 2.5f, 6100003, 400003},
            {4, 1, 20.0, 100.0f, 100.0, 3.0f, 6100004, 400004}};
  c.soils = numbered_soils(4);
  return c;
}

TEST(SubcatchmentFile, FillsTheDescriptionArraysInCellAreaUnits) {
  PassRun run(four_on_small_cells());
  run.read_part1();
  const DECLAR& d = run.m().d;
  ASSERT_TRUE(d.INPUTOK) << run.output();
  ASSERT_EQ(d.NSUB, 4);
  // The cell area is formed in single precision and then widened. The AREA values below are
  // compared exactly, and the double 0.000625 differs from the widened float in its last digits,
  // so a plain double literal would make the comparison fail.
  const double cell = static_cast<double>(0.000625f);
  EXPECT_EQ(elements(d.NEXT), (std::vector<int32_t>{0, 1, 2, 1}));
  EXPECT_EQ(elements(d.AREA),
            (std::vector<double>{100 * cell, 150 * cell, 150 * cell, 100 * cell}));
  // A cell count of 400 with 25 m cells is 0.25 km^2.
  EXPECT_FLOAT_EQ(d.TOTAREA(1), 0.25f);
  // The total area is the record's own cell count times the cell area: 300 x 0.000625 = 0.1875,
  // and 150 and 100 cells give 0.09375 and 0.0625.
  EXPECT_FLOAT_EQ(d.TOTAREA(2), 0.1875f);
  EXPECT_FLOAT_EQ(d.TOTAREA(3), 0.09375f);
  EXPECT_FLOAT_EQ(d.TOTAREA(4), 0.0625f);
  EXPECT_EQ(elements(d.DD), (std::vector<float>{1.5f, 2.0f, 2.5f, 3.0f}));
  EXPECT_EQ(elements(d.XS), (std::vector<int32_t>{6100001, 6100002, 6100003, 6100004}));
  EXPECT_EQ(elements(d.YS), (std::vector<int32_t>{400001, 400002, 400003, 400004}));
  // Cell side 0.025 km: link 1 takes its length from tributary 4 (the higher number), 20 cells;
  // link 2 from 3, 20 cells; 3 and 4 have no tributary: the diameter of their area.
  EXPECT_FLOAT_EQ(d.LINKLEN(1), 0.5f);
  // Subcatchment 3 lies 30 cells away and link 2 lies 10, so the length is (30 - 10) x 0.025 =
  // 0.5. For link 1, tributary 2 would have given (10 - 0) x 0.025 = 0.25, so the 0.5 expected
  // above shows that tributary 4 was chosen.
  EXPECT_FLOAT_EQ(d.LINKLEN(2), 0.5f);
  EXPECT_FLOAT_EQ(d.LINKLEN(3), 0.34549415f);  // 2 sqrt(0.09375 / pi)
  EXPECT_FLOAT_EQ(d.LINKLEN(4), 0.28209478f);  // 2 sqrt(0.0625 / pi)
}

// Subcatchment records are stored by the number they carry, not by their position in the file. Two
// runs with the same records in opposite order must therefore agree element by element. The soil
// file follows the other rule, position, which has its own test below.
TEST(SubcatchmentFile, RecordsInReverseOrderGiveTheSameArrays) {
  InputCatchment forward = four_on_small_cells();
  InputCatchment reverse = forward;
  std::reverse(reverse.subs.begin(), reverse.subs.end());
  PassRun a(forward), b(reverse);
  a.read_part1();
  b.read_part1();
  ASSERT_TRUE(a.m().d.INPUTOK) << a.output();
  ASSERT_TRUE(b.m().d.INPUTOK) << b.output();
  const DECLAR& x = a.m().d;
  const DECLAR& y = b.m().d;
  EXPECT_EQ(elements(x.NEXT), elements(y.NEXT));
  EXPECT_EQ(elements(x.AREA), elements(y.AREA));
  EXPECT_EQ(elements(x.TOTAREA), elements(y.TOTAREA));
  EXPECT_EQ(elements(x.DD), elements(y.DD));
  EXPECT_EQ(elements(x.XS), elements(y.XS));
  EXPECT_EQ(elements(x.YS), elements(y.YS));
  EXPECT_EQ(elements(x.LINKLEN), elements(y.LINKLEN));
}

TEST(SubcatchmentFile, HeaderEndsAtALineBlankInItsFirst61Columns) {
  InputCatchment c;
  // The text is given literally because the blank line is the point of the test: its first 61
  // columns are blank and the remark starts in column 62. The remark must be taken neither as a
  // header line nor as data, so the records begin on the third line.
  c.sub_text = "Subcatchments\n" + std::string(61, ' ') + "remark after column 61\n" +
               "1 0 0 30 10 1.5 6100001 400001\n2 1 4 20 10 1.5 6100002 400002\n" +
               "3 2 8 10 10 1.5 6100003 400003\n";
  PassRun run(c);
  run.read_part1();
  ASSERT_TRUE(run.m().d.INPUTOK) << run.output();
  EXPECT_EQ(elements(run.m().d.NEXT), (std::vector<int32_t>{0, 1, 2}));
}

TEST(SubcatchmentFile, ALinkBelowTheCatchmentIsRefused) {
  InputCatchment c;
  c.subs[2].next = 7;
  PassRun run(c);
  run.read_part1();
  EXPECT_FALSE(run.m().d.INPUTOK);
  EXPECT_NE(run.output().find("INPUT ERROR:\n  Subcatchment 3 at line 6 of the subcatchment data "
                              "file, ..\\catchments\\creek\\creek.sub,\n  drains into link 7, but "
                              "the catchment has 3 links.\n"),
            std::string::npos)
      << run.output();
  // The refused number must not stay in NEXT, where it could later serve as an index beyond the
  // three links. The element is 0 instead, the value that the outlet has.
  EXPECT_EQ(run.m().d.NEXT(3), 0);
}

TEST(SubcatchmentFile, ALinkThatDoesNotDrainToALowerNumberIsRefused) {
  // Link 2 draining into itself and link 2 draining into 3 would both make the routing loop.
  for (const int32_t next : {2, 3}) {
    // A new catchment is made for both values, so the second run does not inherit the first
    // change. The values are the two edges of the rule: 2 is the link itself and 3 is the next
    // number above it.
    InputCatchment c;
    c.subs[1].next = next;
    PassRun run(c);
    run.read_part1();
    EXPECT_FALSE(run.m().d.INPUTOK);
    EXPECT_NE(run.output().find("INPUT ERROR:\n  Subcatchment 2 at line 5 of the subcatchment "
                                "data file, ..\\catchments\\creek\\creek.sub,\n  drains into "
                                "link " +
                                std::to_string(next) +
                                ", but every link must drain into a link with a lower number.\n"),
              std::string::npos)
        << run.output();
    // As with a link outside the catchment, the refused value is replaced by 0, so that following
    // NEXT from link 2 ends at once and cannot go round in a circle.
    EXPECT_EQ(run.m().d.NEXT(2), 0);
  }
}

// A model with hand-made arrays for the link lengths alone.
struct BareModel {
  // Members are built in the order they are declared: the console needs both streams and the model
  // needs the console. Changing the order would hand a constructor an object that does not exist
  // yet.
  std::istringstream in;
  std::ostringstream out;
  io::Console console{in, out};
  Model m{console};
};

// The length of a link is the flow distance of its highest-numbered tributary less its own, times
// the cell side. Where there is no tributary, or the difference is not positive, it is the
// diameter 2 sqrt(area / pi) of a circle with the link's area. The cases below take these branches
// in turn.
TEST(LinkLengths, FromTributaryDistancesOrTheDiameterOfTheArea) {
  // An area of pi gives a diameter of 2 sqrt(pi / pi) = 2, and 4 pi gives 4, which keeps the
  // expected lengths of the diameter cases easy to check by hand.
  const double pi = static_cast<double>(3.1415927f);
  struct Case {
    const char* what;
    std::vector<int32_t> next;
    // Flow distances are in cell sides, so they are multiplied by the square root of the cell
    // area, not by the area.
    std::vector<double> dist;
    std::vector<double> area;  // already in area units
    float cell_area;
    std::vector<float> expected;
  };
  // In the chain, link 1 gets 6 - 0 = 6 and link 2 gets 10 - 6 = 4. With 4 and 5 into 2, tributary
  // 5 gives 7 - 3 = 4 where 4 would have given 6. With cells of 0.25 the length is 8 x 0.5 = 4.
  // The closer tributary gives 2 - 5 = -3, so the diameter is used. In the last case link 2 would
  // be 10 long if subcatchment 1 counted as a tributary.
  const Case cases[] = {
      {"chain 3 -> 2 -> 1, 1 km cells",
       {0, 1, 2},
       {0, 6, 10},
       {5, 5, 2},
       1.0f,
       {6.0f, 4.0f, 1.5957690f}},  // 2 sqrt(2 / pi)
      {"4 and 5 into 2: the higher number sets it",
       {0, 1, 1, 2, 2},
       {0, 3, 4, 9, 7},
       {1, 1, 1, 1, 1},
       1.0f,
       {4.0f, 4.0f, 1.1283791f, 1.1283791f, 1.1283791f}},
      {"cells of 0.25 km^2: a side of 0.5", {0, 1}, {0, 8}, {pi, pi}, 0.25f, {4.0f, 2.0f}},
      {"a tributary closer to the outlet gives no length",
       {0, 1},
       {5, 2},
       {pi, 4 * pi},
       1.0f,
       {2.0f, 4.0f}},
      {"subcatchment 1 is never a tributary", {2, 0}, {10, 0}, {pi, pi}, 1.0f, {2.0f, 2.0f}},
  };
  for (const Case& c : cases) {
    BareModel b;
    DECLAR& d = b.m.d;
    // This model has not been through a sizing pass, so the test sets NSUB and allocates the
    // arrays itself before set_link_lengths works on them.
    d.NSUB = static_cast<int32_t>(c.next.size());
    d.NEXT.alloc(d.NSUB);
    d.AREA.alloc(d.NSUB);
    d.LINKLEN.alloc(d.NSUB);
    Array<double> DIST;
    DIST.alloc(d.NSUB);
    for (int32_t i = 1; i <= d.NSUB; ++i) {
      // The model arrays count from 1 and the vectors from 0, hence the i - 1.
      d.NEXT(i) = c.next[static_cast<std::size_t>(i - 1)];
      d.AREA(i) = c.area[static_cast<std::size_t>(i - 1)];
      DIST(i) = c.dist[static_cast<std::size_t>(i - 1)];
      // No length can be negative, so a link that set_link_lengths skips keeps the -1 and fails
      // the comparison below.
      d.LINKLEN(i) = -1.0f;  // overwritten
    }
    set_link_lengths(b.m, DIST, c.cell_area);
    for (int32_t i = 1; i <= d.NSUB; ++i)
      EXPECT_FLOAT_EQ(d.LINKLEN(i), c.expected[static_cast<std::size_t>(i - 1)])
          << c.what << ", link " << i;
  }
}

TEST(SoilFile, RecordsAreStoredByPositionWithTheDepthInMillimetres) {
  InputCatchment c;
  // The default soils are dropped first; otherwise the three records built here would follow them
  // and not be the ones that are read.
  c.soils.clear();
  for (int32_t n = 1; n <= 3; ++n) {
    SoilRecord r;
    r.n = n;
    // The columns are filled by different formulas and the rows differ through n, so a column read
    // into the wrong array or a row stored at the wrong subcatchment shows up.
    r.dmn = 0.1f * n;
    r.dav = 1.0f + n;
    r.poro = 0.4f + 0.01f * n;
    r.wcfc = 0.2f + 0.01f * n;
    r.porob = 0.3f + 0.01f * n;
    r.dwtmax = 5.0f + n;
    r.psifc = 0.5f * n;
    r.lambdac = 0.05f * n;
    r.drporoup = 10.0 * n;
    r.alphagw = 100.0 + n;
    r.bc_elevation = 40.0f + n;
    c.soils.push_back(r);
  }
  // The copy is taken before the run so that both files hold the same records and differ in their
  // order alone.
  InputCatchment reversed = c;
  std::reverse(reversed.soils.begin(), reversed.soils.end());

  PassRun run(c);
  run.read_part1();
  ASSERT_TRUE(run.m().d.INPUTOK) << run.output();
  const DECLAR& d = run.m().d;
  for (int32_t k = 1; k <= 3; ++k) {
    const SoilRecord& r = c.soils[static_cast<std::size_t>(k - 1)];
    // These comparisons are exact: a value has to come back from the text file as the same number
    // that was put in the record.
    EXPECT_EQ(d.DMN(k), r.dmn);
    EXPECT_EQ(d.DAV(k), r.dav);
    EXPECT_EQ(d.PORO(k), r.poro);
    EXPECT_EQ(d.WCFC(k), r.wcfc);
    EXPECT_EQ(d.POROB(k), r.porob);
    // The file gives this depth in metres and the array holds millimetres, so the 6 m of the first
    // record becomes 6000.
    EXPECT_EQ(d.DWTMAXV(k), r.dwtmax * 1000.0f);
    EXPECT_EQ(d.PSIFC(k), r.psifc);
    EXPECT_EQ(d.LAMBDAC(k), r.lambdac);
    EXPECT_EQ(d.DRPOROUP(k), r.drporoup);
    EXPECT_EQ(d.ALPHAGW(k), r.alphagw);
    EXPECT_EQ(d.BC_ELEVATION(k), r.bc_elevation);
  }

  // In reverse order subcatchment 1 takes the record numbered 3, whatever it says.
  PassRun rev(reversed);
  rev.read_part1();
  ASSERT_TRUE(rev.m().d.INPUTOK) << rev.output();
  // The first line of the reversed file carries number 3 and DMN 0.3, and it lands in element 1.
  // Anyone who reorders a soil file therefore changes which subcatchment gets which soil, without
  // a message.
  EXPECT_EQ(elements(rev.m().d.DMN), (std::vector<float>{0.3f, 0.2f, 0.1f}));
  // The record numbered 3 has a depth of 5 + 3 = 8 m, hence 8000 mm in element 1.
  EXPECT_EQ(rev.m().d.DWTMAXV(1), 8000.0f);
}

TEST(SoilFile, DivisorsThatAreNotAboveZeroAreRefusedNamingTheSubcatchment) {
  InputCatchment c;
  // Zero and negative values are both tried, since the rule is "above 0". Subcatchment 3 gets two
  // bad values to show that a row is not left after its first one.
  c.soils[0].porob = 0.0f;
  c.soils[1].poro = -0.1f;
  c.soils[2].dav = 0.0f;
  c.soils[2].porob = -1.0f;
  PassRun run(c);
  run.read_part1();
  EXPECT_FALSE(run.m().d.INPUTOK);
  // The text is searched as one unbroken block. This fixes that a single heading covers the whole
  // file, that the rows come in file order, and that DAV is named before POROB within a row.
  EXPECT_NE(run.output().find(
                "INPUT ERROR:\n"
                "  The soil data file, ..\\archive\\soildata\\creek.scp,\n"
                "  line 4, subcatchment 1: the groundwater-zone porosity POROB is 0; it must be "
                "above 0.\n"
                "  line 5, subcatchment 2: the porosity PORO is -0.1; it must be above 0.\n"
                "  line 6, subcatchment 3: the soil value DAV is 0; it must be above 0.\n"
                "  line 6, subcatchment 3: the groundwater-zone porosity POROB is -1; it must be "
                "above 0.\n"),
            std::string::npos)
      << run.output();
}

// The check takes the bounds as the model forms them (single precision, the model's order):
// depths that differ in the last digits can still give equal bounds, or reversed ones.
TEST(SoilFile, StoreABoundsAreCheckedAsTheModelFormsThem) {
  struct Case {
    float dmn, dav, poro, wcfc;
    const char* message;
  };
  // In the first case DAV is the very next single-precision number above DMN, a step of about
  // 1.2e-7, and the difference is lost when the bounds are formed. A check that compared DMN with
  // DAV directly would let the row pass. In the second case 0.4 lies below 0.5, so the bounds are
  // reversed.
  const Case cases[] = {
      {1.90237927f, 1.90237939f, 0.508320093f, 0.168334305f, "equal lower and upper bounds."},
      {0.5f, 0.4f, 0.45f, 0.25f, "a lower bound above its upper bound."},
  };
  for (const Case& k : cases) {
    InputCatchment c;
    c.soils[1].dmn = k.dmn;
    c.soils[1].dav = k.dav;
    c.soils[1].poro = k.poro;
    c.soils[1].wcfc = k.wcfc;
    PassRun run(c);
    run.read_part1();
    EXPECT_FALSE(run.m().d.INPUTOK) << k.message;
    // The message is checked in two pieces, so the digits printed for DMN and DAV between them are
    // left open.
    EXPECT_NE(run.output().find(std::string("  line 5, subcatchment 2: the soil values DMN and "
                                            "DAV, ")),
              std::string::npos)
        << run.output();
    EXPECT_NE(run.output().find(std::string("give store A ") + k.message), std::string::npos)
        << run.output();
  }
}

TEST(SoilFile, RowsThatWouldDivideByZeroInTheBalancesAreRefused) {
  InputCatchment c;
  // These three rows have values above zero or at zero that pass or fail on their relation to
  // other columns, and they are put in one file so that the order of the messages is checked too.
  c.soils[0].wcfc = c.soils[0].poro;  // bounds of A and D coincide
  c.soils[1].dav = c.soils[1].dmn;    // bounds of A coincide
  c.soils[2].dwtmax = 0.0f;           // no groundwater zone
  PassRun run(c);
  run.read_part1();
  EXPECT_FALSE(run.m().d.INPUTOK);
  EXPECT_NE(run.output().find(
                "INPUT ERROR:\n"
                "  The soil data file, ..\\archive\\soildata\\creek.scp,\n"
                "  line 4, subcatchment 1: the porosity PORO, 0.45, is not above the field "
                "capacity WCFC, 0.45; the bounds of stores A and D would coincide or reverse.\n"
                "  line 5, subcatchment 2: the soil values DMN and DAV, 0.3 and 0.3, give store A "
                "equal lower and upper bounds.\n"
                "  line 6, subcatchment 3: the groundwater-zone depth DWTMAXV is 0; it must be "
                "above 0.\n"),
            std::string::npos)
      << run.output();

  InputCatchment level;
  // The values 0.25, 10 and 1000 are exact in binary, so the capacity comes out as exactly 2500
  // and meets the level without a rounding error.
  level.soils[1].porob = 0.25f;
  level.soils[1].alphagw = 2500.0;  // 10 m x 1000 x 0.25: the groundwater capacity itself
  PassRun at_level(level);
  at_level.read_part1();
  EXPECT_FALSE(at_level.m().d.INPUTOK);
  EXPECT_NE(at_level.output().find("  line 5, subcatchment 2: the groundwater capacity DWTMAXV x "
                                   "POROB, 2500, equals the discharge level ALPHAGW.\n"),
            std::string::npos)
      << at_level.output();

  // The default rows pass.
  PassRun good{InputCatchment{}};
  good.read_part1();
  EXPECT_TRUE(good.m().d.INPUTOK) << good.output();
}

// Two lakes on links 2 and 3 of the default chain.
InputCatchment with_lakes(std::vector<LakeRecord> lakes) {
  InputCatchment c;
  c.par.lakes.clear();
  // A lake line that begins with 0 ends the list in the sizing pass, so a record with link 0 is
  // listed under link 1 here. Otherwise the parameter file would announce fewer lakes than the
  // lake file holds.
  for (const LakeRecord& l : lakes) c.par.lakes.push_back(site_line(std::max(l.link, 1), 0.0));
  c.par.lakes.push_back(kSectionEnd);
  // The records are moved last because the loop above still needs them. They become the lake data
  // file, while the lines built in the loop go into the parameter file.
  c.lakes = std::move(lakes);
  return c;
}

TEST(LakeFile, FillsTheLakeArraysWithQuotedAndPlainNames) {
  // The numbers differ within a record, so two swapped columns would be noticed. The name of the
  // first lake carries its quotes as they stand in the file; that of the second has none, although
  // it contains a blank.
  LakeRecord big{2, 2.5f, 0.75f, 120.0f, 5000.0f, 8000.0f, 300.0f, 1.25f, "'Big Lake'"};
  LakeRecord mill{3, 1.0f, 0.5f, 10.0f, 900.0f, 1000.0f, 20.0f, 2.0f, "Mill Pond"};
  PassRun run(with_lakes({big, mill}));
  run.read_part1();
  const DECLAR& d = run.m().d;
  ASSERT_TRUE(d.INPUTOK) << run.output();
  ASSERT_EQ(d.NLAK, 2);
  EXPECT_EQ(elements(d.IDLAK), (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(d.LAKNAME(1), "Big Lake");
  EXPECT_EQ(d.LAKNAME(2), "Mill");  // unquoted, the name ends at the first blank
  EXPECT_EQ(elements(d.LAKAMAX), (std::vector<float>{2.5f, 1.0f}));
  EXPECT_EQ(elements(d.LAKVA), (std::vector<float>{0.75f, 0.5f}));
  EXPECT_EQ(elements(d.LAKVDEAD), (std::vector<float>{120.0f, 10.0f}));
  EXPECT_EQ(elements(d.LAKVAMAX), (std::vector<float>{5000.0f, 900.0f}));
  EXPECT_EQ(elements(d.LAKVMAX), (std::vector<float>{8000.0f, 1000.0f}));
  EXPECT_EQ(elements(d.LAKQMAX), (std::vector<float>{300.0f, 20.0f}));
  EXPECT_EQ(elements(d.LAKVQ), (std::vector<float>{1.25f, 2.0f}));
  EXPECT_EQ(elements(d.OLSUB), (std::vector<int32_t>{2, 3}));
  // The lake data file is closed again once it has been read.
  EXPECT_FALSE(run.m().ch.is_open(600));
}

TEST(LakeFile, ARecordMayContinueOnTheNextLine) {
  InputCatchment c = with_lakes({LakeRecord{}});
  // The lake lines in the parameter file stay, but the generated lake file is dropped, so that the
  // text given below is what the run finds.
  c.lakes.reset();
  // A lake has nine values, here split 4 + 2 + 3 over three lines. Reading goes on to the next
  // line until the nine are found, so a line end does not mark the end of a record.
  c.files["archive/lakedata/creek.lak"] = "header\n1 2.0 0.7 100\n5000 8000\n300 1.5 'Split one'\n";
  PassRun run(c);
  run.read_part1();
  ASSERT_TRUE(run.m().d.INPUTOK) << run.output();
  EXPECT_EQ(run.m().d.LAKVMAX(1), 8000.0f);
  EXPECT_EQ(run.m().d.LAKVQ(1), 1.5f);
  EXPECT_EQ(run.m().d.LAKNAME(1), "Split one");
}

TEST(LakeFile, WithoutLakesNoLakeFileIsLookedFor) {
  InputCatchment c;  // no lake lines, no lake file
  PassRun run(c);
  run.read_part1();
  EXPECT_TRUE(run.m().d.INPUTOK) << run.output();
  EXPECT_EQ(run.m().d.NLAK, 0);
  EXPECT_EQ(run.output().find("Lake"), std::string::npos);
}

TEST(LakeFile, AMissingFileIsReportedAndNotOpened) {
  InputCatchment c = with_lakes({LakeRecord{}});
  // The parameter file still lists a lake, so the file is needed but is not there.
  c.lakes.reset();
  PassRun run(c);
  run.read_part1();
  EXPECT_FALSE(run.m().d.INPUTOK);
  // The path is compared as the program prints it, with both kinds of separator.
  EXPECT_NE(run.output().find("\nLake data file, ..\\archive\\/lakedata/creek.lak, does not "
                              "exist.\n"),
            std::string::npos)
      << run.output();
  EXPECT_FALSE(run.m().ch.is_open(600));
}

TEST(LakeFile, NamesThatCannotBeFileNamesAndLinksOutsideTheCatchmentAreRefused) {
  struct Case {
    int32_t link;
    const char* name;
    std::string message;
  };
  const std::string unsafe =
      "its name becomes an output file name and may not hold \"/\", \"\\\", \"..\" or control "
      "characters.";
  // The first case checks the whole message and the next three the name as it is shown. The
  // control character is printed as "?", so it does not reach the console. The last name is a good
  // one and fails on its link instead.
  const Case cases[] = {
      {2, "'up/down'",
       "Lake 1 (\"up/down\") of the lake data file, ..\\archive\\/lakedata/creek.lak:\n  " +
           unsafe},
      {2, "'back\\slash'", "(\"back\\slash\")"},
      {2, "'..lake'", "(\"..lake\")"},
      {2, "'bell\x07'", "(\"bell?\")"},
      {9, "'Far'",
       "INPUT ERROR:\n  Lake 1 (\"Far\") of the lake data file, ..\\archive\\/lakedata/creek.lak,\n"
       "  lies on link 9, but the catchment has 3 links.\n"},
  };
  for (const Case& c : cases) {
    LakeRecord lake{c.link, 1, 1, 1, 1, 1, 1, 1, c.name};
    InputCatchment ic = with_lakes({lake});
    // The parameter file is given link 2 in place of the link of the case. That way the wrong link
    // 9 stands in the lake data file alone, and the message must come from there.
    ic.par.lakes = {site_line(2, 0.0), kSectionEnd};
    PassRun run(ic);
    run.read_part1();
    EXPECT_FALSE(run.m().d.INPUTOK) << c.name;
    EXPECT_NE(run.output().find(c.message), std::string::npos) << run.output();
    // Links up to 3 exist, so those cases must fail because of the name, and the full reason is
    // looked for as well. The case on link 9 is left out, as its name is allowed.
    if (c.link <= 3) {
      EXPECT_NE(run.output().find(unsafe), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace brimot::testing
