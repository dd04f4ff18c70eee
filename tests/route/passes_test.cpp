// The daily passes: ledgers of water and loads over a day, the trial pass, lakes, and the share
// and inflow shape of generated water.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "route/route_fixture.h"

namespace brimot::test {
namespace {

double sum(const Array<double>& a) { return std::accumulate(a.begin(), a.end(), 0.0); }
double sum(const Array<float>& a) {
  double s = 0.0;
  for (float x : a) s += x;
  return s;
}
// What leaves the catchment: the outflow of every sub-link that drains out of the network.
double outlets(const Model& m, const Array<double>& out) {
  double s = 0.0;
  for (int32_t l = 1; l <= m.d.NSUBLK; ++l) {
    if (m.d.SUBLKNEXT(l) == 0) s += out(l);
  }
  return s;
}

// A chain of 3 links of 2 sub-links each (6 and 5 on link 3, 4 and 3 on link 2, 2 and 1 on
// link 1), with a lake on link 2 when `lake` and loads simulated.
NetSpec three_links(bool lake) {
  NetSpec n{{0, 1, 2}, {2, 2, 2}, {2.0f, 2.0f, 2.0f}, {}, true};
  if (lake) {
    n.lakes = {{.link = 2,
                .vdead = 1.0f,
                .vmax = 20.0f,
                .qmax = 4.0f,
                .vq = 1.5f,
                .amax = 0.5f,
                .vamax = 20.0f,
                .va = 0.7f,
                .store = 12.0}};
  }
  return n;
}

// Yesterday's carry-over, today's and yesterday's generation, lake loads and mobile dry salt.
void fill_day(Net& n) {
  STOR& s = n.m.s;
  TRANS& t = n.m.t;
  const double carry[] = {3.0, 1.5, 2.0, 4.0, 2.5, 1.0};
  const float mob[] = {0.1f, 0.0f, 0.2f, 0.0f, 0.05f, 0.0f};
  for (int32_t l = 1; l <= 6; ++l) {
    const double q = carry[l - 1];
    s.QIN(l) = q;
    s.SQIN(l) = 0.1 * q;
    s.PSQIN(l) = 0.01 * q;
    s.NO3QIN(l) = 0.02 * q;
    s.NH4QIN(l) = 0.005 * q;
    s.DRYSALTMOB(l) = mob[l - 1];
  }
  const double gen[] = {5.0, 8.0, 12.0};
  const double yes[] = {4.0, 10.0, 3.0};
  for (int32_t i = 1; i <= 3; ++i) {
    t.QGEN(i) = gen[i - 1];
    t.QYES(i) = yes[i - 1];
    t.SQGEN(i) = 0.2 * gen[i - 1];
    t.SQYES(i) = 0.1 * yes[i - 1];
    t.PSQGEN(i) = 0.003 * gen[i - 1];
    t.PSQYES(i) = 0.004 * yes[i - 1];
    t.NO3QGEN(i) = 0.05 * gen[i - 1];
    t.NO3QYES(i) = 0.04 * yes[i - 1];
    t.NH4QGEN(i) = 0.01 * gen[i - 1];
    t.NH4QYES(i) = 0.02 * yes[i - 1];
    t.EP(i) = 3.0f;
  }
  if (n.m.d.NLAK > 0) {
    s.SLSTOR(1) = 1.2;
    s.PSLSTOR(1) = 0.05;
    s.NO3LSTOR(1) = 0.1;
    s.NH4LSTOR(1) = 0.02;
  }
}

struct DayOptions {
  double dvel = 0.0;
  double omega = 0.0;
  std::vector<float> acap = {0.0f, 0.0f, 0.0f};  // per link, set before each pass
};

template <class AfterTrial>
void run_day(Net& n, const DayOptions& o, RouteBook* book, AfterTrial after_trial) {
  n.m.p.Vel_0 = 1.3;
  n.m.p.dVel = o.dvel;
  n.m.p.Omega = o.omega;
  routing_day(n.m, o.acap, after_trial, book);
}
void run_day(Net& n, const DayOptions& o, RouteBook* book = nullptr) {
  run_day(n, o, book, [] {});
}

// The amounts of one quantity entering a day: carry-over, generation, lake store.
struct Entering {
  double carry, gen, lake;
  double total() const { return carry + gen + lake; }
};

TEST(RoutingLedger, WaterAndLoadsCloseOverADayWithALakeAndLossyChannels) {
  const DayOptions days[] = {
      {.acap = {0.8f, 0.0f, 1.5f}},
      {.dvel = 0.2, .acap = {0.8f, 0.0f, 1.5f}},
      {.dvel = 0.2, .omega = 50.0, .acap = {0.8f, 0.0f, 1.5f}},
      {.dvel = 0.2, .omega = 50.0, .acap = {40.0f, 0.0f, 40.0f}},
  };
  for (const DayOptions& o : days) {
    SCOPED_TRACE("dVel " + std::to_string(o.dvel) + ", Omega " + std::to_string(o.omega) +
                 ", capacity " + std::to_string(o.acap[0]));
    Net n(three_links(true));
    fill_day(n);
    const Model& m = n.m;
    const STOR& s = m.s;
    const TRANS& t = m.t;
    const Entering water{sum(s.QIN), sum(t.QGEN), s.LSTOR(1)};
    const Entering salt{sum(s.SQIN), sum(t.SQGEN), s.SLSTOR(1) + sum(s.DRYSALTMOB)};
    const Entering phos{sum(s.PSQIN), sum(t.PSQGEN), s.PSLSTOR(1)};
    const Entering no3{sum(s.NO3QIN), sum(t.NO3QGEN), s.NO3LSTOR(1)};
    const Entering nh4{sum(s.NH4QIN), sum(t.NH4QGEN), s.NH4LSTOR(1)};
    RouteBook book;
    run_day(n, o, &book);
    const double day = water.total();

    // Water: outlet, carry-over, lake, channel fill, stream and lake evaporation.
    const double afill = sum(t.AFILL);
    const double water_out = outlets(m, s.QOUT) + sum(s.QIN) + s.LSTOR(1) + afill +
                             book.stream_evap + book.lake_evap + book.remainder;
    EXPECT_LE(rel(water_out - book.water_rounding, day, day), 1e-12)
        << "in " << day << " out " << water_out;
    EXPECT_LE(std::fabs(book.water_rounding), 1e-6 * day);
    EXPECT_LE(rel(water_out, day, day), 1e-6);
    EXPECT_EQ(book.remainder, 0.0);
    EXPECT_GT(afill, 0.0);
    EXPECT_GT(book.lake_evap, 0.0);
    EXPECT_GT(s.QOUT(3), 0.0);  // the lake released
    if (o.omega != 0.0) {
      EXPECT_GT(book.stream_evap, 0.0);
    } else {
      EXPECT_EQ(book.stream_evap, 0.0);
    }

    // Salt: outlet, carry-over, lake, dry salt (rolled into the mobile dry salt).
    const double salt_out =
        outlets(m, s.SQOUT) + sum(s.SQIN) + s.SLSTOR(1) + sum(s.DRYSALTMOB) + sum(s.DRYSALTDEP);
    EXPECT_LE(rel(salt_out - book.salt_rounding, salt.total(), salt.total()), 1e-12)
        << "in " << salt.total() << " out " << salt_out;
    EXPECT_LE(rel(salt_out, salt.total(), salt.total()), 1e-6);

    // Phosphorus and nitrogen: what the routing lets go is booked as kept nowhere.
    const Entering* in[3] = {&phos, &no3, &nh4};
    const Array<double>* out[3] = {&s.PSQOUT, &s.NO3QOUT, &s.NH4QOUT};
    const Array<double>* carry[3] = {&s.PSQIN, &s.NO3QIN, &s.NH4QIN};
    const double lake[3] = {s.PSLSTOR(1), s.NO3LSTOR(1), s.NH4LSTOR(1)};
    for (int i = 0; i < 3; ++i) {
      const double total = outlets(m, *out[i]) + sum(*carry[i]) + lake[i] + book.unkept[i];
      EXPECT_LE(rel(total, in[i]->total(), in[i]->total()), 1e-12) << "load " << i;
    }
    EXPECT_GT(book.unkept[0], 0.0);  // the lossy channel of link 1 cut phosphorus
  }
}

TEST(RoutingLedger, ABigChannelLossStillConservesBelowIt) {
  // Without the conserving form a pulse that lost most of its water in a channel would bring its
  // full share on to the sub-links below. Link 3 absorbs almost everything it passes.
  Net n(three_links(false));
  fill_day(n);
  const double day = sum(n.m.s.QIN) + sum(n.m.t.QGEN);
  RouteBook book;
  run_day(n, {.acap = {0.0f, 0.0f, 9.0f}}, &book);
  const Model& m = n.m;
  const double out =
      outlets(m, m.s.QOUT) + sum(m.s.QIN) + sum(m.t.AFILL) + book.remainder - book.water_rounding;
  EXPECT_LE(rel(out, day, day), 1e-12);
  EXPECT_FLOAT_EQ(m.t.AFILL(3), 9.0f);
  EXPECT_EQ(m.t.ACAP(3), 0.0f);
}

TEST(TrialPass, ChangesNoRealStoreAndNoRealPassSum) {
  Net a(three_links(true));
  fill_day(a);
  const Model& m = a.m;
  const STOR& s = m.s;
  const TRANS& t = m.t;
  const std::vector<double> lakes = {s.LSTOR(1), s.SLSTOR(1), s.PSLSTOR(1), s.NO3LSTOR(1),
                                     s.NH4LSTOR(1)};
  const std::vector<double> carry = elements(s.QIN), salt_carry = elements(s.SQIN);
  const std::vector<double> qyes = elements(t.QYES), sqyes = elements(t.SQYES);
  const std::vector<float> mob = elements(s.DRYSALTMOB);
  std::vector<double> trial_qave;
  const DayOptions o{.dvel = 0.2, .omega = 50.0, .acap = {0.8f, 0.0f, 1.5f}};
  run_day(a, o, nullptr, [&] {
    EXPECT_EQ(
        (std::vector<double>{s.LSTOR(1), s.SLSTOR(1), s.PSLSTOR(1), s.NO3LSTOR(1), s.NH4LSTOR(1)}),
        lakes);
    EXPECT_NE(s.OLDLSTOR(1), s.LSTOR(1));  // the copy did change
    for (const Array<double>* x : {&s.QIN, &s.QOUT, &s.SQIN, &s.SQOUT, &s.PSQIN, &s.PSQOUT,
                                   &s.NO3QIN, &s.NO3QOUT, &s.NH4QIN, &s.NH4QOUT}) {
      EXPECT_EQ(elements(*x), std::vector<double>(6, 0.0));
    }
    EXPECT_EQ(elements(s.QSTOR), carry);
    EXPECT_EQ(elements(s.SQSTOR), salt_carry);
    EXPECT_EQ(elements(t.AFILL), std::vector<float>(3, 0.0f));
    EXPECT_EQ(elements(s.DRYSALTMOB), mob);
    EXPECT_EQ(elements(s.DRYSALTDEP), std::vector<float>(6, 0.0f));
    EXPECT_EQ(elements(t.QYES), qyes);
    EXPECT_EQ(elements(t.SQYES), sqyes);
    trial_qave = elements(s.QAVE);
  });

  // The real pass on its own, from the same start with the trial pass's mean flows, gives the
  // same day to the last bit.
  Net b(three_links(true));
  fill_day(b);
  STOR& sb = b.m.s;
  for (int32_t l = 1; l <= 6; ++l) {
    sb.QSTOR(l) = sb.QIN(l);
    sb.SQSTOR(l) = sb.SQIN(l);
    sb.PSQSTOR(l) = sb.PSQIN(l);
    sb.NO3QSTOR(l) = sb.NO3QIN(l);
    sb.NH4QSTOR(l) = sb.NH4QIN(l);
    sb.QIN(l) = sb.SQIN(l) = sb.PSQIN(l) = sb.NO3QIN(l) = sb.NH4QIN(l) = 0.0;
    sb.QAVE(l) = trial_qave[l - 1];
  }
  b.m.p.Vel_0 = 1.3;
  b.m.p.dVel = 0.2;
  b.m.d.PREPASS = false;
  b.m.d.NOPRE = false;
  for (int32_t l = 1; l <= 6; ++l) sb.STREVAP(l) = s.STREVAP(l);
  for (int32_t i = 1; i <= 3; ++i) b.m.t.ACAP(i) = o.acap[i - 1];
  ROUTEMIDN(b.m, sb.LSTOR, sb.SLSTOR, sb.PSLSTOR, sb.NO3LSTOR, sb.NH4LSTOR);
  ROUTEGEN(b.m, sb.LSTOR, sb.SLSTOR, sb.PSLSTOR, sb.NO3LSTOR, sb.NH4LSTOR);
  EXPECT_EQ(elements(sb.QIN), elements(s.QIN));
  EXPECT_EQ(elements(sb.QOUT), elements(s.QOUT));
  EXPECT_EQ(elements(sb.SQIN), elements(s.SQIN));
  EXPECT_EQ(elements(sb.SQOUT), elements(s.SQOUT));
  EXPECT_EQ(elements(sb.PSQOUT), elements(s.PSQOUT));
  EXPECT_EQ(elements(sb.NH4QOUT), elements(s.NH4QOUT));
  EXPECT_EQ(elements(sb.DRYSALTMOB), elements(s.DRYSALTMOB));
  EXPECT_EQ(elements(b.m.t.AFILL), elements(t.AFILL));
  EXPECT_EQ(sb.LSTOR(1), s.LSTOR(1));
  EXPECT_EQ(sb.SLSTOR(1), s.SLSTOR(1));
  EXPECT_EQ(sb.PSLSTOR(1), s.PSLSTOR(1));
}

// The water of one pulse as the steps are written, for a path without lakes and channel loss
// (real pass): the conserving form must give the same numbers there.
void literal_route(Model& m, double QP, float a, float b, int32_t start, bool gen) {
  const DECLAR& d = m.d;
  STOR& s = m.s;
  const PARS& p = m.p;
  int32_t cur = start;
  const float L0 = d.SUBLKLEN(start);
  float T = 0.0f, E = 0.0f, Fp = 1.0f, Fc = 0.0f, Qev = 0.0f;
  double Qo = 0.0;
  const float V = static_cast<float>(p.Vel_0 + p.dVel * std::log(s.QAVE(start) + 1.0));
  for (;;) {
    const float Dr = std::min(L0, V * (1.0f - T));
    if (Dr <= 0.0f) {
      float Qr = static_cast<float>(Qo);
      if (s.QAVE(cur) > 0.0) {
        Qr = static_cast<float>(Qo - s.STREVAP(cur) * Qo / s.QAVE(cur) * 0.5);
        if (Qr < 0.0f) Qr = 0.0f;
      }
      s.QIN(cur) += Qr;
      return;
    }
    const float Xm = V * (1.0f - T) - Dr * 0.5f;
    const float m0 = Dr / L0 / V;
    const float m1 = m0 * Xm;
    const float m2 = (m0 * 0.5f / V) * (Xm * Xm + Dr * Dr / 12.0f);
    if (cur != start) Fp = Fc;
    Fc = gen ? std::max(0.0f, m1 * a + m2 * b) : Dr / L0;
    if (cur == start) {
      if (s.STREVAP(start) > 0.0f) {
        Qev = static_cast<float>(
            QP / ((2.0f * static_cast<float>(s.QAVE(start))) / Fc / s.STREVAP(start) + 1.0f));
      }
    } else {
      float Ecur = 0.0f;
      if (s.QAVE(cur) > 0.0) {
        Ecur = static_cast<float>(s.STREVAP(cur) * (Fc + Fp) * (QP - Qev - E) /
                                  (2.0 * s.QAVE(cur) + s.STREVAP(cur) * Fc / Fp));
      }
      E = E + Ecur / Fp;
    }
    const double W = QP - Qev - E;
    const double Qi = Fp * W;
    if (Qi <= 0.0) return;
    Qo = std::max(0.0, Fc * W);
    if (cur == start && L0 > V && Qi - Qo < 9.999999747378752E-6) Qo = Qi;
    s.QOUT(cur) += Qo;
    s.QIN(cur) += Qi - Qo;
    if (Qo <= 0.0 || d.SUBLKNEXT(cur) == 0) return;
    cur = d.SUBLKNEXT(cur);
    const float Vn =
        static_cast<float>(p.Vel_0 + p.dVel * std::log(static_cast<float>(s.QAVE(cur)) + 1.0f));
    T = T + d.SUBLKLEN(cur) / Vn;
  }
}

TEST(RoutingLedger, WithoutLakeAndChannelLossTheDayIsThatOfTheStepsAsWritten) {
  for (const DayOptions& o : {DayOptions{}, DayOptions{.dvel = 0.2, .omega = 50.0}}) {
    Net n(three_links(false));
    fill_day(n);
    const std::vector<double> carry = elements(n.m.s.QIN);
    const std::vector<double> yes = elements(n.m.t.QYES);
    run_day(n, o);

    // The same real pass through the steps as written, with the trial pass's mean flows and
    // stream evaporation.
    Net r(three_links(false));
    Model& m = r.m;
    m.p = n.m.p;
    m.s.QAVE = n.m.s.QAVE;
    m.s.STREVAP = n.m.s.STREVAP;
    for (int32_t l = 1; l <= 6; ++l) {
      if (carry[l - 1] > 0.0) literal_route(m, carry[l - 1], 0.0f, 0.0f, l, false);
    }
    for (int32_t i = 1; i <= 3; ++i) {
      double share = 0.0;
      float a = 0.0f, b = 0.0f;
      TEMPORALFLOW(n.m.t.QGEN(i), yes[i - 1], share, 2, a, b);
      for (int32_t l = m.d.MAXLN(i) - 1; l <= m.d.MAXLN(i); ++l) {
        literal_route(m, share, a, b, l, true);
      }
    }
    EXPECT_EQ(elements(n.m.s.QIN), elements(m.s.QIN));
    EXPECT_EQ(elements(n.m.s.QOUT), elements(m.s.QOUT));
    if (o.omega != 0.0) {
      EXPECT_GT(n.m.s.STREVAP(1), 0.0f);
    }
  }
}

}  // namespace
}  // namespace brimot::test
