// The daily sediment pass, checked by its ledgers: per link and over the network, what is
// eroded from the hillslope and the channel bed and what comes in from upstream equals the
// change of the channel store plus what leaves; the soil nutrient stores lose exactly what is
// carried off as particulate nutrient.
#include "model/sediment/sediment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "core/model_counts.h"
#include "model/alloc.h"
#include "model/state.h"

namespace brimot {
namespace {

using test::Counts;

// Six links: 6 -> 4 -> 3 -> 1 -> outlet, 5 -> 3, 2 -> 1. Link 2 has no sub-link; link 4 has
// sub-links but no flow today (both are skipped, and link 4 receives link 6's load); link 3
// passes no water out of its outlet sub-link.
struct Network : test::ModelOnStrings {
  static constexpr int32_t kLinks = 6;
  SedimentLedger ledger;

  explicit Network(bool phos = true, bool nitr = true, bool total_phos = true) {
    Counts c;
    c.nsub = kLinks;
    c.nod = 1;
    if (phos) (total_phos ? c.nopt : c.nops) = 1;
    if (nitr) c.nont = 1;
    c.nday = 10;
    c.nsublk = 9;
    test::set_counts(m, c);
    ALLOC1(m);
    ALLOC2(m);
    DECLAR& d = m.d;
    const int32_t next[] = {0, 1, 1, 3, 3, 4};
    const int32_t links[] = {2, 0, 1, 2, 3, 1};
    int32_t top = 0;
    for (int32_t i = 1; i <= kLinks; ++i) {
      d.NEXT(i) = next[i - 1];
      d.NEWLINKS(i) = links[i - 1];
      top += links[i - 1];
      d.MAXLN(i) = links[i - 1] > 0 ? top : 0;
      d.LIVESUB(i) = 1;
      d.AREA(i) = 2.0 + 1.5 * i;
      d.LINKLEN(i) = 1.0f + 0.7f * static_cast<float>(i);
      d.GRN(i) = 0.2f + 0.15f * static_cast<float>(i);
      d.PRI(i) = 0.5f * static_cast<float>(i);
    }
    for (int32_t i = kLinks; i >= 1; --i) {
      d.TOTAREA(i) = static_cast<float>(d.AREA(i));
    }
    for (int32_t i = kLinks; i >= 1; --i) {
      if (d.NEXT(i) > 0) d.TOTAREA(d.NEXT(i)) += d.TOTAREA(i);
    }
    PARS& p = m.p;
    p.Vel_0 = 1.2;
    p.dVel = 0.4;
    p.erosa = 0.02;
    p.erosb = 1.3;
    p.sedcapa = 0.8;
    p.sedcapb = 1.1;
    p.delivr = 0.05;
    p.seddeg = 0.002;
    p.kop = 2.0;
    p.zop = 0.3;
    p.kep = 1e-3;
    p.zrp = 0.6;
    p.zdp = 0.4;
    p.kbp = 0.05;
    p.kon = 1.5;
    p.zon = 0.2;
    p.ken = 2e-3;
    p.zrn = 0.5;
    p.zdn = 0.7;
    p.kbn = 0.03;
    STOR& s = m.s;
    for (int32_t i = 1; i <= kLinks; ++i) {
      s.PUS(i) = 400.0 + 30.0 * i;
      s.PAS(i) = 150.0 + 10.0 * i;
      s.NUO(i) = 2000.0 + 100.0 * i;
      s.NAO(i) = 800.0 + 40.0 * i;
      m.t.QIE(i) = 20.0f * static_cast<float>(i);
    }
    for (Array<float>* a : {&s.SEDSTOR, &s.PCHSTOR, &s.NCHSTOR}) {
      for (int32_t i = 1; i <= a->size(); ++i) (*a)(i) = 0.3f * static_cast<float>(i);
    }
    for (int32_t l = 1; l <= d.NSUBLK; ++l) {
      s.QAVE(l) = 50.0 + 10.0 * l;
      s.QOUT(l) = 40.0 + 12.0 * l;
    }
    s.QAVE(4) = s.QAVE(5) = 0.0;  // link 4 has no flow today
    s.QOUT(3) = 0.0;              // link 3 passes no water on
    ledger.create(kLinks);
  }

  int32_t outlet(int32_t i) const { return m.d.MAXLN(i) - m.d.NEWLINKS(i) + 1; }

  void run_day() {
    m.s.SEDIN.fill(0.0f);
    m.s.PPIN.fill(0.0f);
    m.s.NPIN.fill(0.0f);
    SEDIMENT(m, &ledger);
  }
};

// The stores of one day, as amounts per link.
struct Amounts {
  std::vector<double> sed, pch, nch, psoil, nsoil;
  Amounts(const Model& m) {
    const int32_t n = m.d.NSUB;
    for (int32_t i = 1; i <= n; ++i) {
      const double a = m.d.AREA(i);
      sed.push_back(m.s.SEDSTOR(i) * a);
      pch.push_back(m.s.PCHSTOR.empty() ? 0.0 : m.s.PCHSTOR(i) * a);
      nch.push_back(m.s.NCHSTOR.empty() ? 0.0 : m.s.NCHSTOR(i) * a);
      psoil.push_back((m.s.PUS(i) + m.s.PAS(i)) * a);
      nsoil.push_back((m.s.NUO(i) + m.s.NAO(i)) * a);
    }
  }
};

// a == b to single-precision rounding of the terms that formed them.
void expect_closes(double lhs, double rhs, double scale, const char* what, int32_t link) {
  EXPECT_NEAR(lhs, rhs, 2e-6 * std::max(scale, 1e-3)) << what << " ledger of link " << link;
}

// The network ledger of one particulate nutrient, summed link by link.
struct NutrientBook {
  const char* name;
  const std::vector<double>& soil_before;
  const std::vector<double>& soil_after;
  const std::vector<double>& chan_before;
  const std::vector<double>& chan_after;
  const Array<float>& IN;
  const Array<float>& OUT;
  const Array<float>& STORE;
  const Array<float>& ERODED;
  const Array<float>& DEGRADED;
  double src = 0, dstore = 0, out = 0, lost = 0, scale = 0;

  // A link that ran: the soil loses what was eroded and released, and that plus the inflow is
  // stored or passed on.
  void book(int32_t i, bool outlet) {
    const std::size_t k = static_cast<std::size_t>(i - 1);
    const double soil_loss = soil_before[k] - soil_after[k];
    const double dchan = chan_after[k] - chan_before[k];
    const double sc = soil_loss + IN(i) + chan_before[k] + chan_after[k] + OUT(i);
    scale += sc;
    expect_closes(soil_loss, ERODED(i) + DEGRADED(i), sc, name, i);
    expect_closes(soil_loss + IN(i), dchan + OUT(i), sc, name, i);
    EXPECT_GE(OUT(i), 0.0f) << name << " " << i;
    EXPECT_GE(STORE(i), 0.0f) << name << " " << i;
    src += soil_loss;
    dstore += dchan;
    if (outlet) out += OUT(i);
  }
  void skipped(int32_t i) {
    const std::size_t k = static_cast<std::size_t>(i - 1);
    EXPECT_EQ(soil_after[k], soil_before[k]) << name << " " << i;
    EXPECT_EQ(OUT(i), 0.0f) << name << " " << i;
    lost += IN(i);
  }
  void close() const {
    EXPECT_NEAR(src, dstore + out + lost, 4e-6 * std::max(scale, 1e-3)) << "network " << name;
  }
};

// Books every ledger of the day just run against the stores before it.
void check_ledgers(const Network& w, const Amounts& before) {
  const Model& m = w.m;
  const STOR& s = m.s;
  const SedimentLedger& L = w.ledger;
  const Amounts after(m);
  const bool phos = m.d.NPSITE > 0;
  const bool nitr = m.d.NNSITE > 0;
  NutrientBook pb{"phosphorus", before.psoil, after.psoil, before.pch, after.pch,
                  s.PPIN,       s.PPOUT,      s.PCHSTOR,   L.PERODED,  L.PDEGRADED};
  NutrientBook nb{"nitrogen", before.nsoil, after.nsoil, before.nch, after.nch,
                  s.NPIN,     s.NPOUT,      s.NCHSTOR,   L.NERODED,  L.NDEGRADED};
  double src = 0, dstore = 0, out = 0, lost = 0, scale = 0;
  for (int32_t i = 1; i <= m.d.NSUB; ++i) {
    const std::size_t k = static_cast<std::size_t>(i - 1);
    const double ds = after.sed[k] - before.sed[k];
    EXPECT_GE(L.E(i), 0.0f);
    EXPECT_GE(L.G(i), 0.0f);
    EXPECT_GE(s.SEDOUT(i), 0.0f);
    EXPECT_GE(s.SEDSTOR(i), 0.0f);
    const double sc = L.E(i) + L.G(i) + s.SEDIN(i) + before.sed[k] + after.sed[k] + s.SEDOUT(i);
    scale += sc;
    if (L.SKIPPED(i)) {
      // Nothing is formed, stored or passed on; the day's inflow leaves the account.
      EXPECT_EQ(s.SEDOUT(i), 0.0f);
      EXPECT_NEAR(ds, 0.0, 1e-6 * before.sed[k] + 1e-9);
      EXPECT_EQ(after.psoil[k], before.psoil[k]);
      EXPECT_EQ(after.nsoil[k], before.nsoil[k]);
      lost += s.SEDIN(i);
      if (phos) pb.skipped(i);
      if (nitr) nb.skipped(i);
      continue;
    }
    expect_closes(L.E(i) + L.G(i) + s.SEDIN(i), ds + s.SEDOUT(i), sc, "sediment", i);
    src += L.E(i) + L.G(i);
    dstore += ds;
    const bool outlet = m.d.NEXT(i) < 1;
    if (outlet) out += s.SEDOUT(i);
    if (phos) pb.book(i, outlet);
    if (nitr) nb.book(i, outlet);
  }
  // Over the network: sources = change of the channel stores + what leaves the catchment + what
  // entered a skipped link.
  EXPECT_NEAR(src, dstore + out + lost, 4e-6 * std::max(scale, 1e-3)) << "network sediment";
  if (phos) pb.close();
  if (nitr) nb.close();
}

TEST(Sediment, LedgersCloseForEveryKindOfLink) {
  Network w;
  const Amounts before(w.m);
  w.run_day();
  check_ledgers(w, before);
  const SedimentLedger& L = w.ledger;
  // Which links ran: 2 has no sub-link, 4 no flow.
  EXPECT_EQ(L.SKIPPED(2), 1);
  EXPECT_EQ(L.SKIPPED(4), 1);
  for (int32_t i : {1, 3, 5, 6}) EXPECT_EQ(L.SKIPPED(i), 0) << i;
  // Link 6's load reached the skipped link 4 and went no further.
  EXPECT_GT(w.m.s.SEDIN(4), 0.0f);
  EXPECT_EQ(w.m.s.SEDIN(4), w.m.s.SEDOUT(6));
  EXPECT_GT(w.m.s.PPIN(4), 0.0f);
  // Link 3 passes no water on: nothing leaves it, all it received or formed is stored.
  EXPECT_EQ(w.m.s.SEDOUT(3), 0.0f);
  EXPECT_EQ(w.m.s.PPOUT(3), 0.0f);
  EXPECT_EQ(w.m.s.NPOUT(3), 0.0f);
  EXPECT_EQ(w.m.s.SEDIN(1), w.m.s.SEDOUT(2) + w.m.s.SEDOUT(3));
  EXPECT_GT(w.m.s.SEDOUT(1), 0.0f);
}

TEST(Sediment, HillslopeErosionFromRunoffAndCover) {
  // E = erosa x C x QIE^erosb with C = 1 - min(GRN, 1.4997) / 1.5, computed here in double.
  Network w;
  w.m.d.GRN(5) = 3.0f;  // full cover still erodes a little
  w.run_day();
  for (int32_t i : {1, 3, 5, 6}) {
    const double grn = std::min(static_cast<double>(w.m.d.GRN(i)), 1.4996999502182007);
    const double C = 1.0 - grn / 1.5;
    const double E = 0.02 * C * std::pow(static_cast<double>(w.m.t.QIE(i)), 1.3);
    EXPECT_NEAR(w.ledger.E(i), E, 1e-5 * E) << i;
  }
  EXPECT_NEAR(w.ledger.E(5), 0.02 * 0.00020003319 * std::pow(100.0, 1.3), 1e-6);
}

TEST(Sediment, LoadAboveCapacityIsLaidDown) {
  // Erosion far above what the stream carries: the excess is laid down, nothing is taken from
  // the bed, and at most the capacity moves on.
  Network w;
  w.m.p.erosa = 50.0;
  const Amounts before(w.m);
  w.run_day();
  check_ledgers(w, before);
  for (int32_t i : {1, 3, 5, 6}) {
    EXPECT_EQ(w.ledger.G(i), 0.0f) << i;
    const double gained = w.m.s.SEDSTOR(i) * w.m.d.AREA(i) - before.sed[static_cast<size_t>(i - 1)];
    EXPECT_GT(gained, 0.0) << i;
  }
}

TEST(Sediment, SoilPhosphorusLosesWhatIsEroded) {
  // With a retention index the soil holds back part of its phosphorus from erosion, but what is
  // eroded leaves the soil once: the two stores lose it together, in proportion to their sizes.
  Network w;
  w.m.p.kbp = 0.0;  // no release from the bed, so PAS loses only its share of the erosion
  w.m.p.kep = 0.05;
  const double pus = w.m.s.PUS(5), pas = w.m.s.PAS(5);
  w.run_day();
  const double area = w.m.d.AREA(5);
  const double lus = (pus - w.m.s.PUS(5)) * area, las = (pas - w.m.s.PAS(5)) * area;
  const float P = w.ledger.PERODED(5);
  ASSERT_GT(P, 0.0f);
  EXPECT_NEAR(lus + las, P, 1e-6 * P);
  EXPECT_NEAR(lus / las, pus / pas, 1e-9);
  EXPECT_EQ(w.ledger.PDEGRADED(5), 0.0f);
}

TEST(Sediment, ErodedPhosphorusLimitedByWhatTheSoilMakesAvailable) {
  // A huge erosion rate takes at most the available part K = PRI / (PRI + 1) of the soil store.
  Network w;
  w.m.p.kep = 1e6;
  w.m.p.kbp = 0.0;
  const double soil5 = (w.m.s.PUS(5) + w.m.s.PAS(5)) * w.m.d.AREA(5);
  const double K = 2.5 / 3.5;
  const Amounts before(w.m);
  w.run_day();
  check_ledgers(w, before);
  EXPECT_NEAR(w.ledger.PERODED(5), soil5 * K, 1e-6 * soil5);
  EXPECT_NEAR((w.m.s.PUS(5) + w.m.s.PAS(5)) * w.m.d.AREA(5), soil5 * (1.0 - K), 1e-5 * soil5);
  EXPECT_GT(w.m.s.PUS(5), 0.0);
}

TEST(Sediment, EnrichmentRatioStaysWithinOneToTen) {
  // P = kep x soil x K x H x E with 1 <= H <= 10, as long as the available soil is not the limit.
  for (double kop : {1e-6, 1.0, 1e6}) {
    Network w;
    w.m.p.kop = kop;
    double low[7], high[7];
    for (int32_t i = 1; i <= 6; ++i) {
      const double K = w.m.d.PRI(i) / (w.m.d.PRI(i) + 1.0);
      low[i] = w.m.p.kep * (w.m.s.PUS(i) + w.m.s.PAS(i)) * K;
    }
    w.run_day();
    for (int32_t i : {1, 3, 5, 6}) {
      low[i] *= w.ledger.E(i);
      high[i] = 10.0 * low[i];
      EXPECT_GE(w.ledger.PERODED(i), low[i] * (1 - 1e-5)) << kop << " link " << i;
      EXPECT_LE(w.ledger.PERODED(i), high[i] * (1 + 1e-5)) << kop << " link " << i;
    }
  }
}

TEST(Sediment, NoErosionLeavesTheSoilAlone) {
  Network w;
  for (int32_t i = 1; i <= 6; ++i) w.m.t.QIE(i) = 0.0f;
  w.m.p.kbp = w.m.p.kbn = 0.0;
  const Amounts before(w.m);
  w.run_day();
  check_ledgers(w, before);
  const Amounts after(w.m);
  EXPECT_EQ(after.psoil, before.psoil);
  EXPECT_EQ(after.nsoil, before.nsoil);
  for (int32_t i = 1; i <= 6; ++i) EXPECT_EQ(w.ledger.E(i), 0.0f);
}

TEST(Sediment, SolublePhosphorusSitesAloneStillCarryParticulatePhosphorus) {
  // The phosphorus steps run with any phosphorus site: their link stores exist, and the soil
  // loses only what they carry.
  Network w(true, false, false);
  ASSERT_EQ(w.m.d.NOPT, 0);
  ASSERT_EQ(w.m.s.PCHSTOR.size(), 6);
  ASSERT_EQ(w.m.s.NCHSTOR.size(), 0);
  const Amounts before(w.m);
  w.run_day();
  check_ledgers(w, before);
  EXPECT_GT(w.ledger.PERODED(1), 0.0f);
  EXPECT_GT(w.m.s.PPOUT(1), 0.0f);
}

TEST(Sediment, SedimentAloneTouchesNoNutrient) {
  Network w(false, false);
  const Amounts before(w.m);
  w.run_day();
  check_ledgers(w, before);
  const Amounts after(w.m);
  EXPECT_EQ(after.psoil, before.psoil);
  EXPECT_EQ(after.nsoil, before.nsoil);
  EXPECT_GT(w.m.s.SEDOUT(1), 0.0f);
}

TEST(Sediment, NoMeanFlowSkipsEveryLink) {
  // Without a trial pass QAVE is 0: nothing is formed or moved and the stores stand.
  Network w;
  w.m.s.QAVE.fill(0.0);
  const Amounts before(w.m);
  w.run_day();
  check_ledgers(w, before);
  for (int32_t i = 1; i <= 6; ++i) {
    EXPECT_EQ(w.ledger.SKIPPED(i), 1);
    EXPECT_EQ(w.m.s.SEDOUT(i), 0.0f);
    EXPECT_EQ(w.m.s.PPOUT(i), 0.0f);
    EXPECT_EQ(w.m.s.NPOUT(i), 0.0f);
  }
}

TEST(Sediment, WithoutParticulateQuantitiesNothingRuns) {
  // NUTRI false: the link arrays are empty and the pass does nothing.
  test::ModelOnStrings w;
  Counts c;
  c.nsub = 3;
  c.nof = 1;
  c.nday = 5;
  test::set_counts(w.m, c);
  ALLOC1(w.m);
  ALLOC2(w.m);
  SEDIMENT(w.m);
  EXPECT_TRUE(w.m.s.SEDOUT.empty());
}

TEST(Sediment, RandomDayChainsKeepEveryLedgerClosed) {
  // Chains of random days: stores carry over, parameters drawn inside their checked ranges,
  // flows, runoff and cover drawn per day; every ledger closes and nothing turns NaN or
  // negative (so total phosphorus and nitrogen are never below their dissolved parts).
  std::mt19937 rng(20261231);
  auto u = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
  for (int chain = 0; chain < 40; ++chain) {
    Network w;
    PARS& p = w.m.p;
    p.Vel_0 = u(0.2, 3.0);
    p.dVel = u(0.0, 1.0);
    p.erosa = u(0.0, 0.2);
    p.erosb = u(0.5, 2.0);
    p.sedcapa = u(0.0, 3.0);
    p.sedcapb = u(0.5, 2.0);
    p.delivr = u(0.0, 0.5);
    p.seddeg = u(0.0, 0.01);
    p.kop = u(0.0, 5.0);
    p.zop = u(0.0, 1.0);
    p.kep = u(0.0, 0.01);
    p.zrp = u(0.0, 1.0);
    p.zdp = u(0.0, 1.0);
    p.kbp = u(0.0, 0.5);
    p.kon = u(0.0, 5.0);
    p.zon = u(0.0, 1.0);
    p.ken = u(0.0, 0.01);
    p.zrn = u(0.0, 1.0);
    p.zdn = u(0.0, 1.0);
    p.kbn = u(0.0, 0.5);
    for (int day = 0; day < 250; ++day) {
      for (int32_t i = 1; i <= 6; ++i) {
        w.m.t.QIE(i) = u(0, 1) < 0.6 ? 0.0f : static_cast<float>(u(0.0, 300.0));
        w.m.d.GRN(i) = static_cast<float>(u(0.0, 2.0));
      }
      for (int32_t l = 1; l <= w.m.d.NSUBLK; ++l) {
        w.m.s.QAVE(l) = u(0, 1) < 0.1 ? 0.0 : u(0.0, 2000.0);
        w.m.s.QOUT(l) = u(0, 1) < 0.1 ? 0.0 : u(0.0, 2000.0);
      }
      const Amounts before(w.m);
      w.run_day();
      check_ledgers(w, before);
      for (int32_t i = 1; i <= 6; ++i) {
        for (float x : {w.m.s.SEDOUT(i), w.m.s.PPOUT(i), w.m.s.NPOUT(i), w.m.s.SEDSTOR(i),
                        w.m.s.PCHSTOR(i), w.m.s.NCHSTOR(i)}) {
          ASSERT_TRUE(std::isfinite(x)) << "chain " << chain << " day " << day;
        }
        ASSERT_GE(w.m.s.PUS(i), 0.0);
        ASSERT_GE(w.m.s.PAS(i), 0.0);
        ASSERT_GE(w.m.s.NUO(i), 0.0);
        ASSERT_GE(w.m.s.NAO(i), 0.0);
      }
      if (::testing::Test::HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace brimot
