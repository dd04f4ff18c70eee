// A day of routing on a large catchment: 1000 links in a random tree (each draining into one
// of the 20 links numbered just below it), 1 to 6 sub-links per link, 25 lakes, salt,
// phosphorus and nitrogen simulated, lossy channels. Each iteration is one day as the driver
// runs it: the trial pass on the lake copies, the stream evaporation from the mean flows, the
// real pass. The counter "allocs" is the number of heap allocations per day (0 expected).
//
//   build/bench_route --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <sstream>
#include <vector>

#include "io/console.h"
#include "model/alloc.h"
#include "model/route/route.h"
#include "model/state.h"
#include "route/route_fixture.h"

namespace {
uint64_t g_allocs = 0;
}  // namespace

// Counting replacements, kept out of line so that each pairs with its own kind of call.
[[gnu::noinline]] void* operator new(std::size_t n) {
  ++g_allocs;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace brimot;

constexpr int32_t kLinks = 1000;
constexpr int32_t kLakes = 25;

// Random numbers from the standard engine, the same in every build.
struct Random {
  std::mt19937 e{11};
  uint32_t next() { return static_cast<uint32_t>(e()); }
  double unit() { return e() / 4294967296.0; }
};

struct Large {
  std::istringstream in;
  std::ostringstream out;
  io::Console console{in, out};
  std::unique_ptr<Model> m = std::make_unique<Model>(console);
  Random rng;
  int32_t nsublk = 0;
  std::vector<float> acap;  // lossy channels on every seventh link

  Large() {
    DECLAR& d = m->d;
    d.NSUB = kLinks;
    d.NLAK = kLakes;
    d.NOL = kLakes;
    d.NOF = d.NOS = d.NOPS = d.NONO = 1;
    d.JSTART = 36524;
    d.JEND = d.JSTART + 1;
    d.NDAY = 2;
    d.NPSITE = 1;
    d.NNSITE = 1;
    d.NUTRI = true;
    ALLOC1(*m);
    for (int32_t j = 1; j <= kLinks; ++j) {
      const int32_t lo = j > 20 ? j - 20 : 1;
      d.NEXT(j) = j == 1 ? 0 : lo + static_cast<int32_t>(rng.next() % (j - lo));
      d.NEWLINKS(j) = 1 + static_cast<int32_t>(rng.next() % 6);
      d.LINKLEN(j) = static_cast<float>(d.NEWLINKS(j)) * (0.6f + 0.4f * rng.unit());
      d.LIVESUB(j) = 1;
      nsublk += d.NEWLINKS(j);
    }
    d.NSUBLK = nsublk;
    ALLOC2(*m);
    for (int32_t k = 1; k <= kLakes; ++k) {
      d.IDLAK(k) = 1 + static_cast<int32_t>(rng.next() % kLinks);
      d.LAKVDEAD(k) = 5.0f;
      d.LAKVMAX(k) = 200.0f;
      d.LAKQMAX(k) = 20.0f;
      d.LAKVQ(k) = 1.5f;
      d.LAKAMAX(k) = 0.5f;
      d.LAKVAMAX(k) = 200.0f;
      d.LAKVA(k) = 0.7f;
      m->s.LSTOR(k) = 100.0;
      m->s.SLSTOR(k) = 10.0;
    }
    SETLINKS(*m);
    m->p.Vel_0 = 1.0;
    m->p.dVel = 0.1;
    m->p.Omega = 20.0;
    TRANS& t = m->t;
    for (int32_t i = 1; i <= kLinks; ++i) {
      const double q = 2.0 * rng.unit();
      t.QGEN(i) = q;
      t.QYES(i) = q * (0.5 + rng.unit());
      t.SQGEN(i) = 0.1 * q;
      t.SQYES(i) = 0.1 * t.QYES(i);
      t.PSQGEN(i) = 0.001 * q;
      t.PSQYES(i) = 0.001 * t.QYES(i);
      t.NO3QGEN(i) = 0.01 * q;
      t.NO3QYES(i) = 0.01 * t.QYES(i);
      t.NH4QGEN(i) = 0.002 * q;
      t.NH4QYES(i) = 0.002 * t.QYES(i);
      t.EP(i) = 4.0f;
      acap.push_back(i % 7 == 0 ? 0.3f : 0.0f);
    }
  }

  void day() {
    test::routing_day(*m, acap, [] {});
  }
};

void BM_RoutingDay(benchmark::State& state) {
  Large c;
  for (int i = 0; i < 30; ++i) c.day();  // towards the network's steady carry-over
  const uint64_t before = g_allocs;
  for (auto _ : state) {
    c.day();
    benchmark::DoNotOptimize(c.m->s.QOUT(1));
  }
  state.counters["sublinks"] = c.nsublk;
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(g_allocs - before) / state.iterations());
  state.counters["outflow"] = c.m->s.QOUT(1);
}
BENCHMARK(BM_RoutingDay)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
