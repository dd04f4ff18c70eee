// quillap on a large catchment: 500 subcatchments, 200 gauges (180 primary, 20 reserve) and
// 40 years of daily rainfall, NPERDIR 2. Reports the time of a whole run (reading, weights,
// day loop, the five outputs) and the memory: the tool's arrays and the process's peak
// resident size.
//
//   build/bench_quillap --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "io/console.h"
#include "quillap/quillap_fixture.h"

namespace {

using namespace brimot;
using namespace brimot::quillap::testing;

constexpr int kSubs = 500;
constexpr int kPrim = 180;
constexpr int kRes = 20;
constexpr int32_t kFirst = 21916;  // 1 January 1961
constexpr int32_t kLast = 36525;   // 31 December 2000: 14610 days

// A deterministic generator, so every run sees the same catchment.
struct Lcg {
  uint64_t s;
  uint32_t next() {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(s >> 33);
  }
  double unit() { return next() / 2147483648.0; }
};

void write_catchment(const Catchment& c) {
  c.rainfile("     2\n    55\nsub.dat\n01/01/1961\n31/12/2000\n" + [] {
    std::string list;
    for (int g = 1; g <= kPrim + kRes; ++g) {
      if (g == kPrim + 1) list += "r\n";
      list += "G" + std::to_string(g) + "\n";
    }
    return list;
  }());
  Lcg rng{42};
  std::string sub = "Subcatchments of a large catchment\n\n";
  for (int s = 1; s <= kSubs; ++s) {
    const int north = 6000000 + static_cast<int>(rng.unit() * 100000);
    const int east = 400000 + static_cast<int>(rng.unit() * 100000);
    const std::string n = std::to_string(s);  // columns 1 to 4 give the count
    sub += std::string(4 - n.size(), ' ') + n + " " + std::to_string(s - 1) + " 1 1 1 1 " +
           std::to_string(north) + " " + std::to_string(east) + "\n";
  }
  c.subfile(sub, "sub.dat");
  const int32_t ndays = kLast - kFirst + 1;
  for (int g = 1; g <= kPrim + kRes; ++g) {
    const int north = 5990000 + static_cast<int>(rng.unit() * 120000);
    const int east = 55390000 + static_cast<int>(rng.unit() * 120000);
    std::vector<float> v(static_cast<std::size_t>(ndays));
    for (float& x : v) {
      const double u = rng.unit();
      // About 1 day in 20 missing, 6 in 10 dry.
      x = u < 0.05 ? kM : (u < 0.65 ? 0.0f : static_cast<float>(40.0 * rng.unit()));
    }
    c.gauge("G" + std::to_string(g), north, east, kFirst, kLast, v);
  }
}

double peak_rss_mb() {
  struct rusage u {};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_QuillapRun(benchmark::State& state) {
  Catchment c("large");
  write_catchment(c);
  const double rss_before = peak_rss_mb();
  for (auto _ : state) {
    ChangeDir cd(c.work());
    std::istringstream in;
    std::ostringstream out;
    io::Console console(in, out);
    const int status =
        run_quillap(console, CommandLine(std::vector<std::string>{"quillap", "large"}));
    if (status != 0) {
      state.SkipWithError(out.str().c_str());
      return;
    }
  }
  // The arrays a run holds: X (gauges x days, single), WGT (double), DIR and NUMUSED (I4),
  // the presorted order (I4) and the per-subcatchment arrays.
  const double ndays = kLast - kFirst + 1, ng = kPrim + kRes;
  const double array_mb =
      (ng * ndays * 4 + ng * kSubs * (8 + 4 + 4) + kPrim * kSubs * 4 + kSubs * (4 + 8 + 8 + 4)) /
      (1024.0 * 1024.0);
  state.counters["arrays_MB"] = array_mb;
  state.counters["peak_rss_MB"] = peak_rss_mb();
  state.counters["rss_before_MB"] = rss_before;
  state.counters["bin_MB"] = static_cast<double>(fs::file_size(c.bin())) / (1024.0 * 1024.0);
}
BENCHMARK(BM_QuillapRun)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
