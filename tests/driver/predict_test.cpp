// The day's predictions at the output sites and the day close's channel losses.
#include "model/driver/predict.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "driver/day_fixture.h"
#include "model/driver/dayclose.h"
#include "model/state.h"

namespace brimot::testing {
namespace {

// Three links with 2, 0 and 3 sub-links (sub-links 1-2 of link 1, 3-5 of link 3); sites of
// every kind; the day's outflows set by hand.
class SiteDay : public ::testing::Test {
 protected:
  SiteDay() : r(3, 100, 104) {
    DECLAR& d = r.m.d;
    d.NOF = 4;  // 1 and 3, 3 again, 2 (no sub-link)
    d.NQM = 2;
    d.NOS = d.NOPS = d.NONO = d.NONH = 1;
    d.NOD = d.NOPT = d.NONT = 2;
    r.alloc();
    d.NEWLINKS(1) = 2;
    d.NEWLINKS(2) = 0;
    d.NEWLINKS(3) = 3;
    d.MAXLN(1) = 2;
    d.MAXLN(2) = 0;
    d.MAXLN(3) = 5;
    d.NSUBLK = 5;
    ALLOC2(r.m);
    const int32_t wsites[] = {1, 3, 3, 2}, wcols[] = {2, 0, 1, 0};
    for (int32_t k = 1; k <= 4; ++k) {
      d.OFSUB(k) = wsites[k - 1];
      d.IFSUB(k) = wcols[k - 1];
    }
    d.OSSUB(1) = d.OPSSUB(1) = d.ONOSUB(1) = d.ONHSUB(1) = 3;
    d.ODSUB(1) = d.OPTSUB(1) = d.ONTSUB(1) = 3;
    d.ODSUB(2) = d.OPTSUB(2) = d.ONTSUB(2) = 1;
    STOR& s = r.m.s;
    for (int32_t l = 1; l <= 5; ++l) {
      s.QOUT(l) = 10.0 * l;
      s.SQOUT(l) = 1.0 * l;
      s.PSQOUT(l) = 0.1 * l;
      s.NO3QOUT(l) = 0.2 * l;
      s.NH4QOUT(l) = 0.3 * l;
    }
    for (int32_t k = 1; k <= 3; ++k) {
      s.SEDOUT(k) = 5.0f * static_cast<float>(k);
      s.PPOUT(k) = 0.5f * static_cast<float>(k);
      s.NPOUT(k) = 0.25f * static_cast<float>(k);
    }
    d.IDAY = 2;
    r.m.t.QM(1, 2) = 3.5f;
    r.m.t.QM(2, 2) = -99.99f;  // missing, copied as it stands
  }
  DayRig r;
};

TEST_F(SiteDay, EveryKindReadsTheOutletSubLinkOverTheAreaUpstream) {
  predict_dissolved(r.m);
  const DECLAR& d = r.m.d;
  const TRANS& t = r.m.t;
  const double a1 = d.TOTAREA(1), a3 = d.TOTAREA(3);
  ASSERT_GT(a3, 0.0);
  // Link 3's outlet is sub-link 3, link 1's sub-link 1, not MAXLN.
  EXPECT_FLOAT_EQ(t.QP(1, 2), static_cast<float>(10.0 / a1));
  EXPECT_FLOAT_EQ(t.QP(2, 2), static_cast<float>(30.0 / a3));
  EXPECT_EQ(t.QP(3, 2), t.QP(2, 2));  // two sites on one subcatchment
  EXPECT_EQ(t.QP(4, 2), 0.0f);        // a link without sub-links passes nothing
  for (int32_t k = 1; k <= 4; ++k) EXPECT_EQ(t.QWPRED(k, 2), t.QP(k, 2));
  EXPECT_EQ(t.QWOBS(2, 2), -99.99f);
  EXPECT_EQ(t.QWOBS(1, 2), 3.5f);
  EXPECT_FLOAT_EQ(t.SQP(1, 2), static_cast<float>(3.0 / a3));
  EXPECT_FLOAT_EQ(t.PSQP(1, 2), static_cast<float>(0.3 / a3));
  EXPECT_FLOAT_EQ(t.NO3QP(1, 2), static_cast<float>(0.6 / a3));
  EXPECT_FLOAT_EQ(t.NH4QP(1, 2), static_cast<float>(0.9 / a3));
  // Other days' columns are not touched.
  EXPECT_EQ(t.QP(1, 1), 0.0f);
  EXPECT_EQ(t.QP(1, 3), 0.0f);

  clear_sediment_inflows(r.m);
  predict_particulate(r.m);
  EXPECT_FLOAT_EQ(t.DQP(1, 2), 15.0f / d.TOTAREA(3));
  EXPECT_FLOAT_EQ(t.DQP(2, 2), 5.0f / d.TOTAREA(1));
  EXPECT_FLOAT_EQ(t.PTQP(1, 2), static_cast<float>((1.5 + 0.3) / a3));
  EXPECT_FLOAT_EQ(t.NTQP(1, 2), static_cast<float>((0.75 + 0.6 + 0.9) / a3));
  EXPECT_FLOAT_EQ(t.NTQP(2, 2), static_cast<float>((0.25 + 0.2 + 0.3) / a1));
  // Total at least soluble, at every site.
  EXPECT_GE(t.PTQP(1, 2), t.PSQP(1, 2));
  EXPECT_GE(t.NTQP(1, 2), t.NO3QP(1, 2) + t.NH4QP(1, 2));
}

TEST_F(SiteDay, SedimentInflowsAreClearedOverTheirWholeExtent) {
  STOR& s = r.m.s;
  s.SEDIN.fill(4.0f);
  s.PPIN.fill(3.0f);
  s.NPIN.fill(2.0f);
  clear_sediment_inflows(r.m);
  for (int32_t k = 1; k <= 3; ++k) EXPECT_EQ(s.SEDIN(k) + s.PPIN(k) + s.NPIN(k), 0.0f);
}

TEST_F(SiteDay, ChannelLossesEnterStoreAAsADepth) {
  DECLAR& d = r.m.d;
  STOR& s = r.m.s;
  TRANS& t = r.m.t;
  d.FITMODE = true;  // no store records in this fixture
  for (int32_t k = 1; k <= 3; ++k) s.A(k) = 2.0;
  t.AFILL(1) = 0.0f;
  t.AFILL(2) = 0.6f;
  t.AFILL(3) = 1.3f;
  d.LIVESUB(2) = 0;  // live or not
  r.set_totarea();
  day_close(r.m);
  EXPECT_EQ(s.A(1), 2.0);
  EXPECT_DOUBLE_EQ(s.A(2), 2.0 + static_cast<double>(0.6f) / d.AREA(2));
  EXPECT_DOUBLE_EQ(s.A(3), 2.0 + static_cast<double>(1.3f) / d.AREA(3));
  // The sums are formed after the losses.
  EXPECT_GT(t.ASUM(0), 2.0f);
}

}  // namespace
}  // namespace brimot::testing
