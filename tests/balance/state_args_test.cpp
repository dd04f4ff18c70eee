// The balances on the model state as the set-up creates it: the arguments the driver passes
// and the diagnostic rows of the water sites.
#include <gtest/gtest.h>

#include "balance/sub.h"
#include "core/model_counts.h"
#include "model/alloc.h"
#include "model/balance/balance.h"

namespace brimot::testing {
namespace {

// Six subcatchments, water sites on 5 and 2, three days, every quantity with a site.
struct StateRun {
  test::ModelOnStrings s;
  Model& m = s.m;
  StateRun() {
    test::Counts c;
    c.nsub = 6;
    c.nof = 2;
    c.nos = 1;
    c.nops = 1;
    c.nono = 1;
    c.nday = 3;
    test::set_counts(m, c);
    ALLOC1(m);
    m.d.OFSUB(1) = 5;
    m.d.OFSUB(2) = 2;
    ALLOC2(m);
    plausible_parameters(m.p);
    // Subcatchment 5 takes the default values of a Sub; subcatchment 2 a valley's.
    const Sub v;
    for (int32_t i = 1; i <= 6; ++i) {
      DECLAR& d = m.d;
      m.s.A(i) = v.A, m.s.D(i) = v.D, m.s.B(i) = v.B, m.s.F(i) = v.F, m.s.DWT(i) = v.DWT;
      d.AMINV(i) = v.AMINV, d.AMAXV(i) = v.AMAXV, d.DMINV(i) = v.DMINV, d.DMAXV(i) = v.DMAXV;
      d.DWTMAXV(i) = v.DWTMAXV, d.POROB(i) = v.POROB, d.PSIFC(i) = v.PSIFC;
      d.LAMBDAC(i) = v.LAMBDAC, d.DRPOROUP(i) = v.DRPOROUP, d.ALPHAGW(i) = v.ALPHAGW;
      d.DD(i) = v.DD, d.GRN(i) = v.GRN, d.RIP(i) = v.RIP, d.FORFRACGRN(i) = v.FORFRACGRN;
      d.FORFRACRIP(i) = v.FORFRACRIP, d.IMPERV(i) = v.IMPERV, d.AREA(i) = 12.5;
      m.t.PREC(i) = 9, m.t.EP(i) = 3;
    }
    m.d.DD(2) = 8000;
    m.d.IMONTH = 4;
    m.d.DLAI(4) = 0.25f;
    m.d.IDAY = 2;
  }
};

TEST(StateArgs, ReferToTheSubcatchmentsElementsAndCopyTheRest) {
  StateRun r;
  Model& m = r.m;
  const BalanceArgs a = balance_args(m, 5);
  EXPECT_EQ(&a.A, &m.s.A(5));
  EXPECT_EQ(&a.F, &m.s.F(5));
  EXPECT_EQ(&a.NAB, &m.s.NAB(5));
  EXPECT_EQ(&a.DWT, &m.s.DWT(5));
  EXPECT_EQ(&a.ET, &m.t.ET(5));
  EXPECT_EQ(&a.BADD, &m.s.BADD(5));
  EXPECT_EQ(&a.QIEDEP, &m.t.QIEDEP);
  EXPECT_EQ(a.PREC, 9.0f);
  EXPECT_EQ(a.LAI, 0.25f * m.d.GRN(5));
  EXPECT_EQ(a.AREA, 12.5f);
  EXPECT_EQ(a.ISC, 5);
  EXPECT_EQ(a.IDAY, 2);
}

TEST(StateArgs, BalancesFillTheirSitesRowsInASimulationRun) {
  StateRun r;
  Model& m = r.m;
  const WaterDay up = WBDAILYUP(m, balance_args(m, 5));
  EXPECT_EQ(m.t.PG_FORFILE(1, 2), up.PG);
  EXPECT_EQ(m.t.ET_FORFILE(1, 2), m.t.ET(5));
  const WaterDay val = WBDAILYVALLEY(m, balance_args(m, 2));
  EXPECT_EQ(m.t.PG_FORFILE(2, 2), val.PG);
  EXPECT_EQ(m.t.PHISS_FORFILE(2, 2), static_cast<float>(m.s.B(2)));
  EXPECT_EQ(m.s.A(2), 0.0);
  EXPECT_EQ(m.t.PG_FORFILE(1, 1), 0.0f);  // another day
  // Subcatchment 4 is no water site: its balance writes no row.
  const float before = m.t.PG_FORFILE(1, 2);
  WBDAILYUP(m, balance_args(m, 4));
  EXPECT_EQ(m.t.PG_FORFILE(1, 2), before);
}

}  // namespace
}  // namespace brimot::testing
