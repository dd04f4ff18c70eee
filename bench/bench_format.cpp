// Speed of the formatted text engine: writing F13.2 and G15.7E2 fields and free-format reading
// of lines of reals. bench/format_compare.sh runs this beside gfortran's WRITE/READ of the same
// records (bench/format_gfortran.f90).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "io/format.h"

namespace {

using brimot::io::In;
using brimot::io::Out;

constexpr int kFields = 10;     // fields per record
constexpr int kRecords = 1000;  // records per iteration

// The same generator as format_gfortran.f90, so both write values of one distribution.
struct Lcg {
  uint32_t x = 12345;
  double next() {  // in [0, 1)
    x = x * 1103515245u + 12345u;
    return static_cast<double>(x >> 8) / 16777216.0;
  }
};

// Daily flows and loads: values from -99.99 up to about 1e5, with decimals.
std::vector<double> flows() {
  Lcg g;
  std::vector<double> v(kFields * kRecords);
  for (double& x : v) x = g.next() < 0.05 ? -99.99 : std::pow(10.0, 5.0 * g.next()) - 1.0;
  return v;
}

// Single-precision values over many magnitudes, so that G takes both its F and its E form.
std::vector<float> spread() {
  Lcg g;
  std::vector<float> v(kFields * kRecords);
  for (float& x : v) {
    const double m = g.next() * 2.0 - 1.0;
    x = static_cast<float>(m * std::pow(10.0, std::floor(g.next() * 14.0) - 5.0));
  }
  return v;
}

template <class T>
void write_records(benchmark::State& state, const char* fmt, const std::vector<T>& values) {
  std::vector<Out> items(values.begin(), values.end());
  std::string out;
  out.reserve(static_cast<std::size_t>(kRecords) * 200);
  for (auto _ : state) {
    out.clear();
    for (int r = 0; r < kRecords; ++r) {
      brimot::io::format_to(out, fmt, std::span<const Out>(items.data() + r * kFields, kFields));
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kRecords * kFields);
}

void BM_WriteF13_2(benchmark::State& state) { write_records(state, "(10f13.2)", flows()); }
BENCHMARK(BM_WriteF13_2);

void BM_WriteG15_7E2(benchmark::State& state) { write_records(state, "(10g15.7e2)", spread()); }
BENCHMARK(BM_WriteG15_7E2);

// One field per call: the cost of a call (format look-up, record end) on top of the field.
void BM_WriteF13_2_OneFieldPerCall(benchmark::State& state) {
  const std::vector<double> v = flows();
  std::string out;
  out.reserve(v.size() * 16);
  for (auto _ : state) {
    out.clear();
    for (double x : v) brimot::io::format_to(out, "(f13.2)", {x});
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(v.size()));
}
BENCHMARK(BM_WriteF13_2_OneFieldPerCall);

// Free-format reading of lines of reals, as written by the model (G15.7E2 fields).
void BM_ReadListReals(benchmark::State& state) {
  const std::vector<float> v = spread();
  std::string text;
  for (int r = 0; r < kRecords; ++r) {
    std::vector<Out> items(v.begin() + r * kFields, v.begin() + (r + 1) * kFields);
    brimot::io::list_to(text, items);
  }
  std::vector<float> got(kFields);
  std::vector<In> items(got.begin(), got.end());
  for (auto _ : state) {
    brimot::io::TextSource src(text);
    for (int r = 0; r < kRecords; ++r) {
      if (brimot::io::read_list(src, items) != brimot::io::IoStat::Ok) {
        state.SkipWithError("read failed");
        return;
      }
    }
    benchmark::DoNotOptimize(got.data());
  }
  state.SetItemsProcessed(state.iterations() * kRecords * kFields);
}
BENCHMARK(BM_ReadListReals);

// Formatted reading of F13.2 fields.
void BM_ReadF13_2(benchmark::State& state) {
  const std::vector<double> v = flows();
  std::string text;
  for (int r = 0; r < kRecords; ++r) {
    std::vector<Out> items(v.begin() + r * kFields, v.begin() + (r + 1) * kFields);
    brimot::io::format_to(text, "(10f13.2)", items);
  }
  std::vector<double> got(kFields);
  std::vector<In> items(got.begin(), got.end());
  for (auto _ : state) {
    brimot::io::TextSource src(text);
    for (int r = 0; r < kRecords; ++r) {
      if (brimot::io::read_formatted(src, "(10f13.2)", items) != brimot::io::IoStat::Ok) {
        state.SkipWithError("read failed");
        return;
      }
    }
    benchmark::DoNotOptimize(got.data());
  }
  state.SetItemsProcessed(state.iterations() * kRecords * kFields);
}
BENCHMARK(BM_ReadF13_2);

}  // namespace

BENCHMARK_MAIN();
