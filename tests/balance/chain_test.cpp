// Chains of random days: each day starts from the stores the day before left, so the states
// are ones a run reaches. Every day's outputs are finite and its ledger closes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>

#include "balance/fixture.h"

namespace brimot::testing {
namespace {

class Draw {
 public:
  explicit Draw(uint64_t seed) : rng_(seed) {}
  double uniform(double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng_);
  }
  float uniformf(double lo, double hi) { return static_cast<float>(uniform(lo, hi)); }
  bool chance(double p) { return uniform(0, 1) < p; }
  // A day's rain: mostly dry, some showers, a few storms; now and then a negative value of a
  // rainfall file taken as it stands.
  float rain() {
    if (chance(0.005)) return -uniformf(0, 5);
    if (chance(0.55)) return 0.0f;
    if (chance(0.04)) return uniformf(45, 250);
    return static_cast<float>(std::exponential_distribution<double>(1.0 / 8.0)(rng_));
  }

 private:
  std::mt19937_64 rng_;
};

void draw_parameters(Draw& r, PARS& p) {
  p.Beta_d = r.uniform(0.3, 3);
  p.Ks_A = r.uniform(0, 50);
  p.Ks_F = r.uniform(0, 10);
  p.Beta_mcr = r.uniform(0, 2);
  p.Alpha_g = r.uniform(0.5, 1);
  p.Beta_g = r.uniform(0, 1);
  p.Gamma_a = r.uniform(0, 1.5);
  p.Delta_d = r.uniform(0, 5);
  p.dGamma_b = r.uniform(0.01, 2);
  p.Delta_b = r.uniform(0, 0.01);
  p.dGamma_f = r.uniform(0.01, 2);
  p.Delta_f = r.uniform(0, 1);
  p.f_s0 = r.uniform(0, 1);
  p.df_s = r.uniform(0, 20);
  p.c_p = r.uniform(0.1, 2);
}

// A soil row the set-up accepts, and start stores inside the bounds it gives.
void draw_upland(Draw& r, Sub& s) {
  const float dmn = r.uniformf(0.05, 0.6);
  const float dav = dmn + r.uniformf(0.2, 2.5);
  const float poro = r.uniformf(0.3, 0.55);
  const float wcfc = r.uniformf(0.1, poro - 0.03);
  s.soil(dmn, dav, poro, wcfc);
  s.POROB = r.uniformf(0.05, 0.35);
  s.DWTMAXV = r.uniformf(2, 40) * 1000.0f;
  s.PSIFC = r.uniformf(0.1, 3);
  s.LAMBDAC = r.uniformf(0, 0.8);
  s.DRPOROUP = r.uniform(0, 80);
  s.ALPHAGW = r.uniform(0, 0.9) * s.bcap();
  s.DD = r.uniformf(0.2, 3);
  s.IMPERV = r.chance(0.05) ? 1.0f : r.uniformf(0, 0.3);
  s.FORFRACGRN = r.uniformf(0, 1);
  s.FORFRACRIP = r.uniformf(0, 1);
  s.A = r.uniform(0, s.AMAXV);
  s.D = r.uniform(0, s.DMAXV);
  s.B = r.uniform(0, s.btop());
  s.F = r.uniform(0, 1.2 * s.fcap());
  // The water table where B puts it, now and then outside its zone.
  s.DWT = s.DWTMAXV - s.B / s.POROB;
  if (r.chance(0.1)) s.DWT = r.uniform(-200, s.DWTMAXV + 200);
}

void draw_day(Draw& r, Sub& s, int32_t day) {
  s.IDAY = day;
  s.PREC = r.rain();
  s.EP = r.uniformf(0, 9);
  s.GRN = r.uniformf(0, 1);
  s.RIP = r.uniformf(0, 1);
}

bool finite_day(const Sub& s, const WaterDay& w, const Model& m) {
  for (double x : {s.A, s.D, s.F, s.B, s.DWT, m.t.QTDAY, static_cast<double>(s.ET),
                   static_cast<double>(s.QIEDEP), w.RELF, w.PHIC, w.DWP, w.FCAP}) {
    if (!std::isfinite(x)) return false;
  }
  for (float f : {w.PG, w.IC, w.QSE, w.PC, w.RELD, w.QA, w.R2, w.R1, w.ED, w.EA, w.EF, w.EB, w.QB,
                  w.RR, w.PHISS, w.FSS, w.QBC, w.QPUMP}) {
    if (!std::isfinite(f)) return false;
  }
  return true;
}

std::string describe(const Sub& s, const PARS& p) {
  std::ostringstream o;
  o.precision(17);
  o << "A " << s.A << " D " << s.D << " F " << s.F << " B " << s.B << " DWT " << s.DWT << " PREC "
    << s.PREC << " EP " << s.EP << " AMINV " << s.AMINV << " AMAXV " << s.AMAXV << " DMINV "
    << s.DMINV << " DMAXV " << s.DMAXV << " POROB " << s.POROB << " DWTMAXV " << s.DWTMAXV
    << " ALPHAGW " << s.ALPHAGW << " Ks_F " << p.Ks_F << " Beta_mcr " << p.Beta_mcr;
  return o.str();
}

class Chains : public BalanceTest {};

TEST_F(Chains, UplandDaysStayFiniteAndCloseTheirLedgers) {
  Draw r(20261231);
  constexpr int kChains = 200, kDays = 500;  // 100,000 days
  int guarded = 0;
  for (int c = 0; c < kChains; ++c) {
    draw_parameters(r, m().p);
    Sub s;
    draw_upland(r, s);
    for (int32_t day = 1; day <= kDays; ++day) {
      draw_day(r, s, day);
      const Sub before = s;
      const WaterDay w = WBDAILYUP(m(), s.args());
      ASSERT_TRUE(finite_day(s, w, m()))
          << "chain " << c << " day " << day << ": " << describe(before, m().p);
      expect_upland_ledger(before, s, w, "upland chain");
      if (HasFailure()) {
        FAIL() << "chain " << c << " day " << day << ": " << describe(before, m().p);
      }
      if (w.marks & kGuardMarks) ++guarded;
    }
  }
  // The guards act on some days of such chains, not on most.
  EXPECT_LT(guarded, kChains * kDays / 2);
}

TEST_F(Chains, ValleyDaysStayFiniteAndCloseTheirLedgers) {
  Draw r(7);
  constexpr int kChains = 50, kDays = 400;
  for (int c = 0; c < kChains; ++c) {
    draw_parameters(r, m().p);
    Sub s;
    s.ISC = 1 + c % 3;
    s.DD = r.uniformf(1000, 10000);
    s.POROB = r.uniformf(0.05, 0.35);
    s.LAMBDAC = r.uniformf(0.05, 0.95);
    s.PSIFC = r.uniformf(0, 0.01);
    s.DRPOROUP = r.uniform(0, 80);
    s.BC_ELEVATION = r.chance(0.5) ? 0.0f : r.uniformf(0, 3000);
    s.FORFRACGRN = r.uniformf(0, 1);
    s.B = r.uniform(0, 1.1 * s.DD * s.POROB);
    s.D = r.uniform(0, s.DMAXV);
    for (int32_t day = 1; day <= kDays; ++day) {
      draw_day(r, s, day);
      s.A = r.chance(0.3) ? r.uniform(0, 20) : 0.0;  // the driver's channel losses
      const Sub before = s;
      const WaterDay w = WBDAILYVALLEY(m(), s.args());
      ASSERT_TRUE(finite_day(s, w, m())) << "chain " << c << " day " << day;
      expect_valley_ledger(before, s, w, "valley chain");
      if (HasFailure())
        FAIL() << "chain " << c << " day " << day << ": " << describe(before, m().p);
    }
  }
}

}  // namespace
}  // namespace brimot::testing
