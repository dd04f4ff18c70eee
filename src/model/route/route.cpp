// One pulse of water and dissolved loads routed down the sub-links within a day, and the share
// and inflow shape of generated water.
//
// Widths follow the stored data: fractions, reaches, times and velocities are single precision,
// water and loads double. What a channel absorbs and what a lake keeps back or releases is taken
// from (or added to) the water that the sub-links below receive, through G, so that water and
// salt are conserved along the path.
#include "model/route/route.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace brimot {
namespace {

// Water that the start sub-link would keep below this passes on whole (single 1.0E-5 widened).
constexpr double kRemainder = 9.999999747378752E-6;

// One dissolved load along the path: salt (0), soluble phosphorus, nitrate, ammonium. Left
// uninitialised until set: the start sub-link sets the amounts of every load that is on.
struct Load {
  bool on;
  const Pulse* pulse;
  Array<double>* in;     // carried over to tomorrow
  Array<double>* out;    // passed out today
  Array<double>* lake;   // lake store argument
  Array<double>* avail;  // available to the lake so far in the pass
  double Sin, Sk, Sout;
  float fS, fSp;
};

}  // namespace

void TEMPORALFLOW(double QTODAY, double QYESTER, double& QSHARE, int32_t NLINKS, float& COEFA,
                  float& COEFB) {
  QSHARE = QTODAY / NLINKS;
  if (QTODAY > QYESTER / 3.0) {
    COEFA = static_cast<float>((QYESTER / QTODAY + 1.0) * 0.5);
    COEFB = static_cast<float>(1.0 - QYESTER / QTODAY);
  } else {
    COEFA = 2.0f;
    COEFB = -2.0f;
  }
}

namespace {

// x / f in single precision; a division by exactly 1, frequent for the fractions, is left out.
inline float over(float x, float f) { return f == 1.0f ? x : x / f; }

// One pulse; the pass and the kind of water fixed at compile time.
template <bool trial, bool gen>
void route_pulse(Model& m, const PulseSet& pulse, const LakeStores& lakes, int32_t LSTART,
                 const Array<int32_t>& NEXT, RouteBook* book) {
  DECLAR& d = m.d;
  STOR& s = m.s;
  TRANS& t = m.t;
  const PARS& p = m.p;
  const double QP = pulse.water.q;

  // Loads move only in the real pass: the trial pass measures water alone.
  Load ld[4];
  const auto set = [&](Load& x, bool on, const Pulse& amount, Array<double>& in, Array<double>& out,
                       Array<double>& lake, Array<double>& avail) {
    x.on = on && !trial;
    x.pulse = &amount;
    x.in = &in;
    x.out = &out;
    x.lake = &lake;
    x.avail = &avail;
    x.Sin = x.Sk = x.Sout = 0.0;
    x.fS = x.fSp = 1.0f;
  };
  set(ld[0], d.NOS > 0, pulse.salt, s.SQIN, s.SQOUT, lakes.SL, s.OLDSQAVAIL);
  set(ld[1], d.NPSITE > 0, pulse.phos, s.PSQIN, s.PSQOUT, lakes.PSL, s.OLDPSQAVAIL);
  set(ld[2], d.NNSITE > 0, pulse.no3, s.NO3QIN, s.NO3QOUT, lakes.NO3L, s.OLDNO3QAVAIL);
  set(ld[3], d.NNSITE > 0, pulse.nh4, s.NH4QIN, s.NH4QOUT, lakes.NH4L, s.OLDNH4QAVAIL);
  const auto unkept = [&](int i, double x) {
    if (book && i > 0) book->unkept[i - 1] += x;
  };
  // DRYSALTDEP(l) takes the value formed in double.
  const auto dry_salt = [&](int32_t l, double exact) {
    s.DRYSALTDEP(l) = static_cast<float>(exact);
    if (book) book->salt_rounding += static_cast<double>(s.DRYSALTDEP(l)) - exact;
  };
  // Water q with the loads' Sout stays in sub-link l until tomorrow, less half a day's share of
  // its stream evaporation; without water left, its salt lies dry and the other loads are lost.
  const auto keep = [&](int32_t l, double q) {
    if constexpr (trial) {
      s.QAVE(l) = s.QAVE(l) + 0.5 * q;
      return;
    }
    float Qr;
    double exact = q;
    if (s.QAVE(l) > 0.0) {
      exact = q - s.STREVAP(l) * q / s.QAVE(l) * 0.5;
      Qr = static_cast<float>(exact);
      if (Qr < 0.0f) Qr = 0.0f;
      exact = std::max(exact, 0.0);
    } else {
      Qr = static_cast<float>(q);
    }
    if (book) {
      book->stream_evap += q - exact;
      book->water_rounding += static_cast<double>(Qr) - exact;
    }
    s.QIN(l) = s.QIN(l) + Qr;
    for (int i = 0; i < 4; ++i) {
      Load& x = ld[i];
      if (!x.on) continue;
      if (Qr > 0.0f) {
        (*x.in)(l) = (*x.in)(l) + x.Sout;
      } else if (i == 0) {
        dry_salt(l, s.DRYSALTDEP(l) + x.Sout);
      } else {
        unkept(i, x.Sout);
      }
    }
  };
  // The pulse ends where it has no water: its salt lies dry, the other loads are lost.
  const auto evaporated = [&](int32_t l) {
    for (int i = 0; i < 4; ++i) {
      Load& x = ld[i];
      if (!x.on) continue;
      if (i == 0) {
        if (x.Sin > 0.0) dry_salt(l, s.DRYSALTDEP(l) + x.Sin);
      } else {
        unkept(i, x.Sin);
      }
    }
  };

  int32_t cur = LSTART;
  const float L0 = d.SUBLKLEN(LSTART);
  float T = 0.0f, E = 0.0f, Fp = 1.0f, Fc = 0.0f, Qev = 0.0f;
  double G = 0.0;  // water taken from the pulse by channels and lakes, per unit of fraction
  double Qo = 0.0;
  float V;
  if constexpr (!trial) {
    V = static_cast<float>(p.Vel_0 + p.dVel * std::log(s.QAVE(LSTART) + 1.0));
  } else {
    V = static_cast<float>(p.Vel_0 + p.dVel * std::log((gen ? 0.25 : 0.5) * QP + 1.0));
  }

  // While the whole start sub-link still gets out today (Dr is L0) the terms below that depend
  // on Dr alone are the same in every sub-link: formed once, with the same operations.
  const float full_m0 = L0 / L0 / V;
  const float full_m2 = full_m0 * 0.5f / V;
  const float full_d2 = L0 * L0 / 12.0f;
  const float full_fc = L0 / L0;

  for (;;) {
    const float reach = V * (1.0f - T);
    const bool full = !(reach < L0);  // std::min(L0, reach) takes L0
    const float Dr = full ? L0 : reach;
    if (!(Dr > 0.0f)) {
      // Without any reach in the start sub-link (no velocity) the pulse stays where it is.
      if (cur == LSTART) {
        Qo = QP;
        for (Load& x : ld) x.Sout = x.on ? x.pulse->q : 0.0;
      }
      keep(cur, Qo);
      return;
    }
    float m1 = 0.0f, m2 = 0.0f;
    if constexpr (gen) {
      const float Xm = reach - Dr * 0.5f;
      const float m0 = full ? full_m0 : Dr / L0 / V;
      m1 = m0 * Xm;
      m2 = (full ? full_m2 : m0 * 0.5f / V) * (Xm * Xm + (full ? full_d2 : Dr * Dr / 12.0f));
    }
    if (cur != LSTART) Fp = Fc;
    if constexpr (gen) {
      Fc = m1 * pulse.water.a + m2 * pulse.water.b;
      if (Fc < 0.0f) Fc = 0.0f;
    } else {
      Fc = full ? full_fc : Dr / L0;
    }
    for (int i = 0; i < 4; ++i) {
      Load& x = ld[i];
      if (!x.on) continue;
      if (cur == LSTART) {
        x.Sin = x.pulse->q;
        if (i == 0 && s.DRYSALTMOB(LSTART) > 0.0f) {
          x.Sin = x.pulse->q + s.DRYSALTMOB(LSTART);
          s.DRYSALTMOB(LSTART) = 0.0f;
        }
        x.fSp = 1.0f;
      } else {
        x.Sin = x.Sout;
        x.fSp = x.fS;
      }
      // A division by a fraction of 1 (always so in the start sub-link) is exact and left out.
      if constexpr (!gen) {
        if (Fp == 1.0f) {
          x.Sout = x.Sin * Fc;
        } else {
          x.Sout = Fp > 0.0f ? x.Sin * Fc / Fp : 0.0;
        }
      } else {
        x.fS = m1 * x.pulse->a + m2 * x.pulse->b;
        if (x.fSp == 1.0f) {
          x.Sout = x.Sin * x.fS;
        } else {
          x.Sout = x.fSp != 0.0f ? x.Sin * x.fS / x.fSp : 0.0;
        }
      }
    }
    if (!(Fp > 0.0f)) {
      // No part of the pulse entered this sub-link.
      evaporated(cur);
      return;
    }
    if constexpr (!trial) {
      if (cur == LSTART) {
        Qev = 0.0f;
        const float sv = s.STREVAP(LSTART);
        if (sv > 0.0f && Fc > 0.0f) {
          const float div = over(2.0f * static_cast<float>(s.QAVE(LSTART)), Fc) / sv + 1.0f;
          Qev = static_cast<float>(QP / div);
        }
        if (book) book->stream_evap += Qev;
      } else {
        float Ecur = 0.0f;
        if (s.QAVE(cur) > 0.0) {
          const double W = QP - Qev - E - G;
          const float sv = s.STREVAP(cur);
          Ecur = static_cast<float>(sv * (Fc + Fp) * W / (2.0 * s.QAVE(cur) + over(sv * Fc, Fp)));
        }
        const float E0 = E;
        E = E + over(Ecur, Fp);
        if (book) book->stream_evap += static_cast<double>(Fp) * (static_cast<double>(E) - E0);
      }
    }
    const double W = QP - Qev - E - G;
    const double Qi = Fp * W;
    if (!(Qi > 0.0)) {
      // Evaporation beyond the water that entered was never there.
      if (book && Qi < 0.0) book->stream_evap += Qi;
      evaporated(cur);
      return;
    }
    Qo = std::max(0.0, Fc * W);
    if (Qo <= 0.0 && ld[0].on) ld[0].Sout = 0.0;
    bool remainder = false;
    if (cur == LSTART && L0 > V && Qi - Qo < kRemainder) {
      remainder = true;
      Qo = Qi;
      if (ld[0].on) ld[0].Sout = ld[0].Sin;
    }
    const double Qk = Qo;
    for (Load& x : ld) x.Sk = x.Sout;
    const int32_t link = d.OLDLINK(cur);
    const int32_t k = d.LAKLINK(cur);
    if (t.ACAP(link) > 0.0f) {
      const double absorbed = std::min(Qk, static_cast<double>(t.ACAP(link)));
      Qo = Qk - absorbed;
      t.ACAP(link) = static_cast<float>(t.ACAP(link) - absorbed);
      if constexpr (!trial) {
        const double exact = t.AFILL(link) + absorbed;
        t.AFILL(link) = static_cast<float>(exact);
        if (book) book->water_rounding += static_cast<double>(t.AFILL(link)) - exact;
      }
      if (Qk > 0.0) {
        for (int i = 0; i < 4; ++i) {
          Load& x = ld[i];
          if (!x.on) continue;
          x.Sout = x.Sk * Qo / Qk;
          if (i == 0) {
            dry_salt(cur, s.DRYSALTDEP(cur) + x.Sk - x.Sout);
          } else if (k <= 0) {
            unkept(i, x.Sk - x.Sout);
          }
        }
      }
    }
    if (k > 0) {
      double& avail = s.OLDQAVAIL(k);
      double& Lk = lakes.L(k);
      const double Vt = Qo + avail;
      const double vdead = d.LAKVDEAD(k);
      const double vmax = d.LAKVMAX(k);
      const double qmax = d.LAKQMAX(k);
      double Qlak;
      if (Vt <= vdead) {
        Qlak = 0.0;
      } else if (Vt >= vmax) {
        Qlak = std::min(qmax + Vt - vmax, Vt - vdead);
      } else {
        const float span = d.LAKVMAX(k) - d.LAKVDEAD(k);
        Qlak = std::min(qmax * std::pow((Vt - vdead) / span, static_cast<double>(d.LAKVQ(k))),
                        Vt - vdead);
      }
      Qo = Qlak - (avail - Lk);
      Lk = Lk + (Vt - avail) - Qo;
      avail = Vt;
      for (int i = 0; i < 4; ++i) {
        Load& x = ld[i];
        if (!x.on) continue;
        double& a = (*x.avail)(k);
        const double St = x.Sout + a;
        x.Sout = Vt > 0.0 ? Qo * St / Vt : 0.0;
        // Salt the channel cut lies dry already; phosphorus and nitrogen cut stay in the lake.
        if (i == 0) {
          (*x.lake)(k) = (*x.lake)(k) + (St - a) - x.Sout;
        } else {
          (*x.lake)(k) = (*x.lake)(k) + x.Sk - x.Sout;
        }
        a = St;
      }
    }
    if constexpr (!trial) {
      s.QOUT(cur) = s.QOUT(cur) + Qo;
      s.QIN(cur) = s.QIN(cur) + (Qi - Qk);
      for (Load& x : ld) {
        if (!x.on) continue;
        (*x.out)(cur) = (*x.out)(cur) + x.Sout;
        (*x.in)(cur) = (*x.in)(cur) + (x.Sin - x.Sk);
      }
    } else {
      s.QAVE(cur) = s.QAVE(cur) + (cur == LSTART ? 0.5 * Qk : 0.5 * (Qi + Qk));
    }
    const int32_t nx = NEXT(cur);
    if (Fc > 0.0f) {
      if (Qo != Qk) G = G + (Qk - Qo) / static_cast<double>(Fc);
    } else if (Qo > 0.0 && nx != 0) {
      // A lake releasing while no front passes: the release waits in the next sub-link.
      keep(nx, Qo);
      return;
    }
    if (!(Qo > 0.0) || nx == 0) return;
    if (remainder && book) book->remainder += Qi - static_cast<double>(Fc) * W;
    cur = nx;
    // Without growth with flow the velocity is Vel_0 (the logarithms are finite here).
    float Vn = static_cast<float>(p.Vel_0);
    if (p.dVel != 0.0) {
      if constexpr (trial) {
        Vn = static_cast<float>(p.Vel_0 + p.dVel * std::log(0.75 * Qo + 1.0));
      } else {
        Vn =
            static_cast<float>(p.Vel_0 + p.dVel * std::log(static_cast<float>(s.QAVE(cur)) + 1.0f));
      }
    }
    T = T + d.SUBLKLEN(cur) / Vn;
  }
}

}  // namespace

void ROUTE(Model& m, const PulseSet& pulse, const LakeStores& lakes, int32_t LSTART,
           const Array<int32_t>& NEXT, RouteBook* book) {
  if (m.d.PREPASS) {
    if (m.d.GENFLOW) {
      route_pulse<true, true>(m, pulse, lakes, LSTART, NEXT, book);
    } else {
      route_pulse<true, false>(m, pulse, lakes, LSTART, NEXT, book);
    }
  } else if (m.d.GENFLOW) {
    route_pulse<false, true>(m, pulse, lakes, LSTART, NEXT, book);
  } else {
    route_pulse<false, false>(m, pulse, lakes, LSTART, NEXT, book);
  }
}

}  // namespace brimot
