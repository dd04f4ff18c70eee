#pragma once
// A catchment for the routing tests: links with their downstream links, sub-link counts and
// lengths, lakes on links, every array created as the set-up creates it, and the network built.
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include "core/model_counts.h"
#include "model/alloc.h"
#include "model/route/route.h"

namespace brimot::test {

template <class T>
std::vector<T> elements(const Array<T>& a) {
  return std::vector<T>(a.begin(), a.end());
}

struct LakeSpec {
  int32_t link = 1;
  float vdead = 0.0f, vmax = 10.0f, qmax = 1.0f, vq = 1.0f;
  float amax = 0.0f, vamax = 1.0f, va = 1.0f;  // area curve for the lake evaporation
  double store = 0.0;
};

struct NetSpec {
  std::vector<int32_t> next;      // per link
  std::vector<int32_t> newlinks;  // per link
  std::vector<float> linklen;     // per link
  std::vector<LakeSpec> lakes = {};
  bool loads = false;  // salt, soluble phosphorus, nitrate and ammonium simulated
};

struct Net : ModelOnStrings {
  explicit Net(const NetSpec& n) {
    Counts c;
    c.nsub = static_cast<int32_t>(n.next.size());
    c.nlak = static_cast<int32_t>(n.lakes.size());
    c.nof = 1;
    c.nday = 2;
    if (n.loads) c.nos = c.nops = c.nono = 1;
    c.nsublk = std::accumulate(n.newlinks.begin(), n.newlinks.end(), 0);
    set_counts(m, c);
    ALLOC1(m);
    ALLOC2(m);
    DECLAR& d = m.d;
    for (int32_t j = 1; j <= d.NSUB; ++j) {
      d.NEXT(j) = n.next[j - 1];
      d.NEWLINKS(j) = n.newlinks[j - 1];
      d.LINKLEN(j) = n.linklen[j - 1];
      d.LIVESUB(j) = 1;
    }
    for (int32_t k = 1; k <= d.NLAK; ++k) {
      const LakeSpec& l = n.lakes[k - 1];
      d.IDLAK(k) = l.link;
      d.LAKVDEAD(k) = l.vdead;
      d.LAKVMAX(k) = l.vmax;
      d.LAKQMAX(k) = l.qmax;
      d.LAKVQ(k) = l.vq;
      d.LAKAMAX(k) = l.amax;
      d.LAKVAMAX(k) = l.vamax;
      d.LAKVA(k) = l.va;
      m.s.LSTOR(k) = l.store;
    }
    m.p.Vel_0 = 1.0;
    SETLINKS(m);
  }
  LakeStores real() { return {m.s.LSTOR, m.s.SLSTOR, m.s.PSLSTOR, m.s.NO3LSTOR, m.s.NH4LSTOR}; }
  // One pulse of the real pass (trial when `trial`), the lakes' available amounts taken from
  // the stores as a pass begins.
  void route(const PulseSet& p, int32_t start, bool gen, bool trial = false,
             RouteBook* book = nullptr) {
    m.d.PREPASS = trial;
    m.d.GENFLOW = gen;
    LakeStores l = real();
    ROUTE(m, p, l, start, m.d.SUBLKNEXT, book);
  }
  void open_lakes() {
    STOR& s = m.s;
    s.OLDQAVAIL = s.LSTOR;
    s.OLDSQAVAIL = s.SLSTOR;
    s.OLDPSQAVAIL = s.PSLSTOR;
    s.OLDNO3QAVAIL = s.NO3LSTOR;
    s.OLDNH4QAVAIL = s.NH4LSTOR;
  }
};

// The driver's day around the passes: the trial pass on lake copies when dVel or Omega is not
// 0, the stream evaporation from the mean flows, then the real pass; the channel capacities
// `acap` (per link) set before each pass. `after_trial` runs between the two.
template <class AfterTrial>
void routing_day(Model& m, const std::vector<float>& acap, AfterTrial after_trial,
                 RouteBook* book = nullptr) {
  DECLAR& d = m.d;
  STOR& s = m.s;
  TRANS& t = m.t;
  const auto set_acap = [&] {
    for (int32_t i = 1; i <= d.NSUB; ++i) t.ACAP(i) = acap[i - 1];
    t.AFILL.fill(0.0f);
  };
  if (m.p.dVel != 0.0 || m.p.Omega != 0.0) {
    s.OLDLSTOR = s.LSTOR;
    s.OLDSLSTOR = s.SLSTOR;
    s.OLDPSLSTOR = s.PSLSTOR;
    s.OLDNO3LSTOR = s.NO3LSTOR;
    s.OLDNH4LSTOR = s.NH4LSTOR;
    set_acap();
    d.PREPASS = true;
    d.NOPRE = false;
    ROUTEMIDN(m, s.OLDLSTOR, s.OLDSLSTOR, s.OLDPSLSTOR, s.OLDNO3LSTOR, s.OLDNH4LSTOR);
    ROUTEGEN(m, s.OLDLSTOR, s.OLDSLSTOR, s.OLDPSLSTOR, s.OLDNO3LSTOR, s.OLDNH4LSTOR);
  } else {
    d.PREPASS = false;
    d.NOPRE = true;
  }
  after_trial();
  const float evfac =
      static_cast<float>(static_cast<double>(0.001f) * m.p.Omega / std::sqrt(m.p.Vel_0));
  for (int32_t l = 1; l <= d.NSUBLK; ++l) {
    s.STREVAP(l) =
        evfac * t.EP(d.OLDLINK(l)) * d.SUBLKLEN(l) * std::sqrt(static_cast<float>(s.QAVE(l)));
  }
  d.PREPASS = false;
  set_acap();
  ROUTEMIDN(m, s.LSTOR, s.SLSTOR, s.PSLSTOR, s.NO3LSTOR, s.NH4LSTOR, book);
  ROUTEGEN(m, s.LSTOR, s.SLSTOR, s.PSLSTOR, s.NO3LSTOR, s.NH4LSTOR, book);
}

// Relative closeness of two amounts, scaled by `scale`.
inline double rel(double a, double b, double scale) { return std::fabs(a - b) / scale; }

}  // namespace brimot::test
