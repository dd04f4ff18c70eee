// The daily routing passes: the start of a pass with the stored water, and the generated water.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "model/route/route.h"

namespace brimot {
namespace {

// Element by element over the common extent.
void copy_all(Array<double>& to, const Array<double>& from) {
  std::copy_n(from.begin(), std::min(to.size(), from.size()), to.begin());
}

void move_all(Array<double>& to, Array<double>& from) {
  copy_all(to, from);
  from.fill(0.0);
}

}  // namespace

void ROUTEMIDN(Model& m, Array<double>& L, Array<double>& SL, Array<double>& PSL,
               Array<double>& NO3L, Array<double>& NH4L, RouteBook* book) {
  DECLAR& d = m.d;
  STOR& s = m.s;
  const bool salt = d.NOS > 0;
  const bool phos = d.NPSITE > 0;
  const bool nitr = d.NNSITE > 0;
  // This belongs to the first pass of the day. A real pass after a trial pass must skip it: QIN is
  // empty by then, so a second move would wipe QSTOR, and QAVE holds the means the trial pass
  // gathered for velocity and stream evaporation.
  if (d.PREPASS || d.NOPRE) {
    s.QAVE.fill(0.0);
    s.QOUT.fill(0.0);
    if (salt) s.SQOUT.fill(0.0);
    if (phos) s.PSQOUT.fill(0.0);
    if (nitr) {
      s.NO3QOUT.fill(0.0);
      s.NH4QOUT.fill(0.0);
    }
    move_all(s.QSTOR, s.QIN);
    if (salt) move_all(s.SQSTOR, s.SQIN);
    if (phos) move_all(s.PSQSTOR, s.PSQIN);
    if (nitr) {
      move_all(s.NO3QSTOR, s.NO3QIN);
      move_all(s.NH4QSTOR, s.NH4QIN);
    }
  }
  // Lake evaporation; a lake on no link has no potential evaporation and keeps its water.
  for (int32_t k = 1; k <= d.NLAK; ++k) {
    const int32_t j = d.IDLAK(k);
    if (!(L(k) > 0.0) || j < 1 || j > d.NSUB) continue;
    const float area = static_cast<float>(
        d.LAKAMAX(k) * std::pow(L(k) / d.LAKVAMAX(k), static_cast<double>(d.LAKVA(k))));
    const float evap = m.t.EP(j) * area;
    const double before = L(k);
    // A lake holding 3 with 5 to evaporate ends at 0, and the book receives the 3 that left, not
    // 5.
    L(k) = std::max(L(k) - evap, 0.0);
    if (book) book->lake_evap += before - L(k);
  }
  if (d.NLAK > 0) {
    // ROUTE takes OLDQAVAIL less L as the water a lake has already released in this pass, so the
    // two must start equal, after evaporation and before the first pulse.
    copy_all(s.OLDQAVAIL, L);
    if (!d.PREPASS) {
      if (salt) copy_all(s.OLDSQAVAIL, SL);
      if (phos) copy_all(s.OLDPSQAVAIL, PSL);
      if (nitr) {
        copy_all(s.OLDNO3QAVAIL, NO3L);
        copy_all(s.OLDNH4QAVAIL, NH4L);
      }
    }
  }
  // Selects the shape of carried-over water in ROUTE; set back to true at the end because ROUTEGEN
  // relies on it without setting it.
  d.GENFLOW = false;
  const LakeStores lakes{L, SL, PSL, NO3L, NH4L};
  PulseSet pulse;
  for (int32_t l = 1; l <= d.NSUBLK; ++l) {
    if (!(s.QSTOR(l) > 0.0)) continue;
    pulse.water.q = s.QSTOR(l);
    pulse.salt.q = salt ? s.SQSTOR(l) : 0.0;
    pulse.phos.q = phos ? s.PSQSTOR(l) : 0.0;
    pulse.no3.q = nitr ? s.NO3QSTOR(l) : 0.0;
    pulse.nh4.q = nitr ? s.NH4QSTOR(l) : 0.0;
    ROUTE(m, pulse, lakes, l, d.SUBLKNEXT, book);
  }
  d.GENFLOW = true;
}

void ROUTEGEN(Model& m, Array<double>& L, Array<double>& SL, Array<double>& PSL,
              Array<double>& NO3L, Array<double>& NH4L, RouteBook* book) {
  DECLAR& d = m.d;
  STOR& s = m.s;
  TRANS& t = m.t;
  const bool salt = d.NOS > 0;
  const bool phos = d.NPSITE > 0;
  const bool nitr = d.NNSITE > 0;
  const LakeStores lakes{L, SL, PSL, NO3L, NH4L};
  const auto share = [](double today, double yesterday, int32_t n, Pulse& to) {
    TEMPORALFLOW(today, yesterday, to.q, n, to.a, to.b);
  };
  for (int32_t i = 1; i <= d.NSUB; ++i) {
    const int32_t n = d.NEWLINKS(i);
    // A link without sub-links routes nothing.
    if (!(t.QGEN(i) > 0.0) || n <= 0 || d.MAXLN(i) <= 0) continue;
    PulseSet pulse;
    // With 4 generated today, 2 yesterday and n = 2, the share is 2 with a = 0.75 and b = 0.5. A
    // load of 0 takes the fixed 2 and -2, so nothing is divided by 0.
    share(t.QGEN(i), t.QYES(i), n, pulse.water);
    if (salt) share(t.SQGEN(i), t.SQYES(i), n, pulse.salt);
    if (phos) share(t.PSQGEN(i), t.PSQYES(i), n, pulse.phos);
    if (nitr) {
      share(t.NO3QGEN(i), t.NO3QYES(i), n, pulse.no3);
      share(t.NH4QGEN(i), t.NH4QYES(i), n, pulse.nh4);
    }
    // The last n sub-links of the link each take one share: 7, 8 and 9 for MAXLN = 9 and n = 3.
    for (int32_t l = d.MAXLN(i) - n + 1; l <= d.MAXLN(i); ++l) {
      ROUTE(m, pulse, lakes, l, d.SUBLKNEXT, book);
    }
  }
  // The real pass still needs yesterday's amounts: with QYES already equal to QGEN its pulses
  // would take the flat shape a = 1, b = 0.
  if (d.PREPASS) return;
  copy_all(t.QYES, t.QGEN);
  if (salt) {
    copy_all(t.SQYES, t.SQGEN);
    for (int32_t l = 1; l <= d.NSUBLK; ++l) {
      const double exact = static_cast<double>(s.DRYSALTMOB(l)) + s.DRYSALTDEP(l);
      // Salt laid dry by today's pulses turns mobile only after the last of them, so that ROUTE
      // picks it up with a later pulse starting in this sub-link.
      s.DRYSALTMOB(l) = s.DRYSALTMOB(l) + s.DRYSALTDEP(l);
      s.DRYSALTDEP(l) = 0.0f;
      if (book) book->salt_rounding += static_cast<double>(s.DRYSALTMOB(l)) - exact;
    }
  }
  if (phos) copy_all(t.PSQYES, t.PSQGEN);
  if (nitr) {
    copy_all(t.NO3QYES, t.NO3QGEN);
    copy_all(t.NH4QYES, t.NH4QGEN);
  }
}

}  // namespace brimot
