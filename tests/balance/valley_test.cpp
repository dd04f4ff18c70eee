// One-day cases of the valley balance.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "balance/fixture.h"

namespace brimot::testing {
namespace {

// A valley subcatchment: a soil zone of 8 m, pumping 0.1 % of B a day.
Sub valley() {
  // B starts above the pumping threshold of 700, so cases that don't lower it pump about 0.001 *
  // 850 = 0.85.
  Sub s;
  s.ISC = 2;
  s.DD = 8000;
  s.POROB = 0.2f;  // zone capacity 1600
  s.B = 850;
  s.D = 100;
  s.A = 12;  // what the driver added since yesterday: discarded
  s.F = 3;
  s.PSIFC = 0.001f;
  s.LAMBDAC = 0.5f;
  s.DRPOROUP = 20;
  return s;
}

class ValleyDay : public BalanceTest {};

TEST_F(ValleyDay, EveryCaseClosesItsLedger) {
  const std::vector<DayCase> cases = {
      {"pumping at 700", [](Sub& s, PARS&) { s.B = 700; },
       [](const Sub& s0, const Sub&, const WaterDay& w, const Model&) {
         // The threshold itself still pumps. The product is formed in double and then narrowed,
         // about 0.7, and must match to the bit.
         EXPECT_EQ(w.QPUMP, static_cast<float>(s0.PSIFC * 700.0));
       }},
      {"no pumping just below 700", [](Sub& s, PARS&) { s.B = 699.99; },
       [](const Sub&, const Sub&, const WaterDay& w, const Model&) { EXPECT_EQ(w.QPUMP, 0.0f); }},
      {"boundary inflow on day 1",
       [](Sub& s, PARS& p) {
         s.BC_ELEVATION = 100;
         s.B = 50;
         p.f_s0 = 0.01;
       },
       [](const Sub&, const Sub&, const WaterDay& w, const Model&) {
         EXPECT_NEAR(w.HBC, 451.587f, 1e-3f);
         EXPECT_GT(w.QBC, 0.0f);
       }},
      {"no boundary without an elevation", [](Sub& s, PARS&) { s.BC_ELEVATION = 0; },
       [](const Sub&, const Sub&, const WaterDay& w, const Model&) {
         // Elevation 0 means that there is no boundary, not a boundary at height 0, so head and
         // inflow both stay zero.
         EXPECT_EQ(w.HBC, 0.0f);
         EXPECT_EQ(w.QBC, 0.0f);
       }},
      {"groundwater above the zone",
       [](Sub& s, PARS&) {
         // B is 100 above the zone capacity of 1600, which leaves D no room: the rain cannot
         // infiltrate and runs off whole, D is emptied, and BEX carries the surplus out of B.
         s.B = 1700;
         s.PREC = 15;
       },
       [](const Sub&, const Sub& s1, const WaterDay& w, const Model&) {
         EXPECT_EQ(w.DCAP, 0.0f);
         EXPECT_EQ(w.SATD, 1.0f);
         EXPECT_EQ(w.PC, 0.0f);
         EXPECT_EQ(w.QIEDEP, w.PG);
         EXPECT_EQ(s1.D, 0.0);
         EXPECT_GT(w.BEX, 0.0f);
         EXPECT_LE(s1.B, 1600.0 + 1e-3);
       }},
      {"outflows larger than the groundwater: its inflows still arrive",
       [](Sub& s, PARS& p) {
         s.B = 0.5;
         s.D = 0;
         s.FORFRACGRN = 1;
         s.PREC = 0;
         p.dGamma_b = 10000;
       },
       [](const Sub& s0, const Sub& s1, const WaterDay& w, const Model&) {
         // When the outflows ask for more than the 0.5 in B they are dropped, but RELD and QBC are
         // still added. ET then consists of ED alone.
         EXPECT_EQ(w.EB, 0.0f);
         EXPECT_EQ(w.QPUMP, 0.0f);
         EXPECT_EQ(s1.ET, w.ED);
         EXPECT_NEAR(s1.B, s0.B + w.RELD + w.QBC, 1e-9);
       }},
      {"dry start",
       [](Sub& s, PARS&) {
         s.D = 0;
         s.PREC = 5;
       },
       [](const Sub& s0, const Sub&, const WaterDay& w, const Model&) {
         // An empty D has nothing to evaporate and no saturated fraction, so the capacity is
         // DRPOROUP by itself.
         EXPECT_EQ(w.ED, 0.0f);
         EXPECT_EQ(w.SATD, 0.0f);
         EXPECT_EQ(w.IC, static_cast<float>(s0.DRPOROUP));
       }},
      {"wet day", [](Sub& s, PARS&) { s.PREC = 90; },
       [](const Sub&, const Sub&, const WaterDay&, const Model&) {}},
      {"negative rainfall", [](Sub& s, PARS&) { s.PREC = -2; },
       [](const Sub&, const Sub&, const WaterDay& w, const Model&) { EXPECT_EQ(w.PG, 0.0f); }},
  };
  // The ledger and the two sums at the end of the loop apply to all cases; the wet day relies on
  // them alone, as its own check is empty.
  for (const DayCase& c : cases) {
    Sub s = valley();
    plausible_parameters(m().p);
    c.set(s, m().p);
    const Sub before = s;
    const WaterDay w = WBDAILYVALLEY(m(), s.args());
    expect_valley_ledger(before, s, w, c.name);
    SCOPED_TRACE(c.name);
    c.expect(before, s, w, m());
    // The daily total is floored at zero, so a negative sum must not reach QTDAY.
    EXPECT_EQ(m().t.QTDAY, static_cast<double>(std::max(w.QSE + w.QIEDEP, 0.0f)));
    EXPECT_EQ(s.ET, w.ED + w.EB);
  }
}

TEST_F(ValleyDay, GeneratesNoLoadsAfterAnUplandSubcatchment) {
  // Salt is switched on and the loads are preset as if an upland subcatchment had just run. The
  // valley must clear all four, or those loads would be counted again for it.
  m().d.NOS = 1;
  m().t.SQDAY = 5;
  m().t.PSQDAY = 6;
  m().t.NO3QDAY = 7;
  m().t.NH4QDAY = 8;
  Sub s = valley();
  // The valley balance has no use for the water table depth or the lower bound of A, so both must
  // come back unchanged.
  const double dwt = s.DWT;
  const float aminv = s.AMINV;
  WBDAILYVALLEY(m(), s.args());
  EXPECT_EQ(m().t.SQDAY, 0.0);
  EXPECT_EQ(m().t.PSQDAY, 0.0);
  EXPECT_EQ(m().t.NO3QDAY, 0.0);
  EXPECT_EQ(m().t.NH4QDAY, 0.0);
  EXPECT_EQ(s.DWT, dwt);  // untouched
  EXPECT_EQ(s.AMINV, aminv);
}

}  // namespace
}  // namespace brimot::testing
