// One upland subcatchment-day of the water balance (no salt or nutrients, optimisation run: no
// diagnostic records), from the same start stores every day, over a cycle of rain days.
#include <benchmark/benchmark.h>

#include <sstream>

#include "balance/sub.h"
#include "io/console.h"
#include "model/balance/balance.h"

namespace {

using brimot::testing::Sub;

void BM_UplandWaterDay(benchmark::State& state) {
  std::istringstream in;
  std::ostringstream out;
  brimot::io::Console console(in, out);
  brimot::Model m(console);
  brimot::testing::plausible_parameters(m.p);
  m.d.FITMODE = true;
  Sub s;
  const Sub start = s;
  const float rain[8] = {0.0f, 0.0f, 3.5f, 12.0f, 0.0f, 48.0f, 1.2f, 0.0f};
  int day = 0;
  for (auto _ : state) {
    s.A = start.A, s.D = start.D, s.F = start.F, s.B = start.B, s.DWT = start.DWT;
    s.PREC = rain[day++ & 7];
    benchmark::DoNotOptimize(brimot::WBDAILYUP(m, s.args()));
    benchmark::DoNotOptimize(m.t.QTDAY);
  }
}
BENCHMARK(BM_UplandWaterDay);

}  // namespace

BENCHMARK_MAIN();
