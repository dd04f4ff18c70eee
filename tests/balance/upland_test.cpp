// One-day cases of the upland balance, each closing its water ledger term by term.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "balance/fixture.h"
#include "model/balance/diagnostics.h"

namespace brimot::testing {
namespace {

// Each test fills a Sub, runs one day of WBDAILYUP on the fixture's model and compares the
// returned fluxes, the changed stores and the totals in m().t.
class UplandDay : public BalanceTest {};

TEST_F(UplandDay, EveryCaseClosesItsLedgerAndKeepsTheStoreBounds) {
  // A case is a name, a setter that may change the Sub and the parameters, and a check that gets
  // the Sub before the day, the Sub after it, the day's fluxes and the model.
  const std::vector<DayCase> cases = {
      {"dry day", [](Sub& s, PARS&) { s.PREC = 0; },
       [](const Sub&, const Sub&, const WaterDay& w, const Model& m) {
         EXPECT_EQ(w.PG, 0.0f);
         EXPECT_EQ(w.QIEDEP, 0.0f);
         EXPECT_EQ(w.QSE, 0.0f);
         EXPECT_EQ(w.PC, 0.0f);
         // QTDAY is the float sum QA + QSE + QIEDEP widened to double, so with the last two at
         // zero it must equal QA exactly.
         EXPECT_EQ(m.t.QTDAY, static_cast<double>(w.QA));
       }},
      {"wet day", [](Sub& s, PARS&) { s.PREC = 120; },
       [](const Sub& s0, const Sub&, const WaterDay& w, const Model& m) {
         // This guards the IC check that follows: with 45 or less of PG the capacity would follow
         // another rule and the formula would not apply.
         EXPECT_GT(w.PG, 45.0f);
         // Above 45 mm the capacity no longer depends on A.
         EXPECT_EQ(w.IC, static_cast<float>(20.0 * m.p.df_s + s0.DRPOROUP));
         // The sum is tested because the case does not fix which of the three routes the water
         // takes.
         EXPECT_GT(w.RELD + w.QSE + w.QIEDEP, 0.0f);
       }},
      {"impervious fraction 1",
       [](Sub& s, PARS&) {
         // With the whole area impervious, all of PG leaves as QIEDEP and nothing remains for QSE
         // or for infiltration PC.
         s.IMPERV = 1;
         s.PREC = 30;
       },
       [](const Sub&, const Sub&, const WaterDay& w, const Model&) {
         EXPECT_EQ(w.QIEDEP, w.PG);
         EXPECT_EQ(w.QSE, 0.0f);
         EXPECT_EQ(w.PC, 0.0f);
       }},
      {"impervious fraction above 1 counts as 1",
       [](Sub& s, PARS&) {
         // The result must match fraction 1: QIEDEP takes exactly PG, not 1.7 times as much.
         s.IMPERV = 1.7f;
         s.PREC = 30;
       },
       [](const Sub&, const Sub&, const WaterDay& w, const Model&) {
         EXPECT_EQ(w.QIEDEP, w.PG);
         EXPECT_EQ(w.PC, 0.0f);
       }},
      {"F above its capacity", [](Sub& s, PARS&) { s.F = s.fcap() + 50; },
       [](const Sub& s0, const Sub& s1, const WaterDay& w, const Model&) {
         // The 50 above capacity leaves F before the day's fluxes and is reported as its own
         // ledger term. RELF is then 1, which makes the divisor POROB * (1 - RELF) of the plain
         // water table update zero, so the table has to stay where it is.
         EXPECT_NEAR(w.spill_F_start, 50.0, 1e-9);
         EXPECT_EQ(w.RELF, 1.0);
         EXPECT_EQ(s1.DWT, s0.DWT);  // the water table stays, the water still moves
         EXPECT_NE(s1.B, s0.B);
       }},
      {"groundwater at its cap: no room for F",
       [](Sub& s, PARS&) {
         // With B at btop() there is no unsaturated zone left, so F can hold nothing and its
         // fluxes are zero. The ledger check still has to account for the 10 that F started with.
         s.B = s.btop();
         s.F = 10;
       },
       [](const Sub&, const Sub& s1, const WaterDay& w, const Model&) {
         EXPECT_EQ(w.RELF, 0.0);
         EXPECT_EQ(w.FSS, 0.0f);
         EXPECT_EQ(w.R2, 0.0f);
         EXPECT_EQ(w.EF, 0.0f);
         EXPECT_EQ(s1.F, 0.0);
       }},
      {"A repaired: its outflows scaled to what it holds",
       [](Sub& s, PARS&) {
         s.soil(0.001f, 1.7f, 0.46f, 0.34f);
         s.A = 5;
         s.DD = 0.2f;
         // No rain and no groundwater discharge leave A with little more than its own 5, which its
         // demanded outflows exceed.
         s.PREC = 0;
         s.B = 2000;  // below ALPHAGW: no discharge into A
       },
       [](const Sub&, const Sub& s1, const WaterDay& w, const Model&) {
         EXPECT_TRUE(w.marks & kMarkA);
         // The repair scales the outflows down and does not cancel them: QA stays positive and A
         // ends at zero, not below.
         EXPECT_GT(w.QA, 0.0f);
         EXPECT_NEAR(s1.A, 0.0, 1e-6);
       }},
      {"water table reaches the surface",
       [](Sub& s, PARS&) {
         // DWT is the depth below the surface, so 5 is almost at the top and a negative value
         // would lie above ground. The limit has to stop the rise at 0.
         s.DWT = 5;
         s.F = 1500;
       },
       [](const Sub&, const Sub& s1, const WaterDay& w, const Model&) {
         EXPECT_TRUE(w.marks & kMarkWaterTable);
         EXPECT_NEAR(s1.DWT, 0.0, 1e-6);
         EXPECT_GT(w.R1, 0.0f);
       }},
      {"unsaturated zone nearly full: recharge kept to the room above the table",
       [](Sub& s, PARS&) {
         // RELF near 0.9999 leaves a divisor of POROB * 0.0001. With a POROB of 0.2, a net
         // recharge of 1 would lift the table by 1 / 0.00002 = 50000, far more than the 3000 there
         // is, so the recharge itself must be limited.
         s.F = 0.9999 * s.fcap();
         s.DWT = 3000;
       },
       [](const Sub& s0, const Sub& s1, const WaterDay& w, const Model&) {
         EXPECT_TRUE(w.marks & kMarkWaterTable);
         EXPECT_GE(s1.DWT, 0.0);
         EXPECT_LT(s1.DWT, s0.DWT);
         // Keeping the recharge to the room is enough here; the guard recorded by kGuardFactor
         // must not be needed.
         EXPECT_EQ(w.marks & kGuardFactor, 0u);
       }},
      {"water table at the bottom of its zone",
       [](Sub& s, PARS& p) {
         s.DWTMAXV = 4000;
         // A threshold of 0 lets B discharge, which lowers the table. With F at 0.995 of its
         // capacity the divisor is POROB * 0.005, so a small loss moves the table a long way,
         // while just 10 remain between DWT and DWTMAXV.
         s.ALPHAGW = 0;
         s.B = 500;
         s.F = 0.995 * s.fcap();
         s.DWT = 3990;
         p.Ks_F = 0;
         p.Beta_mcr = 0;
       },
       [](const Sub& s0, const Sub& s1, const WaterDay& w, const Model&) {
         EXPECT_TRUE(w.marks & kGuardWaterTableBottom);
         EXPECT_NEAR(s1.DWT, s0.DWTMAXV, 1e-6);
       }},
      {"groundwater above its cap",
       [](Sub& s, PARS& p) {
         p.Delta_b = 1;  // A feeds F fast enough for F to recharge B
         // B has room for 1 more, so recharge beyond that must come out as spill_B.
         s.B = s.btop() - 1;
         s.ALPHAGW = s.btop() + 5;  // no discharge: the recharge fills B
         s.F = 0.5 * s.fcap();
         s.DWT = 60;
       },
       [](const Sub&, const Sub& s1, const WaterDay& w, const Model&) {
         EXPECT_GT(w.spill_B, 0.0);
         EXPECT_EQ(s1.B, static_cast<double>(s1.btop()));
         // Once B reaches btop() the unsaturated zone is gone, so both its capacity and its
         // content end at zero.
         EXPECT_EQ(s1.F, 0.0);
         EXPECT_EQ(w.FCAP, 0.0);
       }},
      {"saturation excess limited to the rain the infiltration excess left",
       [](Sub& s, PARS& p) {
         p.df_s = 0.5;
         s.DRPOROUP = 1;
         s.A = s.AMAXV;
         s.LAMBDAC = 0;
         s.PREC = 20;
       },
       [](const Sub&, const Sub&, const WaterDay& w, const Model&) {
         EXPECT_TRUE(w.marks & kGuardSurfaceSplit);
         // Both excesses draw on the same rain. If PG were 20 and QIEDEP 15, QSE could be at most
         // 5; without the limit the surface would shed more than fell.
         EXPECT_LE(w.QIEDEP + w.QSE, w.PG);
       }},
      {"negative rainfall reaches no power", [](Sub& s, PARS&) { s.PREC = -3; },
       [](const Sub&, const Sub&, const WaterDay& w, const Model& m) {
         EXPECT_EQ(w.PG, 0.0f);
         // A negative base under a fractional power gives NaN, which would spread through the
         // fluxes into QTDAY.
         EXPECT_TRUE(std::isfinite(m.t.QTDAY));
       }},
      {"water table above the surface at the start", [](Sub& s, PARS&) { s.DWT = -40; },
       [](const Sub&, const Sub&, const WaterDay& w, const Model&) {
         EXPECT_TRUE(w.marks & kGuardStartTable);
       }},
      {"water table below its zone at the start", [](Sub& s, PARS&) { s.DWT = s.DWTMAXV + 300; },
       [](const Sub&, const Sub&, const WaterDay& w, const Model&) {
         // The same guard covers both ends of the valid range, 0 to DWTMAXV.
         EXPECT_TRUE(w.marks & kGuardStartTable);
       }},
      {"D full with infiltration arriving",
       [](Sub& s, PARS&) {
         s.D = s.DMAXV;
         s.PREC = 20;
       },
       [](const Sub&, const Sub& s1, const WaterDay& w, const Model&) {
         // PC has to be positive here, or the comparison of RELD with PC would hold trivially at
         // zero.
         EXPECT_GT(w.PC, 0.0f);
         EXPECT_FLOAT_EQ(w.RELD, w.PC);  // the third test replaces the first
         EXPECT_LE(s1.D, s1.DMAXV);
       }},
      {"A at its lower bound: no saturated fraction, no discharge",
       [](Sub& s, PARS&) {
         s.A = s.AMINV;
         // Rain is needed so that a zero QSE comes from the zero saturated fraction and not from a
         // dry day.
         s.PREC = 15;
       },
       [](const Sub&, const Sub&, const WaterDay& w, const Model&) {
         EXPECT_EQ(w.PHIC, 0.0);
         EXPECT_EQ(w.QA, 0.0f);
         EXPECT_EQ(w.QSE, 0.0f);
       }},
  };
  for (const DayCase& c : cases) {
    Sub s;
    // The model is shared by all cases of the test, so the parameters are set again before each
    // setter; otherwise a change such as Ks_F = 0 would carry over into later cases.
    plausible_parameters(m().p);
    c.set(s, m().p);
    // WBDAILYUP updates the Sub through args(), so the start state has to be copied before the
    // call.
    const Sub before = s;
    const WaterDay w = WBDAILYUP(m(), s.args());
    expect_upland_ledger(before, s, w, c.name);
    SCOPED_TRACE(c.name);
    c.expect(before, s, w, m());
    // The terms are added in float and then widened; adding them in double could miss the exact
    // comparison by a rounding step.
    EXPECT_EQ(m().t.QTDAY, static_cast<double>(w.QA + w.QSE + w.QIEDEP));
    EXPECT_EQ(s.ET, w.EA + w.EF + w.ED + w.EB);
    EXPECT_EQ(s.QIEDEP, w.QIEDEP);
  }
}

TEST_F(UplandDay, DryDayWithoutRepairsFollowsTheUnrepairedFormulas) {
  // A day no repair or guard touches keeps the plain update of every store.
  Sub s;
  s.PREC = 0;
  const Sub s0 = s;
  const WaterDay w = WBDAILYUP(m(), s.args());
  // The formulas below hold just for a day without marks, so the test stops here if any repair or
  // guard acted.
  ASSERT_EQ(w.marks, 0u);
  EXPECT_EQ(s.D, s0.D + w.PC - w.RELD - w.ED);
  EXPECT_EQ(s.A, s0.A + w.RELD + w.QB - w.EA - w.QA - w.R2);
  // A rising table meets pores already filled to RELF, so it rises faster than the recharge alone
  // suggests. With a net recharge of 10, POROB 0.2 and RELF 0.5 it rises 10 / 0.1 = 100.
  const double dwt = s0.DWT - (w.R1 - w.EB - w.QB) / (s0.POROB * (1.0 - w.RELF));
  EXPECT_EQ(s.DWT, dwt);
  // The rising table also takes over the water F held in the layer it crosses: in the same example
  // F loses 10 as recharge and 100 * 0.2 * 0.5 = 10 more, and B gains 100 * 0.2 = 20, so nothing
  // is lost.
  EXPECT_EQ(s.F, s0.F + w.R2 - w.EF - w.R1 + (dwt - s0.DWT) * s0.POROB * w.RELF);
  EXPECT_EQ(s.B, s0.B - (dwt - s0.DWT) * s0.POROB);
}

TEST_F(UplandDay, FullSoilStoreWritesOneConsoleLine) {
  Sub s;
  s.D = s.DMAXV;
  s.PREC = 20;
  WBDAILYUP(m(), s.args());
  EXPECT_EQ(console_output(), " D is breached - nonsense!!!\n");
  Sub dry;
  dry.D = dry.DMAXV;
  dry.PREC = 0;  // no infiltration: no line
  WBDAILYUP(m(), dry.args());
  // The captured output accumulates over both runs, so the same single line shows that the dry day
  // added none.
  EXPECT_EQ(console_output(), " D is breached - nonsense!!!\n");
}

TEST_F(UplandDay, SwitchedOffNutrientsKeepTheirLoadsAndSaltIsZero) {
  // The four non-zero presets tell a field that the call writes from one that it leaves alone.
  m().t.SQDAY = 7;
  m().t.PSQDAY = 3;
  m().t.NO3QDAY = 4;
  m().t.NH4QDAY = 5;
  Sub s;
  WBDAILYUP(m(), s.args());
  EXPECT_EQ(m().t.SQDAY, 0.0);
  EXPECT_EQ(m().t.PSQDAY, 3.0);
  EXPECT_EQ(m().t.NO3QDAY, 4.0);
  EXPECT_EQ(m().t.NH4QDAY, 5.0);
}

// Diagnostic rows: two water sites on subcatchment 5, one on 4.
class Diagnostics : public BalanceTest {
 protected:
  Diagnostics() {
    DECLAR& d = m().d;
    d.NSUB = 6;
    d.NOF = 3;
    d.OFSUB.alloc(3);
    // Rows 1 and 3 share subcatchment 5, so one call has to fill two rows; row 2 is there to show
    // writes to the wrong subcatchment.
    d.OFSUB(1) = 5;
    d.OFSUB(2) = 4;
    d.OFSUB(3) = 5;
    build_site_rows(m());
    // The loop goes through pointers to members, allocating three site rows by two days for each
    // table in the list.
    for (Array2<float> TRANS::*t : kUplandOrder) (m().t.*t).alloc(3, 2);
    d.FITMODE = false;
  }
};

TEST_F(Diagnostics, UplandWritesEachRowOfItsSitesOnItsDay) {
  // The default Sub is subcatchment 5, which is why rows 1 and 3 are expected to change.
  Sub s;
  s.IDAY = 2;
  s.PREC = 12;
  const WaterDay w = WBDAILYUP(m(), s.args());
  const TRANS& t = m().t;
  for (int32_t row : {1, 3}) {
    EXPECT_EQ(t.PG_FORFILE(row, 2), w.PG);
    EXPECT_EQ(t.QIE_FORFILE(row, 2), w.QIEDEP);
    EXPECT_EQ(t.RECHFORFILE(row, 2), w.RR);
    EXPECT_EQ(t.DWT_FORFILE(row, 2), w.IC);  // the record named for DWT holds IC
    // Some tables hold another quantity than their name says, here FORFRACGRN and in the next line
    // PHISS. Readers of these tables depend on that assignment.
    EXPECT_EQ(t.RUNA_FORFILE(row, 2), s.FORFRACGRN);
    EXPECT_EQ(t.CG_FORFILE(row, 2), w.PHISS);
    EXPECT_EQ(t.QT_FORFILE(row, 2), static_cast<float>(m().t.QTDAY));
    EXPECT_EQ(t.ET_FORFILE(row, 2), s.ET);
    EXPECT_EQ(t.EVAPBFORFILE(row, 2), w.EB);
    EXPECT_EQ(t.CX_FORFILE(row, 2), 0.0f);
  }
  // Row 2 belongs to subcatchment 4, day 1 to another day.
  EXPECT_EQ(t.PG_FORFILE(2, 2), 0.0f);
  EXPECT_EQ(t.PG_FORFILE(1, 1), 0.0f);
}

TEST_F(Diagnostics, OptimisationRunWritesNone) {
  m().d.FITMODE = true;
  Sub s;
  WBDAILYUP(m(), s.args());
  for (Array2<float> TRANS::*t : kUplandOrder) {
    for (float v : m().t.*t) EXPECT_EQ(v, 0.0f);
  }
}

TEST_F(Diagnostics, ValleyWritesItsOwnMeanings) {
  Sub s;
  // Subcatchment 4 owns row 2, and B at 900 is high enough for pumping, so the table that takes
  // QPUMP gets a non-zero value.
  s.ISC = 4;
  s.DD = 8000;
  s.B = 900;
  s.PSIFC = 0.001f;
  s.SB = 90;
  s.PREC = 10;
  const Sub s0 = s;
  const WaterDay w = WBDAILYVALLEY(m(), s.args());
  const TRANS& t = m().t;
  EXPECT_EQ(t.PG_FORFILE(2, 1), w.PG);
  EXPECT_EQ(t.EA_FORFILE(2, 1), static_cast<float>(s.D));
  EXPECT_EQ(t.PHISS_FORFILE(2, 1), static_cast<float>(s.B));
  EXPECT_EQ(t.QB_FORFILE(2, 1), 0.0f);
  EXPECT_EQ(t.RECHFORFILE(2, 1), s.DMAXV);
  EXPECT_EQ(t.FSS_FORFILE(2, 1), w.QPUMP);
  // This ratio uses the stores from the start of the day, 90 / 900 = 0.1, while the D and B tables
  // above take the values after the update.
  EXPECT_EQ(t.CB_FORFILE(2, 1), static_cast<float>(s0.SB / s0.B));
  EXPECT_EQ(t.CX_FORFILE(2, 1), static_cast<float>(m().t.QTDAY));
  EXPECT_EQ(t.PG_FORFILE(1, 1), 0.0f);  // subcatchment 5's rows
}

}  // namespace
}  // namespace brimot::testing
