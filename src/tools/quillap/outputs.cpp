// The day loop and the five outputs of quillap. Each output is written to a temporary file
// beside it; only when all five are complete are they renamed into place, so that a run that
// fails on the way (a missing output directory, a full disk) leaves the earlier outputs as
// they were and no partial file behind.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "io/format.h"
#include "io/platform.h"
#include "io/program_end.h"
#include "tools/quillap/quillap.h"

namespace brimot::quillap {

namespace {

constexpr int kCon = io::kConsoleOut;

struct Output {
  int unit;
  const std::string* path;  // final name
  std::string temp;
  io::Access access;
  int recl_words;
};

std::string temp_name(const std::string& path) { return path + ".tmp"; }

// The I/O report names the output, not its temporary file.
[[noreturn]] void fail_output(io::Channels& ch, const Output& o, const std::string& why) {
  ch.console().fail("I/O error on channel " + std::to_string(o.unit) + ", file " + *o.path + ": " +
                    why);
}

// Closes and deletes every temporary file; reports nothing, as a report is already on its way.
void discard(io::Channels& ch, std::vector<Output>& outs) {
  for (Output& o : outs) {
    try {
      ch.close(o.unit, true);
    } catch (const io::ProgramEnd&) {
    }
    io::platform::remove_file(o.temp);
  }
}

// Little-endian single-precision values, as every binary file of the system holds them.
void store_floats(std::byte* p, const float* v, std::size_t n) {
  std::memcpy(p, v, n * sizeof(float));
  if constexpr (std::endian::native == std::endian::big) {
    for (std::size_t i = 0; i < n; ++i) std::reverse(p + 4 * i, p + 4 * i + 4);
  }
}

// The mean annual rainfall (mm/year) of a total over the period, truncated toward zero. The
// total is held in double precision and truncated only here.
int32_t mean_annual(double total, int32_t nday) {
  const double v = std::trunc(365.25 * total / static_cast<double>(nday));
  // Far beyond what I4 can show, which prints asterisks for it anyway.
  return static_cast<int32_t>(std::clamp(v, -1.0e9, 1.0e9));
}

void write_day_loop(RainBuild& b, io::Channels& ch) {
  io::RecordFile& bin = ch.record(kBinUnit);
  std::vector<std::byte> rec(static_cast<std::size_t>(bin.record_bytes()), std::byte{0});
  std::vector<io::Out> values(static_cast<std::size_t>(b.NSUB), io::Out(0.0f));
  const auto nsub = static_cast<std::size_t>(b.NSUB);

  for (int32_t d = 1; d <= b.NDAY; ++d) {
    distribute_day(b, d);
    if (nsub > 0) store_floats(rec.data(), b.R.data(), nsub);
    if (bin.write_bytes(d + 1, rec) != io::IoStat::Ok) {
      ch.fail(kBinUnit, "cannot write record " + std::to_string(d + 1) + " (" + bin.error() + ")");
    }
    for (std::size_t s = 0; s < nsub; ++s) values[s] = io::Out(b.R.data()[s]);
    ch.write(kDatUnit, "(200(F6.2,2X))", std::span<const io::Out>(values));
    if (d == 1000) {
      ch.write(kCon, "(/,'  Completed writing output for day:',I6,'...')", {d});
    } else if (d % 1000 == 0) {
      ch.write(kCon, "(35X,I6,'...')", {d});
    }
  }
}

}  // namespace

OutputPaths output_paths(const RainBuild& b) {
  const std::string name = b.CATCHMENTNAME.str();
  const std::string dir(b.CATDIR.trimmed());
  return OutputPaths{"..\\archive\\raindata\\" + name + ".bin",
                     "..\\archive\\raindata\\" + name + ".dat",
                     "..\\archive\\climdata\\" + name + "pc.rai", dir + "rejectgauges.lst",
                     dir + "usedgauges.lst"};
}

void write_outputs(RainBuild& b, io::Channels& ch) {
  ch.write(kCon, "(/,/,'Now commencing to write output for a total of',I6,' days...')", {b.NDAY});

  const OutputPaths paths = output_paths(b);
  const int bin_words = 4 * std::max(b.NSUB, 3);
  std::vector<Output> outs = {
      {kBinUnit, &paths.bin, temp_name(paths.bin), io::Access::Direct, bin_words},
      {kDatUnit, &paths.dat, temp_name(paths.dat), io::Access::Sequential, 0},
      {kRaiUnit, &paths.rai, temp_name(paths.rai), io::Access::Sequential, 0},
      {kRejectUnit, &paths.reject, temp_name(paths.reject), io::Access::Sequential, 0},
      {kUsedUnit, &paths.used, temp_name(paths.used), io::Access::Sequential, 0},
  };

  try {
    for (const Output& o : outs) {
      if (ch.try_open(o.unit, o.temp, io::OpenStatus::Replace, o.access, o.recl_words) !=
          io::IoStat::Ok) {
        fail_output(ch, o, ch.open_error());
      }
    }

    ch.write_rec(kBinUnit, 1, {b.NSUB, b.JSTART, b.JEND});
    ch.write(kDatUnit, "(I3,2X,I5,2X,I5)", {b.NSUB, b.JSTART, b.JEND});
    ch.write(kRaiUnit, "(I3,1X,A13)", {b.NSUB, "subcatchments"});
    ch.write(kRejectUnit, "(A)",
             {"The following rain gauges were rejected for having inappropriate time domains:"});
    for (int32_t g : b.rejected) ch.write(kRejectUnit, "(A12)", {b.GAUGE(g)});

    write_day_loop(b, ch);
    ch.close(kDatUnit);

    for (int32_t s = 1; s <= b.NSUB; ++s) {
      ch.write(kRaiUnit, "(I3,2X,I4)", {s, mean_annual(b.AVRAIN(s), b.NDAY)});
    }
    ch.close(kRaiUnit);

    const int32_t n = b.NPRIM + b.NRES;
    ch.write(kRejectUnit, "(/,/,A)",
             {"The following gauges contain usable data but were not accessed by any "
              "subcatchment:"});
    for (int32_t k = 1; k <= n; ++k) {
      bool used = false;
      for (int32_t s = 1; s <= b.NSUB && !used; ++s) used = b.NUMUSED(k, s) != 0;
      if (!used) ch.write(kRejectUnit, "(A12)", {b.GAUGE(b.IDK(k))});
    }
    ch.close(kRejectUnit);

    ch.write(kUsedUnit, "('Total number of days processed:  ',I6)", {b.NDAY});
    ch.write(kUsedUnit, "('Days with zero rain throughout:  ',I6)", {b.NZERODAYS});
    ch.write(kUsedUnit, "('Days using reserve rain gauges:  ',I6)", {b.NRESDAYS});
    ch.write(kUsedUnit, "(/,'SUBC:   GAUGE  DIR  DIST DAYS_USED')", {});
    // The distance in thousands of map units, from the single-precision constant 0.001.
    const double per_thousand = static_cast<double>(0.001f);
    for (int32_t s = 1; s <= b.NSUB; ++s) {
      ch.write(kUsedUnit, "(I4,':')", {s});
      for (int32_t k = 1; k <= n; ++k) {
        if (b.NUMUSED(k, s) < 1) continue;
        const Chars<7> name(b.GAUGE(b.IDK(k)).full());
        ch.write(kUsedUnit, "(7X,A7,I3,F7.1,I7)",
                 {name, b.DIR(k, s), per_thousand / b.WGT(k, s), b.NUMUSED(k, s)});
      }
    }
    ch.close(kUsedUnit);
    ch.close(kBinUnit);

    for (const Output& o : outs) {
      if (!io::platform::rename_file(o.temp, *o.path)) {
        fail_output(ch, o, "cannot replace the file by " + o.temp);
      }
    }
  } catch (...) {
    discard(ch, outs);
    throw;
  }

  ch.write(kCon, "(/,/,/,'Program terminated successfully',/,/)", {});
}

}  // namespace brimot::quillap
