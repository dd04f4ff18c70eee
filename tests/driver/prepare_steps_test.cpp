// The steps of the run preparation that compute or write values of their own, on model states
// set by hand. Expected values of the single-precision arithmetic come from Python, rounding each
// operation to single precision with struct.pack('f', ...).
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "model/driver/prepare.h"
#include "model/input/load.h"
#include "out/out_fixture.h"
#include "support/files.h"

namespace brimot::testing {
namespace {

using test_support::split_lines;

test::Counts sites(int32_t nsub, std::vector<int32_t> n) {
  test::Counts c;
  c.nsub = nsub;
  c.nday = 2;
  n.resize(8, 0);
  c.nof = n[0];
  c.nos = n[1];
  c.nod = n[2];
  c.nops = n[3];
  c.nopt = n[4];
  c.nono = n[5];
  c.nonh = n[6];
  c.nont = n[7];
  return c;
}

TEST(SummarySubcatchment, FirstSiteInTheOrderOfTheAnnualSummary) {
  struct Case {
    std::vector<int32_t>
        counts;  // water, salt, sediment, sol. P, tot. P, nitrate, ammonium, tot. N
    int32_t expected;
  };
  // Site lists hold 10 + the kind's position in the counts (water 10, salt 11, ...).
  const Case cases[] = {
      {{1, 1, 1, 1, 1, 1, 1, 1}, 10},
      {{0, 2, 1}, 11},
      {{0, 0, 1, 0, 1}, 12},
      {{0, 0, 0, 1, 1, 0, 0, 1}, 14},
      {{0, 0, 0, 1, 0, 1, 1, 1}, 17},
      {{0, 0, 0, 1, 0, 1, 1}, 13},
      {{0, 0, 0, 0, 0, 1, 1}, 15},
      {{0, 0, 0, 0, 0, 0, 1}, 16},
      {{}, 0},
  };
  for (const Case& c : cases) {
    OutModel w(sites(20, c.counts));
    DECLAR& d = w.m.d;
    const std::vector<Array<int32_t>*> lists = {&d.OFSUB,  &d.OSSUB,  &d.ODSUB,  &d.OPSSUB,
                                                &d.OPTSUB, &d.ONOSUB, &d.ONHSUB, &d.ONTSUB};
    for (std::size_t k = 0; k < lists.size(); ++k) lists[k]->fill(10 + static_cast<int32_t>(k));
    EXPECT_EQ(summary_subcatchment(w.m), c.expected);
  }
}

TEST(CrossMaps, SimulationRunBuildsThemAndAnOptimisationRunClearsTheForwardMaps) {
  for (bool fit : {false, true}) {
    test::Counts c = sites(9, {2, 1, 0, 0, 0, 0, 0, 2});
    c.fit = fit;
    OutModel w(c);
    DECLAR& d = w.m.d;
    d.OFSUB(1) = 4;
    d.OFSUB(2) = 6;
    d.OSSUB(1) = 6;
    d.ONTSUB(1) = 4;
    d.ONTSUB(2) = 9;
    for (Array<int32_t>* a : {&d.FXSSUB, &d.SXFSUB, &d.FXNTSUB, &d.NTXFSUB, &d.FXDSUB}) a->fill(5);
    build_cross_maps(w.m);
    const auto v = [](const Array<int32_t>& a) { return std::vector<int32_t>(a.begin(), a.end()); };
    if (!fit) {
      EXPECT_EQ(v(d.FXSSUB), (std::vector<int32_t>{0, 1}));
      EXPECT_EQ(v(d.SXFSUB), (std::vector<int32_t>{2}));
      EXPECT_EQ(v(d.FXNTSUB), (std::vector<int32_t>{1, 0}));
      EXPECT_EQ(v(d.NTXFSUB), (std::vector<int32_t>{1, 0}));
    } else {
      EXPECT_EQ(v(d.FXSSUB), (std::vector<int32_t>{0, 0}));
      EXPECT_EQ(v(d.FXNTSUB), (std::vector<int32_t>{0, 0}));
      EXPECT_EQ(v(d.SXFSUB), (std::vector<int32_t>{5}));  // left as it was
      EXPECT_EQ(v(d.NTXFSUB), (std::vector<int32_t>{5, 5}));
    }
    // A kind without sites gets its forward map cleared in both runs.
    EXPECT_EQ(v(d.FXDSUB), (std::vector<int32_t>{0, 0}));
  }
}

TEST(LeafGrowth, FractionsFromTheSeasonalFactors) {
  const float seas[12] = {1.2f, 1.1f, 1.0f, 0.9f, 0.8f, 0.7f, 0.7f, 0.8f, 0.9f, 1.0f, 1.1f, 1.2f};
  // Python: 1 - SEAS(m-1) / SEAS(m) in single precision, never below 0; bit patterns.
  const uint32_t expected[12] = {0, 0,          0,          0,          0,          0,
                                 0, 0x3e000000, 0x3de38e30, 0x3dccccd0, 0x3dba2e90, 0x3daaaab0};
  for (int32_t nops : {0, 1}) {
    OutModel w(sites(3, {0, 0, 0, nops}));
    for (int32_t k = 1; k <= 12; ++k) w.m.d.SEAS(k) = seas[k - 1];
    set_leaf_growth_fractions(w.m);
    for (int32_t k = 1; k <= 12; ++k) {
      // Without phosphorus or nitrogen sites the fractions keep their zeros.
      EXPECT_EQ(std::bit_cast<uint32_t>(w.m.d.DLAI(k)), nops ? expected[k - 1] : 0u) << k;
    }
  }
  // Nitrogen alone switches them on too; a fall into January counts from December.
  OutModel w(sites(3, {0, 0, 0, 0, 0, 0, 1}));
  for (int32_t k = 1; k <= 12; ++k) w.m.d.SEAS(k) = 1.0f;
  w.m.d.SEAS(12) = 0.5f;
  set_leaf_growth_fractions(w.m);
  EXPECT_EQ(w.m.d.DLAI(1), 0.5f);
  EXPECT_EQ(w.m.d.DLAI(12), 0.0f);
}

TEST(StoreLimits, SinglePrecisionInTheOrderGiven) {
  OutModel w(sites(2, {}));
  DECLAR& d = w.m.d;
  d.DMN(2) = 0.13f;
  d.DAV(2) = 1.13f;
  d.PORO(2) = 0.53f;
  d.WCFC(2) = 0.19f;
  set_soil_volume_limits(w.m);
  // Python; double-precision products rounded once would give 598.89996, 384.19998, 44.199993.
  EXPECT_EQ(d.DMAXV(2), 598.9000244140625f);
  EXPECT_EQ(d.DMINV(2), 214.6999969482422f);
  EXPECT_EQ(d.AMAXV(2), 384.199951171875f);
  EXPECT_EQ(d.AMINV(2), 44.19999694824219f);
}

// The expected lines are gfortran's (1X,A,G15.7E2) of the same values.
TEST(StoreLimits, FourConsoleLinesInFreeFormat) {
  OutModel w(sites(2, {}));
  DECLAR& d = w.m.d;
  d.DMAXV(1) = 598.9f;
  d.DMINV(1) = 0.001234f;
  d.AMAXV(1) = 1.0e9f;
  d.AMINV(1) = 0.0f;
  d.LUOUT = 9;  // the lines go to the console whatever the report channel
  write_store_limits(w.m);
  EXPECT_EQ(split_lines(w.output()),
            (std::vector<std::string>{" dmaxv   598.9000    ", " dminv  0.1234000E-02",
                                      " amaxv  0.1000000E+10", " aminv   0.000000    "}));
}

TEST(FixedStartValues, OnlySubcatchmentsOfTheCatchment) {
  for (int32_t nsub : {2, 11, 40}) {
    OutModel w(sites(nsub, {}));
    STOR& s = w.m.s;
    s.B.fill(1.0);
    s.F.fill(2.0);
    set_fixed_start_values(w.m);
    struct Fixed {
      int32_t k;
      double f, b;
    };
    const Fixed fixed[] = {{1, 2, 850},     {2, 2, 850},     {3, 2, 850},
                           {7, 990, 4520},  {10, 730, 5800}, {12, 670, 5870},
                           {22, 860, 5790}, {28, 900, 5805}, {32, 1210, 5905}};
    int32_t changed = 0;
    for (int32_t k = 1; k <= nsub; ++k) {
      double f = 2.0, b = 1.0;
      for (const Fixed& x : fixed) {
        if (x.k == k) {
          f = x.f;
          b = x.b;
        }
      }
      EXPECT_EQ(s.F(k), f) << nsub << " " << k;
      EXPECT_EQ(s.B(k), b) << nsub << " " << k;
      changed += b != 1.0;
    }
    EXPECT_EQ(changed, nsub == 2 ? 2 : nsub == 11 ? 5 : 9);
  }
}

struct NotesCase {
  std::vector<int32_t> counts;
  int32_t live1;
  int32_t isumsub;
  int32_t usalt, ulake;
  std::vector<std::string> expected;  // after "Initialization completed." and its lines
};

const std::string kShort =
    "Year      n    Obs.   Pred.  Error  %Error  Evap.   Rain    del-A   del-D   del-B   del-F   "
    "LAI";
const std::string kLong = kShort + "    n   S_Obs. S_Pred.";
const std::string kNb =
    "NB: in the following annual summary the streamflow data are for subcatchment ";
const std::string kWhile =
    "    while the remaining variables are averaged over all live subcatchments.";

TEST(StartNotes, NotesAndHeadingForms) {
  const NotesCase cases[] = {
      // Subcatchment 1 live, water sites only: no note, the short heading.
      {{1}, 1, 1, 50, 50, {"", kShort}},
      // Not live: the number in a field as wide as its digits.
      {{1}, 0, 123, 50, 50, {kNb + "123", kWhile, "", kShort}},
      {{}, 0, 0, 50, 50, {kNb + "0", kWhile, "", kShort}},
      // Sediment sites alone: the sediment note; salt and ammonium: the salt note.
      {{1, 0, 2},
       1,
       1,
       50,
       54,
       {"    S_obs and S_pred refer to sediment load observations and predictions in g/m^2.", "",
        kLong}},
      {{1, 1, 0, 0, 0, 0, 1},
       1,
       1,
       50,
       55,
       {"    S_obs and S_pred refer to salt load observations and predictions in g/m^2.", "",
        kLong}},
      // Total nitrogen comes before soluble phosphorus, nitrate before ammonium.
      {{0, 0, 0, 1, 0, 0, 0, 1},
       1,
       0,
       50,
       54,
       {"    S_obs and S_pred refer to total nitrogen load observations and predictions in mg/m^2.",
        "", kLong}},
      {{0, 0, 0, 0, 0, 1, 1},
       0,
       7,
       50,
       54,
       {kNb + "7", kWhile,
        "    S_obs and S_pred refer to nitrate load observations and predictions in mg/m^2.", "",
        kLong}},
      {{0, 0, 0, 0, 1},
       1,
       1,
       50,
       52,
       {"    S_obs and S_pred refer to total phosphorus load observations and predictions in "
        "mg/m^2.",
        "", kLong}},
      // An optimisation run plans no output channel (ULAKE 0): the short form.
      {{0, 1},
       1,
       1,
       50,
       0,
       {"    S_obs and S_pred refer to salt load observations and predictions in g/m^2.", "",
        kShort}},
  };
  for (const NotesCase& c : cases) {
    OutModel w(sites(3, c.counts));
    DECLAR& d = w.m.d;
    d.LIVESUB.fill(1);
    d.LIVESUB(1) = c.live1;
    d.ISUMSUB = c.isumsub;
    d.USALT = c.usalt;
    d.ULAKE = c.ulake;
    write_start_notes(w.m);
    std::vector<std::string> expected = {"", "Initialization completed.", "", "", "********", ""};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(split_lines(w.output()), expected);
  }
}

TEST(LoopConstants, PrecisionOfEachFactor) {
  OutModel w(sites(3, {}));
  w.m.p.Omega = 0.7;
  w.m.p.Vel_0 = 1.3;
  w.m.p.f_s0 = 0.3;
  w.m.d.JSTART = 33000;
  set_loop_constants(w.m);
  // Python: float(float32(0.001) * 0.7 / sqrt(1.3)) and float(float32(0.1) * 0.3), the latter
  // 0x3cf5c28f had 0.1 been taken in double precision.
  EXPECT_EQ(std::bit_cast<uint32_t>(w.m.d.EVFAC), 0x3a20f0dcu);
  EXPECT_EQ(std::bit_cast<uint32_t>(w.m.d.ACAPF), 0x3cf5c290u);
  EXPECT_EQ(std::bit_cast<uint32_t>(w.m.d.OMEGAY), 0x3c8cec19u);
  EXPECT_EQ(w.m.d.IMDAY, 100);
  EXPECT_EQ(w.m.d.JDAY, 33000);
  w.m.p.Omega = 0.0;
  set_loop_constants(w.m);
  EXPECT_EQ(w.m.d.EVFAC, 0.0f);
}

}  // namespace
}  // namespace brimot::testing
