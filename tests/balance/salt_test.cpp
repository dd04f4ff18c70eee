// The salt stage of the upland balance closes its ledger: the rain's salt that reaches the
// ground = the salt leaving with the runoff + the change of SD, SA, SB, SF and SP, on ordinary
// days, on every repair, and over chains of whole balance days.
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

struct SaltCase {
  std::string name;
  std::function<void(Upland&, SoluteDay&)> set;
};

// Runs the salt stage on one day and books its ledger.
void run_salt_day(Upland& u, SoluteDay& w, const std::string& name) {
  SCOPED_TRACE(name);
  const BalanceArgs a = u.args();
  const double before = test::Held(u.m).salt;
  salt_stage(u.m, a, w);
  const double CR = test::rain_conc(u.m.p.c_p, w.PREC, w.PG);
  const double in = CR * (w.PC + w.QSE + w.QIEDEP);
  test::expect_ledger("salt", in, u.m.t.SQDAY, before, test::Held(u.m).salt, 0.0);
  test::expect_stores_not_negative(u.m);
  EXPECT_GE(w.CA, 0.0f);
  EXPECT_GE(w.CB, 0.0f);
  EXPECT_GE(w.CF, 0.0f);
  EXPECT_GE(w.CD, 0.0f);
}

// Per-store salt held, as arrays of the state.
double held(const Upland& u, Array<double> STOR::*store) { return (u.m.s.*store)(Upland::kIsc); }

TEST(SaltStage, OneDayLedgersClose) {
  const std::vector<SaltCase> cases = {
      {"ordinary day, water table falling", [](Upland&, SoluteDay&) {}},
      {"water table rising", [](Upland&, SoluteDay& w) { w.R1 = 0.25f; }},
      {"recharge equal to evaporation and discharge of B",
       [](Upland&, SoluteDay& w) { w.R1 = 0.875f; }},
      {"dry day", [](Upland&, SoluteDay& w) { w.PREC = w.PG = w.PC = w.QSE = w.QIEDEP = 0.0f; }},
      {"all rain intercepted", [](Upland&, SoluteDay& w) { w.PG = w.PC = w.QSE = w.QIEDEP = 0; }},
      {"unsaturated zone full", [](Upland&, SoluteDay& w) { w.RELF = 1.0; }},
      {"empty stores",
       [](Upland& u, SoluteDay& w) {
         w.A = w.B = w.F = w.D = 0.0;
         u.m.s.SA(4) = u.m.s.SB(4) = u.m.s.SF(4) = u.m.s.SD(4) = 0.0;
       }},
      {"SD drained beyond its salt",
       [](Upland& u, SoluteDay& w) { w.D = 20.0, u.m.s.SD(4) = 15.0, w.RELD = 25.0f; }},
      {"SA drained beyond its salt",
       [](Upland& u, SoluteDay& w) { w.A = 2.0, u.m.s.SA(4) = 5.0, w.QA = 4.0f, w.R2 = 3.0f; }},
      {"SA drained with no flow into F",
       [](Upland& u, SoluteDay& w) { w.A = 2.0, u.m.s.SA(4) = 5.0, w.QA = 4.0f, w.R2 = 0.0f; }},
      {"SB drained beyond its salt, water table rising",
       [](Upland& u, SoluteDay& w) { w.B = 1.0, u.m.s.SB(4) = 10.0, w.QB = 5.0f, w.R1 = 0.5f; }},
      {"SF drained beyond its salt, water table falling",
       [](Upland& u, SoluteDay& w) { w.F = 2.0, u.m.s.SF(4) = 4.0, w.R1 = 5.0f; }},
      {"SB emptied by a large table movement into F",
       [](Upland& u, SoluteDay& w) {
         // All water fluxes positive; RELF near 1 moves 99 times the net outflow of B.
         w.B = 100.0, u.m.s.SB(4) = 1000.0, w.F = 50.0, u.m.s.SF(4) = 10.0;
         w.RELF = 0.99, w.R1 = 0.1f, w.QB = 4.0f, w.EB = 1.0f;
       }},
      {"SF emptied by a large table movement into B",
       [](Upland& u, SoluteDay& w) {
         w.B = 100.0, u.m.s.SB(4) = 1000.0, w.F = 50.0, u.m.s.SF(4) = 10.0;
         w.RELF = 0.99, w.R1 = 4.0f, w.QB = 0.5f, w.EB = 0.5f;
       }},
      {"every store drained at once",
       [](Upland& u, SoluteDay& w) {
         w.A = 2.0, u.m.s.SA(4) = 5.0, w.QA = 4.0f, w.R2 = 3.0f;
         w.B = 3.0, u.m.s.SB(4) = 30.0, w.QB = 5.0f, w.EB = 1.0f;
         w.F = 2.0, u.m.s.SF(4) = 4.0, w.R1 = 2.5f;
         w.D = 20.0, u.m.s.SD(4) = 15.0, w.RELD = 25.0f;
         w.RELF = 0.9;
       }},
      {"water table at the surface releases the whole profile",
       [](Upland&, SoluteDay& w) { w.DWT = 0.0; }},
      {"release above the profile's salt", [](Upland& u, SoluteDay&) { u.m.p.bkr = 3.0; }},
  };
  for (const SaltCase& c : cases) {
    Upland u;
    SoluteDay w = test::ordinary_day();
    c.set(u, w);
    run_salt_day(u, w, c.name);
  }
}

TEST(SaltStage, DrainedStoresEndEmpty) {
  // Each repair leaves the store that ran out at 0 (the ledger above shows that the salt it
  // could not give is not given to the store downstream either).
  struct Drain {
    const char* name;
    std::function<void(Upland&, SoluteDay&)> set;
    Array<double> STOR::*store;
  };
  const std::vector<Drain> cases = {
      {"SD", [](Upland& u, SoluteDay& w) { w.D = 20.0, u.m.s.SD(4) = 15.0, w.RELD = 25.0f; },
       &STOR::SD},
      {"SA",
       [](Upland& u, SoluteDay& w) { w.A = 2.0, u.m.s.SA(4) = 5.0, w.QA = 4.0f, w.R2 = 3.0f; },
       &STOR::SA},
      {"SB",
       [](Upland& u, SoluteDay& w) { w.B = 1.0, u.m.s.SB(4) = 10.0, w.QB = 5.0f, w.R1 = 0.5f; },
       &STOR::SB},
      {"SF", [](Upland& u, SoluteDay& w) { w.F = 2.0, u.m.s.SF(4) = 4.0, w.R1 = 5.0f; }, &STOR::SF},
  };
  for (const Drain& c : cases) {
    Upland u;
    SoluteDay w = test::ordinary_day();
    c.set(u, w);
    run_salt_day(u, w, c.name);
    EXPECT_NEAR(held(u, c.store), 0.0, 1e-5) << c.name;
  }
}

TEST(SaltStage, OrdinaryDayFollowsEachPathway) {
  // With no repair, every store changes by the concentration of each source times its water:
  // rain into SD, D to A, B to A, A to F and the stream, F to B, the water table's movement and
  // the profile's release (the groundwater rise term is 0: the rise never exceeds its maximum).
  Upland u;
  SoluteDay w = test::ordinary_day();
  const STOR s0 = u.m.s;
  const BalanceArgs a = u.args();
  salt_stage(u.m, a, w);
  const double CR = test::rain_conc(u.m.p.c_p, w.PREC, w.PG);
  const double CD = s0.SD(4) / w.D, CA = s0.SA(4) / w.A, CB = s0.SB(4) / w.B, CF = s0.SF(4) / w.F;
  const double WMOVE = (w.R1 - w.EB - w.QB) * w.RELF / (1.0 - w.RELF);
  const double SPREL = s0.SP(4) * u.m.p.bkr * w.R1MAT;
  const double rel = 1e-6;
  EXPECT_NEAR(u.m.s.SD(4), s0.SD(4) + CR * w.PC - CD * w.RELD, rel * s0.SD(4));
  EXPECT_NEAR(u.m.s.SA(4), s0.SA(4) + CD * w.RELD + CB * w.QB - CA * (w.QA + w.R2), rel * s0.SA(4));
  EXPECT_NEAR(u.m.s.SB(4), s0.SB(4) + CF * w.R1 + CF * WMOVE - CB * w.QB + SPREL, rel * s0.SB(4));
  EXPECT_NEAR(u.m.s.SF(4), s0.SF(4) + CA * w.R2 - CF * w.R1 - CF * WMOVE, rel * s0.SF(4));
  EXPECT_NEAR(u.m.s.SP(4), s0.SP(4) - SPREL, rel * s0.SP(4));
  EXPECT_NEAR(u.m.t.SQDAY, CR * (w.QSE + w.QIEDEP) + CA * w.QA, rel * u.m.t.SQDAY);
  EXPECT_FLOAT_EQ(u.m.s.BADD(4), 100.0f);  // B - B_ref - MAXB
  EXPECT_FLOAT_EQ(w.CX, static_cast<float>(CF));
}

TEST(SaltStage, ProfileReleaseIsLimitedToWhatItHolds) {
  Upland u;
  SoluteDay w = test::ordinary_day();
  w.DWT = 0.0;  // water table at the surface: all of SP goes
  const double sp = u.m.s.SP(4), sb = u.m.s.SB(4);
  run_salt_day(u, w, "surface");
  EXPECT_EQ(u.m.s.SP(4), 0.0);
  EXPECT_GT(u.m.s.SB(4), sb + 0.99 * sp);

  Upland v;
  SoluteDay x = test::ordinary_day();
  v.m.p.bkr = 3.0;  // a release of three times the store
  run_salt_day(v, x, "bkr");
  EXPECT_EQ(v.m.s.SP(4), 0.0);
}

TEST(SaltStage, RandomDaysThroughTheWholeBalance) {
  // Chains of whole upland days: each day starts from the stores the day before left. The salt
  // of the rain on the ground (c_p x PREC / 1000 whenever PG > 0) = runoff salt + change of the
  // five stores; surface runoff never carries more salt than the rain brought.
  test::DayDraw draw(4242);
  for (int chain = 0; chain < 200; ++chain) {
    Upland u;
    draw.new_catchment(u);
    for (int day = 0; day < 500; ++day) {
      draw.new_day(u);
      const double before = test::Held(u.m).salt;
      const BalanceArgs a = u.args();
      const WaterDay wd = WBDAILYUP(u.m, a);
      const double CR = test::rain_conc(u.m.p.c_p, u.m.t.PREC(4), wd.PG);
      const double in = CR * wd.PG;
      const double after = test::Held(u.m).salt;
      ASSERT_TRUE(std::isfinite(after) && std::isfinite(u.m.t.SQDAY));
      ASSERT_LE(wd.QSE + wd.QIEDEP, wd.PG * (1.0f + 1e-6f));
      const double tol = 2e-6 * std::max({before, after, in, u.m.t.SQDAY, 1e-6});
      ASSERT_NEAR(in, u.m.t.SQDAY + (after - before), tol)
          << "chain " << chain << " day " << day << " marks " << wd.marks;
      for (double x : {u.m.s.SD(4), u.m.s.SA(4), u.m.s.SB(4), u.m.s.SF(4), u.m.s.SP(4)}) {
        ASSERT_GE(x, 0.0) << "chain " << chain << " day " << day;
      }
    }
  }
}

}  // namespace
}  // namespace brimot
