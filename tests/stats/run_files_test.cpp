// The statistics into the per-site files as the run preparation opens them (OPENOUTF), on a
// state created by ALLOC1 and ALLOC2: a two-day run with direct-access daily files.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "io/channels.h"
#include "model/calendar.h"
#include "model/out/crossref.h"
#include "model/out/outfiles.h"
#include "model/stats/stats.h"
#include "out/out_fixture.h"
#include "support/bytes.h"
#include "support/files.h"

namespace brimot {
namespace {

using test_support::le_f32;
using test_support::le_i32;
using test_support::read_file;

// Three subcatchments; water sites at 2 (observed) and 3, one observed salt site at 3.
struct TwoDayRun {
  // The body runs after the members are built, so it can fill the allocated arrays through m. The
  // dates, NMONTHS and NYEARS have to agree with the two days given in counts().
  explicit TwoDayRun(bool fit) : out(counts(fit)) {
    DECLAR& d = m.d;
    DATE2JUL(30, 12, 1999, d.JSTART);
    DATE2JUL(31, 12, 1999, d.JEND);
    d.NMONTHS = 1;
    d.NYEARS = 1;
    d.CATDIR = "..\\catchments\\abc";
    d.FITMODE = fit;
    d.FITEXP = 1.0f;
    d.ASCIIOUT = false;
    d.TOTAREA.fill(1.0f);
    d.OFSUB(1) = 2;
    d.OFSUB(2) = 3;
    d.IFSUB(1) = 1;
    d.OSSUB(1) = 3;
    d.ISSUB(1) = 1;
    build_site_rows(m);
    d.UFLOW = 30;
    d.USALT = 37;
    TRANS& t = m.t;
    t.QP(1, 1) = 1.5f;
    t.QP(1, 2) = 2.5f;
    t.QM(1, 1) = 1.0f;
    t.QM(1, 2) = 3.0f;
    t.QP(2, 1) = 0.5f;
    t.QP(2, 2) = 0.25f;
    t.SQP(1, 1) = 2.0f;
    t.SQP(1, 2) = 4.0f;
    t.SQM(1, 1) = 2.0f;
    t.SQM(1, 2) = 2.0f;
    // An optimisation run opens no site files; its results are read from the arrays.
    if (fit) return;
    CROSSREF(m, d.OSSUB, d.FXSSUB, d.SXFSUB);
    // OUTKIND is model state, not an argument, so it is set just before each OPENOUTF call.
    d.OUTKIND = "flow";
    OPENOUTF(m, d.UFLOW, d.OFSUB, d.IFSUB);
    d.OUTKIND = "salt";
    OPENOUTF(m, d.USALT, d.OSSUB, d.ISSUB);
  }
  static test::Counts counts(bool fit) {
    test::Counts c;
    c.nsub = 3;
    c.nof = 2;
    c.nqm = 1;
    c.nos = 1;
    c.nsqm = 1;
    c.nday = 2;
    c.fit = fit;
    return c;
  }
  // Declaration order is construction order: m refers into out and must follow it.
  testing::CatchmentDir cat;
  testing::OutModel out;
  Model& m = out.m;
};

TEST(RunFiles, DirectDailyFilesAndAnnualRowsOfASimulationRun) {
  TwoDayRun r(false);
  ASSERT_EQ(r.out.run([&] { write_statistics(r.m); }), -1) << r.out.output();
  r.m.ch.close_all();
  const std::string w2 = read_file(r.cat.file("sc002_daily.wat"));
  const std::string w3 = read_file(r.cat.file("sc003_daily.wat"));
  const std::string s3 = read_file(r.cat.file("sc003_daily.sal"));
  ASSERT_EQ(w2.size(), 192u);
  ASSERT_EQ(w3.size(), 96u);
  ASSERT_EQ(s3.size(), 192u);
  // An observed site stores two 4-byte values a day, an unobserved one a single value, hence 192
  // against 96 bytes. In w2 the observed value of day 1 is at 32 and the predicted one at 36; in
  // s3 offset 44 is the prediction of day 2.
  EXPECT_EQ(le_i32(w2, 16), r.m.d.JSTART);
  EXPECT_EQ(le_i32(w2, 24), r.m.d.JEND);
  EXPECT_EQ(le_f32(w2, 32), 1.0f);
  EXPECT_EQ(le_f32(w2, 36), 1.5f);
  EXPECT_EQ(le_i32(w3, 12), r.m.d.JEND);
  EXPECT_EQ(le_f32(w3, 20), 0.25f);
  EXPECT_EQ(le_f32(s3, 44), 4.0f);
  const std::string head = std::string(kAnnualHeading) +
                           "\n\n\nDAILY PREDICTION STATISTICS:\n         n  Mean_Obs  Var_Obs     "
                           "MAE     RMSE     Eff    Month   Ann\n";
  const std::string marks(24, '*');
  // Observed 1 and 3 give mean 2 and variance 1; the errors 0.5 and -0.5 give an efficiency of 1 -
  // 0.25 / 1 = 0.75. The 16 asterisks fill the Month and Ann columns.
  EXPECT_EQ(
      read_file(r.cat.file("sc002_annual.wat")),
      head + "water     2   2.0000   1.0000   0.5000   0.5000   0.750" + marks.substr(8) + "\n");
  // Subcatchment 3 has a water and a salt site, and both rows go into one annual file. The salt
  // errors 0 and 2 give a mean of 1 and a root mean square of 1.4142; constant observations have
  // variance 0, so all three efficiency columns are asterisks.
  EXPECT_EQ(read_file(r.cat.file("sc003_annual.wat")),
            head + "water     0 -99.9999 -99.9999 -99.9999 -99.9999" + marks +
                "\n salt     2   2.0000   0.0000   1.0000   1.4142" + marks + "\n");
}

TEST(RunFiles, OptimisationRunFillsTheObjectiveArrays) {
  TwoDayRun r(true);
  r.m.d.RECSTAT = true;
  ASSERT_EQ(r.out.run([&] { write_statistics(r.m); }), -1) << r.out.output();
  EXPECT_EQ(r.out.output(), "");
  const TRANS& t = r.m.t;
  EXPECT_EQ(t.NOBSF(1), 2);
  EXPECT_FLOAT_EQ(t.EFFICF(1), 0.75f);
  // Water balance: observed 1 + 3 and predicted 1.5 + 2.5 both total 4, so nothing is deducted
  // from 1.
  EXPECT_FLOAT_EQ(t.EFFIRECWTF(1), 1.0f);
  EXPECT_EQ(t.EFFIRECMF(1), kNoRecession);  // a rising pair: no recession ratio
  EXPECT_EQ(t.NOBSS(1), 2);
  EXPECT_EQ(t.EFFICS(1), kNoVariance);
  EXPECT_FLOAT_EQ(t.EFFIRECWTX(1), 1.0f - 2.0f / 4.0f);  // salt balance: 4 observed, 6 predicted
  // The observed salt pair is constant, and a ratio of 1 is not counted; the predicted pair rises
  // from 2 to 4.
  EXPECT_EQ(t.EFFIRECMX(1), kNoRecession);
}

}  // namespace
}  // namespace brimot
