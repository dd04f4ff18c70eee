#pragma once
// One upland subcatchment with salt, phosphorus and nitrogen switched on, and the ledgers that
// the salt and nutrient stages of its balance must close.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "balance/sub.h"
#include "core/model_counts.h"
#include "model/alloc.h"
#include "model/balance/balance.h"
#include "model/balance/solutes.h"
#include "model/state.h"

namespace brimot::test {

struct Upland : ModelOnStrings {
  static constexpr int32_t kIsc = 4;

  explicit Upland(bool salt = true, bool phos = true, bool nitr = true) {
    Counts c;
    c.nsub = kIsc;
    c.nos = salt ? 1 : 0;
    c.nops = phos ? 1 : 0;
    c.nono = nitr ? 1 : 0;
    c.nday = 400;
    set_counts(m, c);
    ALLOC1(m);
    ALLOC2(m);
    DECLAR& d = m.d;
    d.IMONTH = 6;
    d.IDAY = 1;
    d.DLAI(6) = 0.8f;
    soil(0.3f, 1.5f, 0.45f, 0.33f, 0.2f, 30000.0f, 1.0f, 0.1f, 40.0);
    d.DD(kIsc) = 1.5f;
    d.GRN(kIsc) = 0.7f;
    d.RIP(kIsc) = 0.9f;
    d.FORFRACGRN(kIsc) = 0.4f;
    d.FORFRACRIP(kIsc) = 0.3f;
    d.IMPERV(kIsc) = 0.05f;
    d.PRI(kIsc) = 2.0f;
    d.MAXB(kIsc) = 100.0f;
    m.t.PREC(kIsc) = 12.0f;
    m.t.EP(kIsc) = 4.0f;
    PARS& p = m.p;
    testing::plausible_parameters(p);
    p.c_p = 0.002, p.B_ref = 4000.0, p.bkr = 0.05, p.bkb = 0.02;
    p.cpp = 0.0001, p.kup = 0.002, p.krp = 0.01, p.ktp = 0.05;
    p.cpno3 = 0.0005, p.cpnh4 = 0.0002, p.kmn = 0.02, p.kvn = 0.01, p.knn = 0.05, p.kdn = 0.02;
    p.kfn = 0.01, p.kun = 0.3, p.krn = 0.01, p.ktn = 0.05;
    STOR& s = m.s;
    s.A(kIsc) = 60.0, s.D(kIsc) = 550.0, s.F(kIsc) = 600.0, s.B(kIsc) = 4200.0;
    s.DWT(kIsc) = 9000.0;
    s.SA(kIsc) = 30.0, s.SD(kIsc) = 110.0, s.SF(kIsc) = 600.0, s.SB(kIsc) = 6300.0;
    s.SP(kIsc) = 800.0;
    s.PUS(kIsc) = 400.0, s.PAS(kIsc) = 150.0;
    s.NO3U(kIsc) = 20.0, s.NH4U(kIsc) = 10.0, s.NO3A(kIsc) = 5.0, s.NH4A(kIsc) = 3.0;
    s.NUO(kIsc) = 2000.0, s.NAO(kIsc) = 800.0;
  }

  // Soil columns and the bounds the driver derives from them (DWTMAXV in mm).
  void soil(float dmn, float dav, float poro, float wcfc, float porob, float dwtmax, float psifc,
            float lambdac, double drporoup) {
    DECLAR& d = m.d;
    d.AMINV(kIsc) = 1000.0f * dmn * (poro - wcfc);
    d.AMAXV(kIsc) = 1000.0f * (poro - wcfc) * dav;
    d.DMINV(kIsc) = 1000.0f * wcfc * dav;
    d.DMAXV(kIsc) = 1000.0f * poro * dav;
    d.POROB(kIsc) = porob;
    d.DWTMAXV(kIsc) = dwtmax;
    d.PSIFC(kIsc) = psifc;
    d.LAMBDAC(kIsc) = lambdac;
    d.DRPOROUP(kIsc) = drporoup;
    d.ALPHAGW(kIsc) = 0.6 * dwtmax * porob;
  }

  BalanceArgs args() { return balance_args(m, kIsc); }
};

// An ordinary day's water as the stages read it (consistent with the Upland stores): rain on
// the ground, release from D, discharge of A and B, recharge above the evaporation and
// discharge of B, so the water table falls and moves water from F into B.
inline SoluteDay ordinary_day() {
  SoluteDay w;
  w.PG = 10.0f, w.PC = 8.0f, w.QSE = 1.5f, w.QIEDEP = 0.5f;
  w.RELD = 3.0f, w.QA = 2.0f, w.R2 = 1.0f, w.R1 = 1.5f, w.R1MAT = 1.0f, w.QB = 0.625f;
  w.EB = 0.25f;
  w.RELF = 0.4, w.PHIC = 0.2;
  w.A = 60.0, w.B = 4200.0, w.F = 600.0, w.D = 550.0, w.DWT = 9000.0;
  w.PREC = 12.0f, w.GRN = 0.7f, w.FORFRACGRN = 0.4f, w.FORFRACRIP = 0.3f, w.LAI = 0.56f;
  w.PRI = 2.0f, w.MAXB = 100.0f, w.POROB = 0.2f;
  return w;
}

// Random days of water for chains through the whole balance: rain, evaporation and cover of
// the day, drawn inside the ranges the model accepts.
struct DayDraw {
  std::mt19937 rng;
  explicit DayDraw(uint32_t seed) : rng(seed) {}
  double u(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
  bool chance(double p) { return u(0.0, 1.0) < p; }

  // A subcatchment of its own: soil, vegetation, parameters and start stores.
  void new_catchment(Upland& w) {
    const float poro = static_cast<float>(u(0.35, 0.5));
    const float wcfc = poro - static_cast<float>(u(0.05, 0.2));
    const float porob = static_cast<float>(u(0.1, 0.3));
    const float dwtmax = static_cast<float>(u(5000.0, 40000.0));
    w.soil(static_cast<float>(u(0.1, 0.5)), static_cast<float>(u(0.8, 2.5)), poro, wcfc, porob,
           dwtmax, static_cast<float>(u(0.3, 2.0)), static_cast<float>(u(0.0, 0.3)), u(5.0, 80.0));
    DECLAR& d = w.m.d;
    const int32_t i = Upland::kIsc;
    d.DD(i) = static_cast<float>(u(0.5, 3.0));
    d.FORFRACGRN(i) = static_cast<float>(u(0.0, 1.0));
    d.FORFRACRIP(i) = static_cast<float>(u(0.0, 1.0));
    d.IMPERV(i) = chance(0.1) ? 1.0f : static_cast<float>(u(0.0, 0.3));
    d.PRI(i) = static_cast<float>(chance(0.1) ? 0.0 : u(0.0, 10.0));
    d.MAXB(i) = static_cast<float>(u(0.0, 500.0));
    PARS& p = w.m.p;
    p.Beta_d = u(0.2, 2.0), p.Ks_A = u(0.0, 40.0), p.Ks_F = u(0.0, 5.0);
    p.Beta_mcr = u(0.0, 1.0), p.Alpha_g = u(0.5, 1.0), p.Beta_g = u(0.0, 1.0);
    p.Gamma_a = u(0.1, 1.0), p.Delta_d = u(0.0, 1.0), p.dGamma_b = u(0.01, 1.0);
    p.Delta_b = u(0.0, 0.01), p.dGamma_f = u(0.01, 1.0), p.Delta_f = u(0.0, 0.05);
    p.df_s = u(0.0, 20.0);
    p.c_p = u(1e-4, 0.01), p.B_ref = u(0.0, 5000.0), p.bkr = u(0.0, 0.5), p.bkb = u(0.0, 0.1);
    p.cpp = u(0.0, 1e-3), p.kup = u(0.0, 0.05), p.krp = u(0.0, 0.2), p.ktp = u(0.0, 0.2);
    p.cpno3 = u(0.0, 1e-3), p.cpnh4 = u(0.0, 1e-3), p.kmn = u(0.0, 0.1), p.knn = u(0.0, 0.3);
    p.kfn = u(0.0, 0.05), p.kun = u(0.0, 1.0), p.krn = u(0.0, 0.2), p.ktn = u(0.0, 0.2);
    STOR& s = w.m.s;
    const double bcap = dwtmax * porob;
    s.B(i) = u(0.0, bcap - 50.0 * porob);
    s.DWT(i) = dwtmax - s.B(i) / porob;
    s.F(i) = u(0.0, 1.2 * std::max(bcap - s.B(i) - 50.0 * porob, 0.0));
    if (chance(0.1)) s.DWT(i) = u(-200.0, dwtmax + 200.0);  // now and then outside its zone
    s.A(i) = u(0.0, d.AMAXV(i));
    s.D(i) = u(0.0, d.DMAXV(i));
    s.SA(i) = u(0.0, 5.0) * s.A(i), s.SB(i) = u(0.0, 5.0) * s.B(i);
    s.SF(i) = u(0.0, 5.0) * s.F(i), s.SD(i) = u(0.0, 1.0) * s.D(i), s.SP(i) = u(0.0, 2000.0);
    s.BADD(i) = 0.0f;
    s.PUS(i) = u(0.0, 1000.0), s.PAS(i) = u(0.0, 300.0), s.PUB(i) = 0.0, s.PAB(i) = 0.0;
    s.NO3U(i) = chance(0.3) ? 0.0 : u(0.0, 50.0), s.NH4U(i) = chance(0.3) ? 0.0 : u(0.0, 30.0);
    s.NO3A(i) = u(0.0, 10.0), s.NH4A(i) = u(0.0, 10.0);
    s.NUO(i) = u(0.0, 3000.0), s.NAO(i) = u(0.0, 1000.0), s.NUB(i) = 0.0, s.NAB(i) = 0.0;
  }

  // The day's weather and cover.
  void new_day(Upland& w) {
    const int32_t i = Upland::kIsc;
    w.m.t.PREC(i) =
        chance(0.55)
            ? 0.0f
            : static_cast<float>(std::min(std::exponential_distribution<double>(0.1)(rng), 200.0));
    w.m.t.EP(i) = static_cast<float>(u(0.0, 9.0));
    w.m.d.GRN(i) = static_cast<float>(u(0.0, 1.5));
    w.m.d.RIP(i) = static_cast<float>(u(0.0, 1.5));
  }
};

// The salt, phosphorus and nitrogen held in the subcatchment's stores.
struct Held {
  double salt, phos, nitr;
  explicit Held(const Model& m, int32_t i = Upland::kIsc) {
    const STOR& s = m.s;
    salt = s.SD(i) + s.SA(i) + s.SB(i) + s.SF(i) + s.SP(i);
    phos = s.PUS(i) + s.PAS(i) + s.PUB(i) + s.PAB(i);
    nitr =
        s.NO3U(i) + s.NH4U(i) + s.NO3A(i) + s.NH4A(i) + s.NUO(i) + s.NAO(i) + s.NUB(i) + s.NAB(i);
  }
};

// Concentration of a load in the rain that reaches the ground (per mm of PG), as the stages
// take it: c x PREC / PG / 1000.
inline double rain_conc(double c, float prec, float pg) {
  return pg > 0.0f ? c * prec / pg / 1000.0 : 0.0;
}

// in = out + change of the stores, to single-precision rounding of the amounts that formed them.
inline void expect_ledger(const char* what, double in, double out, double before, double after,
                          double scale) {
  const double tol = 2e-6 * std::max({scale, in, out, before, after, 1e-6});
  EXPECT_NEAR(in, out + (after - before), tol)
      << what << ": in " << in << " out " << out << " held " << before << " -> " << after;
}

// The stores of the solutes never end a day below zero.
inline void expect_stores_not_negative(const Model& m, int32_t i = Upland::kIsc) {
  const STOR& s = m.s;
  for (double x :
       {s.SD(i), s.SA(i), s.SB(i), s.SF(i), s.SP(i), s.PUS(i), s.PAS(i), s.PUB(i), s.PAB(i),
        s.NO3U(i), s.NH4U(i), s.NO3A(i), s.NH4A(i), s.NUO(i), s.NAO(i), s.NUB(i), s.NAB(i)}) {
    EXPECT_TRUE(std::isfinite(x));
    EXPECT_GE(x, 0.0);
  }
}

}  // namespace brimot::test
