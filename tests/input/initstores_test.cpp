// The initial stores: limits, the greenness and rainfall terms of B, SB, SP and MAXB, the means
// over the live area, MU, the routing and lake stores, and the nutrient initial-store files.
// Expected values are worked by hand in the comments.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "input/raindist_fixture.h"
#include "io/program_end.h"
#include "model/input/load.h"

namespace brimot::testing {
namespace {

// Four subcatchments with the exponents 1, so that every power term is the value itself:
//   i  live AREA GRN0 GRNMAX ANNRAIN RAIND AMAXV DWTMAXV
//   1   1    1   -0.2  0.8    730     2    300   10000   (GRN0 floored to 1e-8)
//   2   0    2    0.5  0.8    730     2    300   10000
//   3   1    3    0.9  0.2      0     0    300   10000
//   4   1    4    0.5  0.9   1095     3     50     500
// CATAREA 10, LIVEAREA 8; POROB 0.3, PSIFC 0.5 everywhere.
// GRNBMEAN = (1e-8 + 2 x 0.5 + 3 x 0.9 + 4 x 0.5) / 10 = 0.57
// RAINBMEAN = (2 + 2 x 2 + 0 + 4 x 3) / 10 = 1.8
// B_bar 100, betagrnb 100, betarainb 100:
//   B(1) = 100 - 100 (0 - 0.57) + 100 (2 - 1.8) = 177
//   B(3) = 100 - 100 (0.9 - 0.57) + 100 (0 - 1.8) = -113  -> 0
//   B(4) = 100 - 100 (0.5 - 0.57) + 100 (3 - 1.8) = 227
constexpr float kLiveArea = 8.0f, kCatArea = 10.0f;

void four_subcatchments(StateRig& r, bool salt) {
  DECLAR& d = r.m().d;
  d.NSUB = 4;
  d.NOF = 1;
  d.NOS = salt ? 1 : 0;
  d.NLAK = 1;
  d.JSTART = 32508;
  d.JEND = 32508 + 9;
  r.alloc();
  d.NSUBLK = 2;
  ALLOC2(r.m());
  const int32_t live[] = {1, 0, 1, 1};
  const double area[] = {1, 2, 3, 4};
  const float grn0[] = {-0.2f, 0.5f, 0.9f, 0.5f};
  const float grnmax[] = {0.8f, 0.8f, 0.2f, 0.9f};
  const int32_t annrain[] = {730, 730, 0, 1095};
  const float amaxv[] = {300, 300, 300, 50};
  const float dwtmaxv[] = {10000, 10000, 10000, 500};
  for (int32_t i = 1; i <= 4; ++i) {
    const auto n = static_cast<std::size_t>(i - 1);
    d.LIVESUB(i) = live[n];
    d.AREA(i) = area[n];
    d.GRN0(i) = grn0[n];
    d.GRNMAX(i) = grnmax[n];
    d.ANNRAIN(i) = annrain[n];
    d.AMAXV(i) = amaxv[n];
    d.DMAXV(i) = 675.0f;
    d.DWTMAXV(i) = dwtmaxv[n];
    d.POROB(i) = 0.3f;
    d.PSIFC(i) = 0.5f;
    d.MAXB(i) = 77.0f;  // untouched without salt
  }
  PARS& p = r.m().p;
  p.A_bar = 100.0;
  p.B_bar = 100.0;
  p.F_bar = -5.0;
  p.D_bar = 20.0;
  p.alphagrnb = p.alpharainb = 1.0;
  p.betagrnb = p.betarainb = 100.0;
  p.dMu1 = 0.4;
  p.dMu2 = 1000.0;
  p.dMu3 = 2.0;
  p.SA_bar = 3.0;
  p.SB_bar = 20.0;
  p.SF_bar = 4.0;
  p.SP_bar = 5.0;
  p.SD_bar = -2.0;
  p.alphaclsb = p.alphaclsp = p.alpharainsp = 1.0;
  p.betaclsb = 10.0;
  p.betaclsp = 2.0;
  p.betarainsp = 3.0;
}

std::vector<double> v(const Array<double>& a) { return elements(a); }

void expect_near(const std::vector<double>& got, const std::vector<double>& want, double tol) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_NEAR(got[i], want[i], tol) << "subcatchment " << i + 1;
}

TEST(InitialStores, WaterStoresMeansMuAndGreenness) {
  StateRig r;
  four_subcatchments(r, false);
  Model& m = r.m();
  INITSTORES(m, kLiveArea, kCatArea);
  const STOR& s = m.s;
  // A: A_bar 100, limited to AMAXV 50 at 4; D: D_bar 20; F: F_bar negative gives 0.
  EXPECT_EQ(v(s.A), (std::vector<double>{100, 0, 100, 50}));
  EXPECT_EQ(v(s.D), (std::vector<double>{20, 0, 20, 20}));
  EXPECT_EQ(v(s.F), (std::vector<double>{0, 0, 0, 0}));
  expect_near(v(s.B), {177, 0, 0, 227}, 1e-4);
  // DWT with B before its limit: 10000 - 177/0.3 - 0.5 = 9409.5; at 3, -113 lies deeper:
  // 10000 + 113/0.3 - 0.5 = 10376.1667; at 4, 500 - 227/0.3 - 0.5 < 0 gives 0.
  expect_near(v(s.DWT), {9409.5, 0, 10376.1667, 0}, 1e-3);
  // Means over the live area 8: A (100 + 300 + 200) / 8, B (177 + 4 x 227) / 8, D 160 / 8.
  EXPECT_FLOAT_EQ(s.AMEAN0, 75.0f);
  EXPECT_NEAR(s.BMEAN0, 135.625, 1e-4);
  EXPECT_FLOAT_EQ(s.DMEAN0, 20.0f);
  EXPECT_FLOAT_EQ(s.FMEAN0, 0.0f);
  // Greenness: the floor stays for the live subcatchment 1, the one not live gets 0.
  EXPECT_EQ(elements(m.d.GRN0), (std::vector<float>{1.0E-8f, 0.0f, 0.9f, 0.5f}));
  // MU: annual rainfall 730 below dMu2 1000: 1 - 0.4 (1 - 0.73)^2 = 0.97084; 0 gives
  // 1 - dMu1 = 0.6; 1095 at or above dMu2 gives 1.
  const std::vector<float> mu = elements(m.d.MU);
  EXPECT_NEAR(mu[0], 0.97084, 1e-6);
  EXPECT_NEAR(mu[1], 0.97084, 1e-6);
  EXPECT_NEAR(mu[2], 0.6, 1e-6);
  EXPECT_EQ(mu[3], 1.0f);
  // Without salt sites the salt stores are 0 and MAXB is left alone.
  for (const Array<double>* a : {&s.SA, &s.SB, &s.SF, &s.SP, &s.SD})
    EXPECT_EQ(v(*a), std::vector<double>(4, 0.0));
  EXPECT_EQ(elements(m.d.MAXB), std::vector<float>(4, 77.0f));
}

TEST(InitialStores, EqualGreennessAndRainfallStartEveryLiveGroundwaterStoreAtItsMean) {
  StateRig r;
  four_subcatchments(r, false);
  Model& m = r.m();
  for (int32_t i = 1; i <= 4; ++i) {
    m.d.GRN0(i) = 0.6f;
    m.d.ANNRAIN(i) = 800;
  }
  m.p.alphagrnb = 0.5;  // powers that are not exact: the means are held in single precision
  m.p.alpharainb = 0.7;
  INITSTORES(m, kLiveArea, kCatArea);
  expect_near(v(m.s.B), {100, 0, 100, 100}, 1e-4);
}

TEST(InitialStores, SaltStoresAndGroundwaterOffset) {
  StateRig r;
  four_subcatchments(r, true);
  Model& m = r.m();
  INITSTORES(m, kLiveArea, kCatArea);
  const STOR& s = m.s;
  EXPECT_EQ(v(s.SA), (std::vector<double>{3, 0, 3, 3}));
  EXPECT_EQ(v(s.SD), (std::vector<double>{0, 0, 0, 0}));  // SD_bar negative
  EXPECT_EQ(v(s.SF), (std::vector<double>{4, 0, 4, 4}));
  // SB = max(20 - 10 (GRN0 - 0.57) - 100 (RAIND - 1.8), 0) x B:
  //   1: (20 + 5.7 - 20) x 177 = 1008.9; 3: B is 0; 4: 20 + 0.7 - 120 < 0 gives 0.
  expect_near(v(s.SB), {1008.9, 0, 0, 0}, 1e-3);
  // SP = max(5 - 2 (GRN0 - 0.57) + 3 (RAIND - 1.8), 0):
  //   1: 5 + 1.14 + 0.6 = 6.74; 3: 5 - 0.66 - 5.4 < 0 gives 0; 4: 5 + 0.14 + 3.6 = 8.74.
  expect_near(v(s.SP), {6.74, 0, 0, 8.74}, 1e-5);
  // MAXB: B's expression at GRNMAX, within DWTMAXV x POROB:
  //   1: 100 - 100 (0.8 - 0.57) + 20 = 97; 3: 100 + 37 - 180 < 0 gives 0;
  //   4: 100 - 33 + 120 = 187, limited to 500 x 0.3 = 150.
  const std::vector<float> maxb = elements(m.d.MAXB);
  EXPECT_NEAR(maxb[0], 97.0f, 1e-4);
  EXPECT_EQ(maxb[1], 0.0f);
  EXPECT_EQ(maxb[2], 0.0f);
  EXPECT_FLOAT_EQ(maxb[3], 150.0f);
}

TEST(InitialStores, RoutingAndLakeStoresStartEmpty) {
  StateRig r;
  four_subcatchments(r, true);
  Model& m = r.m();
  STOR& s = m.s;
  TRANS& t = m.t;
  const std::vector<Array<double>*> doubles = {&s.QAVE,     &s.QIN,     &s.SQIN,   &t.QYES,
                                               &t.SQYES,    &s.LSTOR,   &s.SLSTOR, &s.PSLSTOR,
                                               &s.NO3LSTOR, &s.NH4LSTOR};
  const std::vector<Array<float>*> floats = {&s.DRYSALTMOB, &s.DRYSALTDEP};
  for (Array<double>* a : doubles) a->fill(9.0);
  for (Array<float>* a : floats) a->fill(9.0f);
  INITSTORES(m, kLiveArea, kCatArea);
  for (Array<double>* a : doubles) {
    EXPECT_FALSE(a->empty());
    EXPECT_EQ(v(*a), std::vector<double>(static_cast<std::size_t>(a->size()), 0.0));
  }
  for (Array<float>* a : floats) {
    EXPECT_FALSE(a->empty());
    EXPECT_EQ(elements(*a), std::vector<float>(static_cast<std::size_t>(a->size()), 0.0f));
  }
}

// Records in subcatchment order whatever their first four columns hold; two implied decimals in
// a field without a point; a blank field 0; values neither limited nor cleared where not live.
TEST(InitialStores, PhosphorusAndNitrogenInitialStoreFiles) {
  StateRig r;
  DECLAR& d = r.m().d;
  d.NOPS = 1;
  d.NONO = 1;
  four_subcatchments(r, false);
  Model& m = r.m();
  STOR& s = m.s;
  for (Array<double>* a : {&s.PUB, &s.PAB, &s.NO3U, &s.NO3A, &s.NH4U, &s.NH4A, &s.NUB, &s.NAB})
    a->fill(9.0);
  write_file(r.root() / "archive/phosdata/creek.ini",
             "sub  PUS     PAS\n"
             "   1    1.25    2.50\n"
             "   9     125        \n"
             "  xx   3.000  -4.000\n"
             "   4    0.10    0.20\n"
             "   5 garbage not read\n");
  write_file(r.root() / "archive/nitrdata/creek.ini",
             "header\n"
             "   1   10.00   20.00\n"
             "   2   11.00   21.00\n"
             "   3   12.00   22.00\n"
             "   4   13.00   23.00\n");
  INITSTORES(m, kLiveArea, kCatArea);
  EXPECT_EQ(v(s.PUS), (std::vector<double>{1.25, 1.25, 3.0, 0.1}));
  EXPECT_EQ(v(s.PAS), (std::vector<double>{2.5, 0.0, -4.0, 0.2}));
  EXPECT_EQ(v(s.NUO), (std::vector<double>{10, 11, 12, 13}));
  EXPECT_EQ(v(s.NAO), (std::vector<double>{20, 21, 22, 23}));
  for (Array<double>* a : {&s.PUB, &s.PAB, &s.NO3U, &s.NO3A, &s.NH4U, &s.NH4A, &s.NUB, &s.NAB})
    EXPECT_EQ(v(*a), std::vector<double>(4, 0.0));
  EXPECT_FALSE(m.ch.is_open(14));
  EXPECT_FALSE(m.ch.is_open(15));
}

TEST(InitialStores, WithoutNutrientSitesTheFilesAreNotReadAndTheStoresKeepTheirValues) {
  StateRig r;
  four_subcatchments(r, false);  // no initial-store file exists
  Model& m = r.m();
  STOR& s = m.s;
  const std::vector<Array<double>*> nutrients = {&s.PUS,  &s.PAS,  &s.PUB, &s.PAB, &s.NO3U, &s.NO3A,
                                                 &s.NH4U, &s.NH4A, &s.NUO, &s.NAO, &s.NUB,  &s.NAB};
  for (Array<double>* a : nutrients) a->fill(9.0);
  INITSTORES(m, kLiveArea, kCatArea);
  for (Array<double>* a : nutrients) EXPECT_EQ(v(*a), std::vector<double>(4, 9.0));
}

TEST(InitialStores, AMissingOrShortInitialStoreFileEndsTheRunNamingIt) {
  struct Case {
    const char* what;
    const char* file;  // null: no file
    const char* report;
  };
  const Case cases[] = {
      {"missing", nullptr, "I/O error on channel 14, file ..\\archive\\/phosdata/creek.ini"},
      {"short", "header\n   1    1.00    1.00\n",
       "I/O error on channel 14, file ..\\archive\\/phosdata/creek.ini: end of file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StateRig r;
    r.m().d.NOPT = 1;
    four_subcatchments(r, false);
    if (c.file) write_file(r.root() / "archive/phosdata/creek.ini", c.file);
    EXPECT_THROW(INITSTORES(r.m(), kLiveArea, kCatArea), io::ProgramEnd);
    EXPECT_NE(r.output().find(c.report), std::string::npos) << r.output();
  }
}

TEST(InitialStores, InputsThatCannotGiveFiniteStoresEndTheRunBeforeAnyStoreIsSet) {
  struct Case {
    const char* what;
    float live_area, cat_area;
    int32_t annrain3;  // mean annual rainfall of subcatchment 3
    double alpharainb;
    const char* report;
  };
  const Case cases[] = {
      {"no live area", 0.0f, kCatArea, 0, 1.0,
       "  The initial stores are means over the area of the live subcatchments (0) and over the"},
      {"no catchment area", kLiveArea, 0.0f, 0, 1.0, "area upstream of link 1 (0); the"},
      {"a negative rainfall to the power 0.5", kLiveArea, kCatArea, -365, 0.5,
       "  The initial stores of subcatchment 3 cannot be formed: its mean daily rainfall, -1,\n"
       "  raised to the power alpharainb = 0.5 gives no finite number "
       "(..\\archive\\climdata\\creek.rai)."},
      {"no rainfall to a negative power", kLiveArea, kCatArea, 0, -1.0,
       "subcatchment 3 cannot be formed: its mean daily rainfall, 0,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StateRig r;
    four_subcatchments(r, false);
    Model& m = r.m();
    m.d.ANNRAIN(3) = c.annrain3;
    m.p.alpharainb = c.alpharainb;
    m.s.A.fill(9.0);
    EXPECT_THROW(INITSTORES(m, c.live_area, c.cat_area), io::ProgramEnd);
    const std::string out = r.output();
    EXPECT_NE(out.find("FATAL DATA ERROR:\n"), std::string::npos) << out;
    EXPECT_NE(out.find(c.report), std::string::npos) << out;
    EXPECT_NE(out.find("Programme terminated unsuccessfully.  No output."), std::string::npos);
    EXPECT_EQ(v(m.s.A), std::vector<double>(4, 9.0));
  }
}

TEST(InitialStores, AnInitialStoreFieldThatIsNotANumberEndsTheRunNamingTheFile) {
  StateRig r;
  r.m().d.NONO = 1;
  four_subcatchments(r, false);
  write_file(r.root() / "archive/nitrdata/creek.ini",
             "header\n   1    1.00    2.00\n   2    abcd    4.00\n");
  EXPECT_THROW(INITSTORES(r.m(), kLiveArea, kCatArea), io::ProgramEnd);
  const std::string out = r.output();
  EXPECT_NE(out.find("I/O error on channel 15, file ..\\archive\\/nitrdata/creek.ini"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("Programme terminated unsuccessfully.  No output."), std::string::npos);
}

}  // namespace
}  // namespace brimot::testing
