// Memory of the model state of a large catchment: 1000 subcatchments, 30 years, 20 output sites
// of every kind with every quantity switched on. Prints the bytes held by the arrays (each
// group, the whole state, and the growth of the resident set), the three largest arrays, then
// times the creation and release of the whole state.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "io/console.h"
#include "model/alloc.h"
#include "model/state.h"

namespace {

using brimot::Model;

constexpr int32_t kSubcatchments = 1000;
constexpr int32_t kDays = 10958;  // 1 January 1971 to 31 December 2000: 30 x 365 + 8 leap days
constexpr int32_t kSites = 20;
constexpr int32_t kSubLinksPerLink = 10;  // links of up to ten days' travel at the base velocity

// Sets the sizes and switches that have to be in place before ALLOC1 and ALLOC2 run. Only `fit`
// differs between the two kinds of run.
void set_large_catchment(Model& m, bool fit) {
  brimot::DECLAR& d = m.d;
  d.NSUB = kSubcatchments;
  d.NLAK = kSites;
  d.NOL = kSites;
  d.NRAINP = kSites;
  d.NRAINR = kSites;
  for (int32_t* n : {&d.NOF, &d.NOS, &d.NOD, &d.NOPS, &d.NOPT, &d.NONO, &d.NONH, &d.NONT}) {
    *n = kSites;
  }
  for (int32_t* n :
       {&d.NQM, &d.NSQM, &d.NDQM, &d.NPSQM, &d.NPTQM, &d.NNO3QM, &d.NNH4QM, &d.NNTQM}) {
    *n = kSites;
  }
  d.NFERP = 12;
  d.NFERN = 12;
  d.FITMODE = fit;
  d.NDAY = kDays;
  // The derived counts come after the loops that fill their terms: 20 + 20 = 40 phosphorus sites
  // and 3 * 20 = 60 nitrogen sites. NUTRI then tests 40 + 20 + 60 > 0 and is true.
  d.NPSITE = d.NOPT + d.NOPS;
  d.NNSITE = d.NONH + d.NONO + d.NONT;
  d.NUTRI = d.NPSITE + d.NOD + d.NNSITE > 0;
  d.NSUBLK = kSubcatchments * kSubLinksPerLink;
}

// Resident set of the process in bytes (Linux), 0 where it cannot be read.
std::size_t resident_bytes() {
  // The first two fields of statm are the total and the resident pages; the total is read only to
  // get past it.
  std::ifstream statm("/proc/self/statm");
  std::size_t pages_total = 0, pages_resident = 0;
  if (!(statm >> pages_total >> pages_resident)) return 0;
  return pages_resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

double mib(std::size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

void report(bool fit) {
  std::istringstream in;
  std::ostringstream out;
  brimot::io::Console console(in, out);
  Model m(console);
  set_large_catchment(m, fit);
  // Taken after the model and console exist, so the difference covers the two allocation calls
  // alone. Linux counts a page as resident once it has been touched, so the growth need not equal
  // the sum of the array sizes.
  const std::size_t rss_before = resident_bytes();
  brimot::ALLOC1(m);
  brimot::ALLOC2(m);
  const std::size_t rss_after = resident_bytes();

  std::vector<brimot::StateArrayInfo> arrays = brimot::state_arrays(m);
  // Groups are numbered 1 and 2 and index this table directly; element 0 is there only to make
  // that possible.
  std::size_t group[3] = {0, 0, 0};
  for (const auto& a : arrays) group[a.group] += a.bytes;
  const std::size_t total = group[1] + group[2];
  // A stable sort leaves arrays of equal size in the order state_arrays gave them, so the names
  // printed for ties do not vary from run to run.
  std::stable_sort(arrays.begin(), arrays.end(),
                   [](const auto& a, const auto& b) { return a.bytes > b.bytes; });
  const std::size_t largest = arrays.front().bytes;
  // After the descending sort the tied arrays fill positions 0 to tied - 1, which makes
  // arrays[tied] the next largest. The printing below therefore needs at least three arrays and
  // one smaller than the largest.
  const auto tied = std::count_if(arrays.begin(), arrays.end(),
                                  [largest](const auto& a) { return a.bytes == largest; });

  std::printf("%s run: %d subcatchments, %d days, %d sites of every kind, %d sub-links\n",
              fit ? "Optimisation" : "Simulation", kSubcatchments, kDays, kSites,
              kSubcatchments * kSubLinksPerLink);
  std::printf("  arrays of the first group  %10zu bytes (%7.2f MiB)\n", group[1], mib(group[1]));
  std::printf("  arrays of the second group %10zu bytes (%7.2f MiB)\n", group[2], mib(group[2]));
  std::printf("  whole state                %10zu bytes (%7.2f MiB), %zu arrays\n", total,
              mib(total), arrays.size());
  std::printf("  resident set grew by       %10zu bytes (%7.2f MiB)\n", rss_after - rss_before,
              mib(rss_after - rss_before));
  std::printf("  three largest arrays:");
  for (int i = 0; i < 3; ++i) {
    std::printf(" %s %zu bytes%s", arrays[static_cast<std::size_t>(i)].name,
                arrays[static_cast<std::size_t>(i)].bytes, i < 2 ? "," : "\n");
  }
  std::printf(
      "  (%td arrays share the largest size, together %zu bytes, %.1f%% of the state:\n"
      "   the (site, day) tables and the daily records; next largest: %s %zu bytes)\n\n",
      tied, largest * static_cast<std::size_t>(tied),
      100.0 * static_cast<double>(largest * static_cast<std::size_t>(tied)) /
          static_cast<double>(total),
      arrays[static_cast<std::size_t>(tied)].name, arrays[static_cast<std::size_t>(tied)].bytes);
  brimot::DEALLOC(m);
}

// Argument 0 times the simulation state and 1 the optimisation state. The sizes are set once,
// since DEALLOC is followed directly by the next ALLOC1. The walk over the arrays that adds up
// their bytes is inside the timed part.
void BM_CreateAndReleaseState(benchmark::State& state) {
  std::istringstream in;
  std::ostringstream out;
  brimot::io::Console console(in, out);
  Model m(console);
  set_large_catchment(m, state.range(0) != 0);
  std::size_t bytes = 0;
  for (auto _ : state) {
    brimot::ALLOC1(m);
    brimot::ALLOC2(m);
    // Cleared in each iteration, so the counter shows the size of one state and not a running sum.
    bytes = 0;
    for (const auto& a : brimot::state_arrays(m)) bytes += a.bytes;
    benchmark::DoNotOptimize(m.t.PRECFORFILE.data());
    brimot::DEALLOC(m);
  }
  state.counters["state_MiB"] = mib(bytes);
}
BENCHMARK(BM_CreateAndReleaseState)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The reports come before the benchmark options are parsed, so they are printed whatever the
  // options are. Memory the allocator kept from the first report may lower the resident growth
  // shown by the second.
  report(false);
  report(true);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
