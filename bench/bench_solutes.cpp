// One upland subcatchment-day with every quantity on: the water balance with its salt,
// phosphorus and nitrogen stages (optimisation run: no diagnostic records), from the same start
// stores every day, over a cycle of rain days.
#include <benchmark/benchmark.h>

#include <sstream>

#include "balance/sub.h"
#include "io/console.h"
#include "model/balance/balance.h"

namespace {

using brimot::testing::Sub;

void solute_parameters(brimot::PARS& p) {
  p.c_p = 0.002, p.B_ref = 2500.0, p.bkr = 0.05, p.bkb = 0.02;
  p.cpp = 0.0001, p.kup = 0.002, p.krp = 0.01, p.ktp = 0.05;
  p.cpno3 = 0.0005, p.cpnh4 = 0.0002, p.kmn = 0.02, p.kvn = 0.01, p.knn = 0.05, p.kdn = 0.02;
  p.kfn = 0.01, p.kun = 0.3, p.krn = 0.01, p.ktn = 0.05;
}

void BM_UplandDayAllQuantities(benchmark::State& state) {
  std::istringstream in;
  std::ostringstream out;
  brimot::io::Console console(in, out);
  brimot::Model m(console);
  brimot::testing::plausible_parameters(m.p);
  solute_parameters(m.p);
  m.d.FITMODE = true;
  m.d.NOS = 1;
  m.d.NPSITE = 1;
  m.d.NNSITE = 1;
  Sub s;
  s.SA = 100, s.SB = 4500, s.SF = 600, s.SP = 800, s.SD = 80;
  s.PUS = 400, s.PAS = 150;
  s.NO3U = 20, s.NH4U = 10, s.NO3A = 5, s.NH4A = 3, s.NUO = 2000, s.NAO = 800;
  s.LAI = 0.4f, s.MAXB = 100;
  const Sub start = s;
  const float rain[8] = {0.0f, 0.0f, 3.5f, 12.0f, 0.0f, 48.0f, 1.2f, 0.0f};
  int day = 0;
  for (auto _ : state) {
    s = start;
    s.PREC = rain[day++ & 7];
    benchmark::DoNotOptimize(brimot::WBDAILYUP(m, s.args()));
    benchmark::DoNotOptimize(m.t.SQDAY + m.t.PSQDAY + m.t.NO3QDAY + m.t.NH4QDAY);
  }
}
BENCHMARK(BM_UplandDayAllQuantities);

}  // namespace

BENCHMARK_MAIN();
