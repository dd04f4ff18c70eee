// The phosphorus and nitrogen stages of the upland balance close their ledgers: rain on the
// ground (+ fixation) = runoff loads (+ volatilisation + denitrification) + change of the
// stores, on ordinary days, on every repair, and over chains of whole balance days.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "balance/solute_fixture.h"
#include "model/balance/balance.h"
#include "model/balance/solutes.h"

namespace brimot {
namespace {

using test::Upland;

// Nutrient-carrying depths of the day: the rain left on the upland (never below 0) and the
// surface runoff that carries rain-borne nutrients straight to the stream.
double stored_rain(const SoluteDay& w) { return std::max(w.PG - w.QSE - w.QIEDEP, 0.0f); }

// Runs both stages on one day and books their ledgers term by term. A repair scales outflows
// by a single-precision factor, so the ledgers close to the rounding of the outflows before
// scaling: `gross` bounds them when they can be far above the stores.
void run_nutrient_day(Upland& u, SoluteDay& w, const std::string& name, double pgross = 0.0,
                      double ngross = 0.0) {
  SCOPED_TRACE(name);
  const BalanceArgs a = u.args();
  const test::Held before(u.m);
  phosphorus_stage(u.m, a, w);
  nitrogen_stage(u.m, a, w);
  const test::Held after(u.m);
  const PARS& p = u.m.p;
  const double rain = stored_rain(w) + w.QSE + w.QIEDEP;
  const double cp = test::rain_conc(p.cpp, w.PREC, w.PG);
  test::expect_ledger("phosphorus", cp * rain, u.m.t.PSQDAY, before.phos, after.phos, pgross);
  const double cn = test::rain_conc(p.cpno3, w.PREC, w.PG) + test::rain_conc(p.cpnh4, w.PREC, w.PG);
  // Fixation follows the cover, shared between the upland and the near-stream part.
  EXPECT_NEAR(w.NFIX, p.kfn * w.GRN, 1e-6 * p.kfn * w.GRN + 1e-12);
  EXPECT_GE(w.NVOL, 0.0f);
  EXPECT_GE(w.NDEN, 0.0f);
  const double out = u.m.t.NO3QDAY + u.m.t.NH4QDAY + w.NVOL + w.NDEN;
  test::expect_ledger("nitrogen", cn * rain + w.NFIX, out, before.nitr, after.nitr, ngross);
  test::expect_stores_not_negative(u.m);
  EXPECT_GE(u.m.t.PSQDAY, 0.0);
  EXPECT_GE(u.m.t.NO3QDAY, 0.0);
  EXPECT_GE(u.m.t.NH4QDAY, 0.0);
}

struct NutrientCase {
  std::string name;
  std::function<void(Upland&, SoluteDay&)> set;
};

TEST(NutrientStages, OneDayLedgersClose) {
  const std::vector<NutrientCase> cases = {
      {"ordinary day", [](Upland&, SoluteDay&) {}},
      {"dry day", [](Upland&, SoluteDay& w) { w.PREC = w.PG = w.PC = w.QSE = w.QIEDEP = 0.0f; }},
      {"no retention", [](Upland&, SoluteDay& w) { w.PRI = 0.0f; }},
      {"near-stream zone empty of water", [](Upland&, SoluteDay& w) { w.A = 0.0, w.QA = 0.0f; }},
      {"upland phosphorus drained",
       [](Upland& u, SoluteDay&) { u.m.p.kup = 10.0, u.m.p.krp = 5.0; }},
      {"near-stream phosphorus drained",
       [](Upland& u, SoluteDay& w) { w.A = 2.0, w.QA = 10.0f, u.m.p.krp = 2.0; }},
      {"uptake beyond every mineral store",
       [](Upland& u, SoluteDay&) {
         u.m.s.NO3U(4) = u.m.s.NH4U(4) = u.m.s.NO3A(4) = u.m.s.NH4A(4) = 0.01;
         u.m.p.kun = 1.0;
       }},
      {"runoff takes the upland nitrogen",
       [](Upland& u, SoluteDay& w) { w.QIEDEP = 5.0f, w.QSE = 3.0f, u.m.p.krn = 1.0; }},
      {"discharge takes the near-stream nitrogen",
       [](Upland& u, SoluteDay& w) { w.A = 1.0, w.QA = 10.0f, u.m.p.kvn = 0.5; }},
      {"dry unsaturated zone: no upland denitrification",
       [](Upland&, SoluteDay& w) { w.F = 50.0; }},
      {"groundwater at its cap counts as wet",
       [](Upland& u, SoluteDay& w) { w.B = u.m.d.DWTMAXV(4) * u.m.d.POROB(4), w.F = 0.0; }},
      {"no mineral nitrogen: no uptake",
       [](Upland& u, SoluteDay&) {
         u.m.s.NO3U(4) = u.m.s.NH4U(4) = u.m.s.NO3A(4) = u.m.s.NH4A(4) = 0.0;
       }},
  };
  for (const NutrientCase& c : cases) {
    Upland u;
    SoluteDay w = test::ordinary_day();
    c.set(u, w);
    run_nutrient_day(u, w, c.name);
  }
}

TEST(NutrientStages, DrainedMineralStoresEndEmpty) {
  Upland u;
  SoluteDay w = test::ordinary_day();
  u.m.p.kup = 10.0, u.m.p.krp = 5.0;
  run_nutrient_day(u, w, "upland phosphorus");
  EXPECT_EQ(u.m.s.PUS(4), 0.0);
  EXPECT_GT(u.m.s.PUB(4), 0.0);

  Upland v;
  SoluteDay x = test::ordinary_day();
  v.m.s.NO3U(4) = v.m.s.NH4U(4) = v.m.s.NO3A(4) = v.m.s.NH4A(4) = 0.01;
  v.m.p.kun = 1.0;
  x.PG = x.PC = x.QSE = x.QIEDEP = 0.0f;  // no rain refills them
  v.m.p.kfn = v.m.p.kmn = 0.0;
  run_nutrient_day(v, x, "mineral nitrogen");
  for (double n : {v.m.s.NO3U(4), v.m.s.NH4U(4), v.m.s.NO3A(4), v.m.s.NH4A(4)}) {
    EXPECT_EQ(n, 0.0);
  }
  // The vegetation took what there was, not the whole demand of kun x LAI.
  const double taken =
      v.m.s.NUB(4) + v.m.s.NAB(4) + (v.m.s.NUO(4) - 2000.0) + (v.m.s.NAO(4) - 800.0);
  EXPECT_LE(taken, 0.04 + 1e-6);
}

TEST(NutrientStages, RainNeverTakesFromTheUplandStores) {
  // Surface runoff at or above the rain on the ground leaves no rain for the upland stores, and
  // no negative rain either: with every process off, empty stores stay empty (a negative input
  // would be erased by the repair, creating nitrogen) and full ones keep what they hold.
  for (double held : {0.0, 5.0}) {
    Upland u;
    SoluteDay w = test::ordinary_day();
    PARS& p = u.m.p;
    p.kup = p.krp = p.kmn = p.kvn = p.knn = p.kdn = p.kfn = p.kun = p.krn = 0.0;
    u.m.s.NO3U(4) = u.m.s.NH4U(4) = u.m.s.PUS(4) = held;
    w.PG = 10.0f, w.QSE = 6.0f, w.QIEDEP = 4.0000005f, w.PC = 0.0f;
    ASSERT_LT(w.PG - w.QSE - w.QIEDEP, 0.0f);
    run_nutrient_day(u, w, "held " + std::to_string(held));
    EXPECT_EQ(u.m.s.NO3U(4), held);
    EXPECT_EQ(u.m.s.NH4U(4), held);
    EXPECT_EQ(u.m.s.PUS(4), held);
  }
}

TEST(NutrientStages, DenitrificationOfTheUplandNeedsAWetSoil) {
  // The moisture factor is F over F's capacity: upland nitrate is denitrified only above 0.9;
  // near-stream nitrate always.
  struct Case {
    double F;
    bool upland;
  };
  for (const Case c : {Case{100.0, false}, Case{1700.0, true}}) {
    Upland u;
    SoluteDay w = test::ordinary_day();
    w.F = c.F;  // capacity 6000 - 4200 - 10 = 1790
    const double no3u = u.m.s.NO3U(4), no3a = u.m.s.NO3A(4);
    run_nutrient_day(u, w, "F " + std::to_string(c.F));
    const double expect = u.m.p.kdn * ((c.upland ? no3u : 0.0) + no3a);
    EXPECT_NEAR(w.NDEN, expect, 1e-6 * expect) << c.F;
  }
}

TEST(NutrientStages, RandomStagedDaysKeepTheLedgersClosed) {
  // Days drawn freely (fluxes, stores and rates, many of them repairs) straight into the
  // stages, every rate on: each ledger closes and no store goes below zero.
  test::DayDraw draw(777);
  for (int day = 0; day < 20000; ++day) {
    Upland u;
    SoluteDay w = test::ordinary_day();
    auto f = [&](double a, double b) { return static_cast<float>(draw.u(a, b)); };
    w.PREC = draw.chance(0.4) ? 0.0f : f(0.0, 100.0);
    w.PG = w.PREC * f(0.0, 1.0);
    w.QIEDEP = w.PG * f(0.0, 1.0);
    w.QSE = (w.PG - w.QIEDEP) * f(0.0, 1.0);
    w.PC = std::max(w.PG - w.QIEDEP - w.QSE, 0.0f);
    w.QA = f(0.0, 20.0), w.PHIC = draw.u(0.0, 1.0);
    w.A = draw.chance(0.1) ? 0.0 : draw.u(0.0, 200.0);
    w.F = draw.u(0.0, 1790.0), w.GRN = f(0.0, 1.5), w.LAI = f(0.0, 1.5);
    w.FORFRACGRN = f(0.0, 1.0), w.FORFRACRIP = f(0.0, 1.0), w.PRI = f(0.0, 10.0);
    PARS& p = u.m.p;
    p.cpp = draw.u(0.0, 1e-3), p.kup = draw.u(0.0, 1.0), p.krp = draw.u(0.0, 1.0);
    p.cpno3 = draw.u(0.0, 1e-3), p.cpnh4 = draw.u(0.0, 1e-3), p.kmn = draw.u(0.0, 1.0);
    p.kvn = draw.u(0.0, 1.0), p.knn = draw.u(0.0, 1.0), p.kdn = draw.u(0.0, 1.0);
    p.kfn = draw.u(0.0, 0.1), p.kun = draw.u(0.0, 1.0), p.krn = draw.u(0.0, 1.0);
    STOR& s = u.m.s;
    for (double* x : {&s.PUS(4), &s.PAS(4), &s.NO3U(4), &s.NH4U(4), &s.NO3A(4), &s.NH4A(4)}) {
      *x = draw.chance(0.2) ? 0.0 : draw.u(0.0, 20.0);
    }
    s.NUO(4) = draw.u(0.0, 100.0), s.NAO(4) = draw.u(0.0, 100.0);
    // Outflows are at most each store times the sum of the day's rates that act on it.
    const double qa = w.A > 0.0 ? w.QA / w.A : 0.0;
    const double runoff = w.QIEDEP + w.QSE;
    const double pgross = (s.PUS(4) + s.PAS(4)) * (p.kup * w.LAI + p.krp * runoff + qa);
    const double mineral = s.NO3U(4) + s.NH4U(4) + s.NO3A(4) + s.NH4A(4);
    const double ngross = mineral * (p.kvn + p.knn + p.kdn + p.krn * runoff + qa) + p.kun * w.LAI +
                          (s.NUO(4) + s.NAO(4)) * p.kmn;
    run_nutrient_day(u, w, "day " + std::to_string(day), pgross, ngross);
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(NutrientStages, RandomDaysThroughTheWholeBalance) {
  // Chains of whole upland days, each starting from the stores the day before left. With no
  // volatilisation or denitrification every term is known from outside: the rain's nutrients
  // on the ground (c x PREC / 1000 whenever PG > 0) and fixation kfn x GRN come in, the runoff
  // loads go out.
  test::DayDraw draw(2026);
  for (int chain = 0; chain < 200; ++chain) {
    Upland u;
    draw.new_catchment(u);
    u.m.p.kvn = u.m.p.kdn = 0.0;
    for (int day = 0; day < 500; ++day) {
      draw.new_day(u);
      const test::Held before(u.m);
      const BalanceArgs a = u.args();
      const WaterDay wd = WBDAILYUP(u.m, a);
      const test::Held after(u.m);
      const PARS& p = u.m.p;
      const float prec = u.m.t.PREC(4);
      const double pin = test::rain_conc(p.cpp, prec, wd.PG) * wd.PG;
      const double nin =
          (test::rain_conc(p.cpno3, prec, wd.PG) + test::rain_conc(p.cpnh4, prec, wd.PG)) * wd.PG +
          p.kfn * u.m.d.GRN(4);
      const double nout = u.m.t.NO3QDAY + u.m.t.NH4QDAY;
      ASSERT_TRUE(std::isfinite(after.phos) && std::isfinite(after.nitr));
      ASSERT_GE(u.m.t.PSQDAY, 0.0);
      ASSERT_GE(nout, 0.0);
      const double ptol = 2e-6 * std::max({before.phos, after.phos, pin, 1e-6});
      ASSERT_NEAR(pin, u.m.t.PSQDAY + (after.phos - before.phos), ptol)
          << "chain " << chain << " day " << day;
      const double ntol = 2e-6 * std::max({before.nitr, after.nitr, nin, 1e-6});
      ASSERT_NEAR(nin, nout + (after.nitr - before.nitr), ntol)
          << "chain " << chain << " day " << day;
      const STOR& s = u.m.s;
      for (double x :
           {s.PUS(4), s.PAS(4), s.NO3U(4), s.NH4U(4), s.NO3A(4), s.NH4A(4), s.NUO(4), s.NAO(4)}) {
        ASSERT_GE(x, 0.0) << "chain " << chain << " day " << day;
      }
    }
  }
}

}  // namespace
}  // namespace brimot
