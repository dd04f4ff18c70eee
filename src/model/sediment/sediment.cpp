/*
 * Works out a day's erosion, channel exchange and delivery of sediment link by link, and moves
 * particulate phosphorus and nitrogen with it. SEDIMENT puts a link's sediment terms in a LinkDay;
 * the two nutrient steps then take their losses from the soil stores and hand them to a shared
 * channel routine. Outflow is added to the inflow arrays of the downstream link, so these must be
 * cleared before the day's call and NEXT must name a lower-numbered link.
 */
#include "model/sediment/sediment.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "model/state.h"

namespace brimot {

void SedimentLedger::create(int32_t nsub) {
  for (Array<float>* a : amounts()) a->alloc(nsub);
  SKIPPED.alloc(nsub);
}

namespace {

// Link values that the nutrient steps share with the sediment steps.
struct LinkDay {
  int32_t i;
  double area;
  // E is eroded from the hillslope, T the transport capacity, M taken from the channel store
  // (negative when laid down), G cut from the bed, R the share of the load passed on.
  float E, T, M, G, R;
  float sedin;
  float sedstor;  // the channel store before this link's sediment update
};

// Coefficients of one particulate nutrient.
struct Coef {
  double ko, zo, ke, zr, zd, kb;
};

// Channel steps common to both nutrients (exchange with the store, deposition, outflow), given
// the amount eroded from the soil P and the amount released by channel degradation Z.
void route_particulate(const LinkDay& k, const Coef& c, float P, float Z, Array<float>& IN,
                       Array<float>& OUT, Array<float>& STORE, int32_t next) {
  const int32_t i = k.i;
  float X = 0.0f;
  if (k.M > 0.0f) {
    // M is at most sedstor, so the ratio stays within 0 to 1 and a positive zr never takes more
    // than the store holds.
    X = static_cast<float>(static_cast<double>(STORE(i)) * std::pow(k.M / k.sedstor, c.zr));
  } else if (k.M < 0.0f && k.E + k.sedin > 0.0f) {
    // Negative: with T = 4, E + sedin = 8 and zd = 1 the factor is 0.5 - 1, so half of P + IN
    // settles, and subtracting X below adds it to the store.
    X = static_cast<float>((std::pow(k.T / (k.E + k.sedin), c.zd) - 1.0) * (P + IN(i)));
  }
  const float carried = P + IN(i) + X + Z;
  const float Y = static_cast<float>((1.0 - std::pow(static_cast<double>(k.R), c.zd)) * carried);
  OUT(i) = std::max(carried - Y, 0.0f);
  STORE(i) = STORE(i) - X + Y;
  if (next > 0) IN(next) = IN(next) + OUT(i);
}

// Enrichment ratio of the eroded sediment, 1 to 10.
float enrichment(const LinkDay& k, const Coef& c) {
  // Callers ensure E > 0. With ko = 2 and zo = 0.5, a loss of 0.25 per unit area gives 2 / 0.5 =
  // 4; a loss of 0.01 gives 20, cut to 10.
  const float H = static_cast<float>(c.ko / std::pow(static_cast<double>(k.E) / k.area, c.zo));
  return std::max(std::min(H, 10.0f), 1.0f);
}

// Particulate phosphorus: only the part K = PRI / (PRI + 1) of the soil phosphorus is
// available; the two soil stores lose together exactly what is eroded, in the ratio PUS : PAS.
void phosphorus(Model& m, const LinkDay& k, int32_t next, SedimentLedger* ledger) {
  const int32_t i = k.i;
  STOR& s = m.s;
  const PARS& p = m.p;
  const Coef c{p.kop, p.zop, p.kep, p.zrp, p.zdp, p.kbp};
  const float K = m.d.PRI(i) / (m.d.PRI(i) + 1.0f);
  float P = 0.0f;
  if (k.E > 0.0f) {
    const float H = enrichment(k, c);
    const double soil = s.PUS(i) + s.PAS(i);
    const float W = static_cast<float>(soil * static_cast<double>(K) * k.area);
    P = std::min(static_cast<float>(c.ke * soil * static_cast<double>(K) * static_cast<double>(H) *
                                    static_cast<double>(k.E)),
                 W);
    // Skips empty stores, where whole would be a zero divisor.
    if (W > 0.0f) {
      const double whole = soil * k.area;  // all the soil phosphorus, as an amount
      const double pus = s.PUS(i);
      const double pas = s.PAS(i);
      // With PUS = 1, PAS = 3, area = 10 and P = 4, whole is 40: PUS loses 0.1 and PAS 0.3, which
      // over the area is the 4 eroded.
      s.PUS(i) = std::max(pus - P * pus / whole, 0.0);
      s.PAS(i) = std::max(pas - P * pas / whole, 0.0);
    }
  }
  // Uses PAS as erosion has just left it; capping at the area limits the release to the share K of
  // that store.
  const float Z = static_cast<float>(std::min(c.kb * static_cast<double>(k.G), k.area) *
                                     static_cast<double>(K) * s.PAS(i));
  s.PAS(i) = std::max(s.PAS(i) - Z / k.area, 0.0);
  if (ledger != nullptr) {
    ledger->PERODED(i) = P;
    ledger->PDEGRADED(i) = Z;
  }
  route_particulate(k, c, P, Z, s.PPIN, s.PPOUT, s.PCHSTOR, next);
}

// Particulate nitrogen: the whole organic store is available.
void nitrogen(Model& m, const LinkDay& k, int32_t next, SedimentLedger* ledger) {
  const int32_t i = k.i;
  STOR& s = m.s;
  const PARS& p = m.p;
  const Coef c{p.kon, p.zon, p.ken, p.zrn, p.zdn, p.kbn};
  float P = 0.0f;
  if (k.E > 0.0f) {
    const float H = enrichment(k, c);
    const double soil = s.NUO(i) + s.NAO(i);
    const float W = static_cast<float>(soil * k.area);
    P = std::min(
        static_cast<float>(c.ke * soil * static_cast<double>(H) * static_cast<double>(k.E)), W);
    if (W > 0.0f) {
      const double nuo = s.NUO(i);
      const double nao = s.NAO(i);
      // Taking the whole store may leave a rounding below 0.
      s.NUO(i) = std::max(nuo - P * nuo / W, 0.0);
      s.NAO(i) = std::max(nao - P * nao / W, 0.0);
    }
  }
  // The second term is all the NAO left after erosion, so a large G cannot release more than that.
  const float Z =
      static_cast<float>(std::min(c.kb * s.NAO(i) * static_cast<double>(k.G), s.NAO(i) * k.area));
  s.NAO(i) = std::max(s.NAO(i) - Z / k.area, 0.0);  // Z is rounded to single
  if (ledger != nullptr) {
    ledger->NERODED(i) = P;
    ledger->NDEGRADED(i) = Z;
  }
  route_particulate(k, c, P, Z, s.NPIN, s.NPOUT, s.NCHSTOR, next);
}

// Runs over the store's own extent, so an empty store passes through untouched.
void scale_store(Array<float>& store, const Array<double>& AREA, bool to_amount) {
  for (int32_t i = 1; i <= store.size(); ++i) {
    const double x = static_cast<double>(store(i));
    store(i) = static_cast<float>(to_amount ? x * AREA(i) : x / AREA(i));
  }
}

}  // namespace

void SEDIMENT(Model& m, SedimentLedger* ledger) {
  const DECLAR& d = m.d;
  const PARS& p = m.p;
  STOR& s = m.s;
  const TRANS& t = m.t;
  if (!d.NUTRI) return;  // the link arrays exist only then
  const bool phos = d.NPSITE > 0;
  const bool nitr = d.NNSITE > 0;

  s.SEDOUT.fill(0.0f);
  s.PPOUT.fill(0.0f);
  s.NPOUT.fill(0.0f);
  if (ledger != nullptr) {
    for (Array<float>* a : ledger->amounts()) a->fill(0.0f);
    ledger->SKIPPED.fill(1);
  }
  for (Array<float>* a : {&s.SEDSTOR, &s.PCHSTOR, &s.NCHSTOR}) scale_store(*a, d.AREA, true);

  for (int32_t i = d.NSUB; i >= 1; --i) {
    const int32_t n = d.NEWLINKS(i);
    if (n <= 0) continue;
    const int32_t top = d.MAXLN(i);
    const int32_t o = top - n + 1;
    double qsum = 0.0;
    for (int32_t l = o; l <= top; ++l) qsum += s.QAVE(l);
    const float Q = static_cast<float>(qsum / n);
    // The stores are still amounts here, so a skipped link must go on to the closing conversion,
    // not return.
    if (!(Q > 0.0f)) continue;

    LinkDay k{};
    k.i = i;
    k.area = d.AREA(i);
    k.sedin = s.SEDIN(i);
    k.sedstor = s.SEDSTOR(i);
    // The cap keeps C just above 0 (0.0002 at 1.4997) however large GRN gets.
    const float C = 1.0f - std::min(d.GRN(i), 1.4997f) / 1.5f;
    k.E = static_cast<float>(p.erosa * static_cast<double>(C) *
                             std::pow(static_cast<double>(t.QIE(i)), p.erosb));
    const float V = static_cast<float>(p.Vel_0 + p.dVel * static_cast<double>(std::log(1.0f + Q)));
    const float V15 = std::sqrt(V) * V;
    k.T = static_cast<float>(p.sedcapa * static_cast<double>(V15) *
                             std::pow(static_cast<double>(Q / V), p.sedcapb) /
                             static_cast<double>(std::sqrt(d.TOTAREA(i))));
    // Stays 0 without outflow, so the whole sediment load goes into the channel store.
    k.R = 0.0f;
    if (s.QOUT(o) > 0.0) {
      const float x = static_cast<float>(p.delivr * static_cast<double>(d.LINKLEN(i)) /
                                         std::sqrt(s.QOUT(o) * static_cast<double>(V)));
      // Both branches give 0.5 at x = 1, so R falls without a jump: 0.75 at x = 0.5, 0.25 at x =
      // 2.
      k.R = x > 1.0f ? 0.5f * (1.0f / x) : 1.0f - 0.5f * x;
    }
    const float spare = k.T - k.E - k.sedin;
    k.M = std::min(spare, k.sedstor);
    // The bed is cut only for capacity left once the store is used up. With T = 10, E = 2, sedin =
    // 3 and sedstor = 1, spare is 5, M is 1 and G at most 4; if T is 4, M is -1 and G is 0.
    k.G = std::max(
        std::min(static_cast<float>(p.seddeg * static_cast<double>(C) *
                                    static_cast<double>(d.LINKLEN(i)) * static_cast<double>(k.T)),
                 spare - k.M),
        0.0f);
    const float S = k.E + k.sedin + k.M + k.G;
    s.SEDOUT(i) = std::max(k.R * S, 0.0f);
    const int32_t next = d.NEXT(i);
    if (ledger != nullptr) {
      ledger->SKIPPED(i) = 0;
      ledger->E(i) = k.E;
      ledger->G(i) = k.G;
    }
    if (phos) phosphorus(m, k, next, ledger);
    if (nitr) nitrogen(m, k, next, ledger);
    // What is not delivered stays in the link, so sedstor + E + sedin + G equals the new store
    // plus SEDOUT, up to rounding.
    s.SEDSTOR(i) = (k.sedstor - k.M) + (1.0f - k.R) * S;
    if (next > 0) s.SEDIN(next) = s.SEDIN(next) + s.SEDOUT(i);
  }

  for (Array<float>* a : {&s.SEDSTOR, &s.PCHSTOR, &s.NCHSTOR}) scale_store(*a, d.AREA, false);
}

}  // namespace brimot
