// The series converter over 100 series of 50 years each (about 1.8 million input lines), the
// seven layouts in turn.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "io/console.h"
#include "io/program_end.h"
#include "model/calendar.h"
#include "tools/dorvix/dorvix.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSeries = 100;
constexpr int kYears = 50;

// Returns one input line in the given layout, 0 to 6 in the order of kSuffix, with the default
// branch serving layout 6. Most layouts print the code beside the value; layout 5 has no code
// column and shows a code other than 1 by writing -99.99 as the value.
std::string line_of(int layout, int32_t jday, double v, int code) {
  int32_t d = 0, m = 0, y = 0;
  brimot::JUL2DATE(jday, d, m, y);
  char b[128];
  switch (layout) {
    case 0:
      std::snprintf(b, sizeof b, "%5d  24:00:00 %02d/%02d/%04d%12.2f%3d\n", jday % 100000, d, m, y,
                    v, code);
      break;
    case 1:
      std::snprintf(
          b, sizeof b,
          "612014      1    1 00:00:00_%02d/%02d/%04d 00:00:00_%02d/%02d/%04d TOT%5d%10.3f\n", d, m,
          y, d, m, y, code, v);
      break;
    case 2:
      std::snprintf(b, sizeof b, "612014 00:00 %02d/%02d/%04d%11.3f%5d\n", d, m, y, v, code);
      break;
    case 3:
    case 4:
      // Layouts 3 and 4 differ only in scale: 0.125 is written as 0.125 in layout 3 and as 125.000
      // in layout 4.
      std::snprintf(b, sizeof b, "612014    151 %04d%02d%02d000000%12.3f%4d\n", y, m, d,
                    layout == 4 ? v * 1000 : v, code);
      break;
    case 5:
      std::snprintf(b, sizeof b, "%d %10.3f\n", jday, code == 1 ? v : -99.99);
      break;
    default:
      std::snprintf(b, sizeof b, "00:00:00_%02d/%02d/%04d,%12.3f,%7d\n", d, m, y, v, code);
      break;
  }
  return b;
}

// The working directory with the list and the inputs, written once.
const fs::path& workspace() {
  // The static initialiser runs on the first call only, which comes before the timed loop, so
  // writing the inputs is never measured.
  static const fs::path dir = [] {
    const fs::path p =
        fs::temp_directory_path() / ("brimot-bench-dorvix-" + std::to_string(::getpid()));
    fs::create_directories(p / "flowdata");
    static const char* kSuffix[7] = {"swr", "hyd", "waw", "wml", "wcm", "raw", "csv"};
    std::ofstream list(p / "dorvix.lst");
    int32_t first = 0, last = 0;
    brimot::DATE2JUL(1, 1, 1950, first);
    brimot::DATE2JUL(31, 12, 1950 + kYears - 1, last);
    for (int s = 0; s < kSeries; ++s) {
      const int layout = s % 7;
      char name[32];
      std::snprintf(name, sizeof name, "s%06d.%s", 600000 + s, kSuffix[layout]);
      list << 6100000 + s << ' ' << 400000 + s << ' ' << name << '\n';
      std::string text;
      // The header spells out the period, so its two dates have to follow any change to kYears or
      // to the first year.
      if (layout == 0) text += "H 2 024:00:00 01/01/195024:00:00 31/12/199914 1\n";
      if (layout == 6) text += "\"Time\",\"600000  \"\n\"And\",\"Discharge (ML)\"\n";
      for (int32_t j = first; j <= last; ++j) {
        // Days whose number divides by 97 get code 255, so about one line in a hundred takes the
        // other code.
        const int code = (j % 97 == 0) ? 255 : 1;
        text += line_of(layout, j, 0.125 * ((j * 7919 + s) % 4000), code);
      }
      std::ofstream(p / "flowdata" / name, std::ios::binary) << text;
    }
    return p;
  }();
  return dir;
}

void BM_DorvixHundredSeriesOfFiftyYears(benchmark::State& state) {
  const fs::path& dir = workspace();
  const fs::path old = fs::current_path();
  // The converter is given no path, so the list and the inputs are reached through the working
  // directory, which is restored after the loop.
  fs::current_path(dir);
  int64_t lines = 0;
  for (auto _ : state) {
    std::istringstream in;
    std::ostringstream out;
    brimot::io::Console console(in, out);
    int status = -1;
    // A run can finish by returning a status or by throwing ProgramEnd; both end up in status, and
    // only 0 counts as success.
    try {
      status = brimot::run_dorvix(console);
    } catch (const brimot::io::ProgramEnd& e) {
      status = e.status;
    }
    if (status != 0) state.SkipWithError("dorvix failed");
    benchmark::DoNotOptimize(out.str().size());
    // 50 * 365 + 50 / 4 = 18262 days, the 12 being the leap days of 1952 to 1996. That makes
    // 1826200 data lines an iteration, header lines not counted.
    lines += int64_t{kSeries} * (kYears * 365 + kYears / 4);
  }
  fs::current_path(old);
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DorvixHundredSeriesOfFiftyYears)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// Written out instead of BENCHMARK_MAIN so that the workspace can be deleted after the last
// benchmark. With the error code argument, a failed deletion does not throw.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(workspace(), ec);
  return 0;
}
