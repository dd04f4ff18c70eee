// The daily rainfall and the observed series of a large catchment: RAINDIST over 30 years for
// 1000 live subcatchments and 50 primary gauges (with 2 reserve gauges; about 1 gauge value in
// 100 missing, and a few days on which every primary gauge is missing), and LOADDAT of 50
// observed series of 30 years. Each iteration is one whole run of the routine.
//
//   build/bench_input --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "io/channels.h"
#include "io/console.h"
#include "io/series_file.h"
#include "model/input/load.h"
#include "model/state.h"
#include "setup/catchment_fixture.h"

namespace {

using namespace brimot;
using brimot::testing::TempDir;

constexpr int32_t kSubs = 1000;
constexpr int32_t kGauges = 50;
constexpr int32_t kReserve = 2;
constexpr int32_t kSeries = 50;
constexpr int32_t kFirst = 21916;  // 1 January 1961
constexpr int32_t kLast = 32873;   // 1 January 1991: 10958 days, 30 years
constexpr int32_t kUflow = 200;    // the error log on 201

// The top 31 bits of the 64-bit state are the output, so dividing by 2147483648 gives a value in
// [0, 1). The data depend on the order of the draws as well as on the seed: an extra draw anywhere
// changes everything generated after it.
struct Lcg {
  uint64_t s;
  uint32_t next() {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(s >> 33);
  }
  double unit() { return next() / 2147483648.0; }
};

// A model over a silent console, with the arrays the two routines use.
struct Large {
  // Member order matters. The model keeps using the console, so the console is built before it and
  // destroyed after it, and the directory outlives both.
  TempDir dir;
  std::istringstream in;
  std::ostringstream out;
  io::Console console{in, out};
  std::unique_ptr<Model> m = std::make_unique<Model>(console);
  Lcg rng{7};

  Large() {
    DECLAR& d = m->d;
    d.NSUB = kSubs;
    d.JSTART = kFirst;
    d.JEND = kLast;
    d.NDAY = kLast - kFirst + 1;
    d.NZONE = 55;
    for (Array<int32_t>* a : {&d.XS, &d.YS, &d.LIVESUB}) a->alloc(kSubs);
    // TOTAREA also has an element 0, unlike the arrays above, which start at 1.
    d.TOTAREA.alloc_range(0, kSubs);
    for (int32_t k = 1; k <= kSubs; ++k) {
      d.XS(k) = 6000000 + static_cast<int32_t>(rng.unit() * 100000);
      d.YS(k) = 400000 + static_cast<int32_t>(rng.unit() * 100000);
      d.LIVESUB(k) = 1;
      d.TOTAREA(k) = 1.0f + static_cast<float>(rng.unit() * 500.0);
    }
    m->t.PREC.alloc(kSubs);
    m->t.QGEN.alloc(kSubs);
  }

  // One draw decides the kind of day: below `missing` it is missing, from there to 0.6 dry, above
  // that wet with up to 30. With 0.01 that gives 1% missing, 59% dry and 40% wet; with 0.3 it
  // gives 30%, 30% and 40%. `missing` has to stay below 0.6 for the wet share to hold.
  std::vector<float> series_values(double missing) {
    std::vector<float> v(static_cast<std::size_t>(kLast - kFirst + 1));
    for (float& x : v) {
      const double u = rng.unit();
      x = u < missing ? io::kMissing : (u < 0.6 ? 0.0f : static_cast<float>(30.0 * rng.unit()));
    }
    return v;
  }
  // Takes the values by value, so a caller can pass a temporary or keep its own copy. A failed
  // write throws, so no benchmark runs on an incomplete set of files.
  std::string write(const std::string& name, int32_t north, int32_t east, std::vector<float> v) {
    io::Series s;
    s.h = {north, east, kFirst, kLast};
    s.values = std::move(v);
    const std::string path = (dir.path() / name).string();
    if (!io::write_series(path, s)) throw std::runtime_error("cannot write " + path);
    return path;
  }
};

void BM_RaindistThirtyYears(benchmark::State& state) {
  Large L;
  Model& m = *L.m;
  DECLAR& d = m.d;
  d.NRAINP = kGauges;
  d.NRAINR = kReserve;
  // Channels are numbered from a base: the primary gauges take 22 to 71 and the reserve gauges 72
  // and 73, clear of the log on 201. A larger kGauges moves the reserve base with it.
  d.URAINR = 21 + kGauges;
  d.UFLOW = kUflow;
  d.XR.alloc(kGauges);
  d.YR.alloc(kGauges);
  d.IRSTART.alloc(kGauges);
  d.IREND.alloc(kGauges);
  d.IXSTART.alloc(kReserve);
  d.IXEND.alloc(kReserve);
  d.WGT.alloc(kGauges, kSubs);
  // Every primary gauge misses the same 20 days; those days go to the reserve gauges.
  std::vector<int32_t> common;
  // The draws give indexes 0 to 10957, so the literal has to equal the number of days from kFirst
  // to kLast. A day can be drawn twice, which makes 20 an upper limit.
  for (int i = 0; i < 20; ++i) common.push_back(static_cast<int32_t>(L.rng.unit() * 10958));
  for (int32_t j = 1; j <= kGauges; ++j) {
    std::vector<float> v = L.series_values(0.01);
    for (int32_t i : common) v[static_cast<std::size_t>(i)] = io::kMissing;
    // The gauges spread 10000 beyond the subcatchments on each side: 5990000 to 6109999 north
    // against 6000000 to 6099999. The east value starts with 55, the same number as NZONE, and its
    // remaining digits run from 390000 to 509999.
    const int32_t north = 5990000 + static_cast<int32_t>(L.rng.unit() * 120000);
    const int32_t east = 55390000 + static_cast<int32_t>(L.rng.unit() * 120000);
    m.ch.open(21 + j, L.write("p" + std::to_string(j) + ".bin", north, east, v),
              io::OpenStatus::Old, io::Access::Direct, 4);
  }
  for (int32_t v = 1; v <= kReserve; ++v) {
    // Each reserve gauge misses about 30% of its days, so both are missing on about 9% of them,
    // and a day can be left with no gauge at all.
    m.ch.open(d.URAINR + v, L.write("r" + std::to_string(v) + ".bin", 0, 0, L.series_values(0.3)),
              io::OpenStatus::Old, io::Access::Direct, 4);
  }
  m.ch.open(kUflow + 1, (L.dir.path() / "brimot.log").string(), io::OpenStatus::Replace);
  // Preparation that is done once and not timed. It follows the opening of the channels because
  // READSTART is handed their bases, 21 and 71.
  INITIALIZE(m);
  READSTART(m, 21, d.NRAINP, d.IRSTART, d.IREND);
  READSTART(m, d.URAINR, d.NRAINR, d.IXSTART, d.IXEND);
  double checksum = 0.0;
  for (auto _ : state) {
    // Reset for each run, so that the two counters reported at the end describe one run and not
    // the sum over the iterations.
    d.NRESDAYS = d.NDRYDAYS = 0;
    for (int32_t day = kFirst; day <= kLast; ++day) {
      d.JDAY = day;
      RAINDIST(m);
      checksum += m.t.PREC(1);
    }
  }
  benchmark::DoNotOptimize(checksum);
  const double days = static_cast<double>(kLast - kFirst + 1);
  // An inverted rate is elapsed time divided by the count, held in seconds: a run of 10.958 ms
  // over 10958 days gives 1e-6, or 1000 ns a day.
  state.counters["ns/day"] =
      benchmark::Counter(days * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["ns/sub/gauge/day"] =
      benchmark::Counter(days * kSubs * kGauges * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["reserve_days"] = d.NRESDAYS;
  state.counters["dry_days"] = d.NDRYDAYS;
}
BENCHMARK(BM_RaindistThirtyYears)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LoaddatFiftySeries(benchmark::State& state) {
  Large L;
  Model& m = *L.m;
  DECLAR& d = m.d;
  constexpr int32_t kBase = 30;
  d.NOF = d.NQM = kSeries;
  d.OFSUB.alloc(kSeries);
  d.IFSUB.alloc(kSeries);
  m.t.QM.alloc(kSeries, d.NDAY);
  std::vector<std::string> paths;
  for (int32_t k = 1; k <= kSeries; ++k) {
    // OFSUB runs 7, 14 up to 350, which stays within the 1000 subcatchments.
    d.OFSUB(k) = k * 7;
    d.IFSUB(k) = k;
    paths.push_back(L.write("q" + std::to_string(k) + ".bin", 0, 0, L.series_values(0.05)));
  }
  for (auto _ : state) {
    // Every iteration opens channels 31 to 80 afresh, so each LOADDAT starts from newly opened
    // files; opening a channel first closes whatever it still held.
    state.PauseTiming();  // the set-up opens the files
    for (int32_t k = 1; k <= kSeries; ++k) {
      m.ch.open(kBase + k, paths[static_cast<std::size_t>(k - 1)], io::OpenStatus::Old,
                io::Access::Direct, 4);
    }
    state.ResumeTiming();
    LOADDAT(m, d.IFSUB, d.OFSUB, kBase, m.t.QM);
  }
  benchmark::DoNotOptimize(m.t.QM.data());
  // One iteration loads 50 * 10958 = 547900 values.
  state.counters["ns/value"] = benchmark::Counter(
      static_cast<double>(kSeries) * d.NDAY * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoaddatFiftySeries)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
