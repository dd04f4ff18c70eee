// Single-precision rules of the gauge weights and the weighted daily rainfall, and an
// initial-store field that is not a number. Expected floats come from Python, rounding every
// operation to single precision with struct.pack('f', ...).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "input/raindist_fixture.h"
#include "io/program_end.h"
#include "model/alloc.h"
#include "model/input/load.h"

namespace brimot::testing {
namespace {

constexpr int32_t kJan1 = 32508;  // 1 January 1990

// One live subcatchment at (north, east) and one primary gauge per point with one day's value,
// weights set and the periods read.
Model& gauges_around(StateRig& r, int32_t north, int32_t east,
                     const std::vector<SeriesSpec>& primary) {
  Model& m = r.m();
  DECLAR& d = m.d;
  d.NSUB = 1;
  d.NRAINP = static_cast<int32_t>(primary.size());
  d.JSTART = kJan1;
  d.JEND = kJan1 + 1;
  r.alloc();
  d.XS(1) = north;
  d.YS(1) = east;
  d.LIVESUB(1) = 1;
  d.URAINR = 21 + d.NRAINP;
  for (std::size_t j = 0; j < primary.size(); ++j) {
    r.open_series(22 + static_cast<int>(j), "archive/raindata/g" + std::to_string(j) + ".bin",
                  primary[j]);
  }
  INITIALIZE(m);
  READSTART(m, 21, d.NRAINP, d.IRSTART, d.IREND);
  return m;
}

SeriesSpec at(int32_t north, int32_t east, float value) {
  SeriesSpec s;
  s.north = north;
  s.east = east;
  s.values = {value};
  return s;
}

TEST(ReviewInput3Precision, CoordinatesBecomeSinglePrecisionBeforeTheyAreSubtracted) {
  // 16777219 is 16777220 in single precision: 4 units from 16777216, not 3.
  StateRig r;
  Model& m = gauges_around(r, 16777216, 400000, {at(16777219, 400000, 1.0f)});
  EXPECT_EQ(m.d.WGT(1, 1), 0.25f);
}

TEST(ReviewInput3Precision, WeightedRainfallSummedInSinglePrecision) {
  // Gauges at offsets (-413, 313), (-143, 336), (289, -766), (815, 60) with 32.7, 28.4, 36.3 and
  // 15.6 mm. Every step in single precision gives 28.72110366821289; the same sums in double
  // precision, rounded once at the end, give 28.721101760864258.
  const int32_t n = 6100000, e = 400000;
  StateRig r;
  Model& m = gauges_around(r, n, e,
                           {at(n - 413, e + 313, 32.7f), at(n - 143, e + 336, 28.4f),
                            at(n + 289, e - 766, 36.3f), at(n + 815, e + 60, 15.6f)});
  m.d.IMDAY = 100;
  next_day(m);
  RAINDIST(m);
  EXPECT_EQ(m.t.PREC(1), 28.72110366821289f);
}

TEST(ReviewInput3Precision, AnInitialStoreFieldThatIsNotANumberEndsTheRunNamingTheFile) {
  StateRig r;
  Model& m = r.m();
  DECLAR& d = m.d;
  d.NSUB = 2;
  d.NOF = 1;
  d.NONO = 1;
  d.JSTART = kJan1;
  d.JEND = kJan1 + 1;
  r.alloc();
  d.NSUBLK = 2;
  ALLOC2(m);
  for (int32_t i = 1; i <= 2; ++i) {
    d.LIVESUB(i) = 1;
    d.AREA(i) = 1.0;
    d.GRN0(i) = 0.5f;
    d.ANNRAIN(i) = 700;
    d.POROB(i) = 0.3f;
  }
  write_file(r.root() / "archive/nitrdata/creek.ini",
             "header\n   1    1.00    2.00\n   2    abcd    4.00\n");
  EXPECT_THROW(INITSTORES(m, 2.0f, 2.0f), io::ProgramEnd);
  const std::string out = r.output();
  EXPECT_NE(out.find("I/O error on channel 15, file ..\\archive\\/nitrdata/creek.ini"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("Programme terminated unsuccessfully.  No output."), std::string::npos);
}

}  // namespace
}  // namespace brimot::testing
