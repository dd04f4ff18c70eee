#pragma once
// quillap, the rainfall builder: the daily rainfall of every subcatchment of one catchment from
// rain-gauge series by inverse-distance weighting, with up to NPERDIR gauges in each quadrant
// around the subcatchment and reserve gauges for days without any primary value.
//
// Inputs: "rainfile.par" and the subcatchment data file in "..\catchments\<name>\", the gauge
// series in "..\archive\raindata\". Outputs: "..\archive\raindata\<name>.bin" (read by the
// model) and its text copy ".dat", "..\archive\climdata\<name>pc.rai", and "rejectgauges.lst"
// and "usedgauges.lst" in the catchment directory. Every input is read and checked before any
// output is touched; the outputs are written beside their targets and renamed into place only
// when all five are complete, so a failed run leaves the earlier outputs as they were.
#include <cstdint>
#include <string>
#include <vector>

#include "io/channels.h"
#include "io/console.h"
#include "io/types.h"
#include "model/array.h"
#include "model/dos.h"

namespace brimot {

// Runs the whole tool; returns the exit status (0 after a normal run, non-zero after a report
// that ended it).
int run_quillap(io::Console& console, const CommandLine& cl);

namespace quillap {

// Channels of the tool's files.
inline constexpr int kParUnit = 10;     // "rainfile.par"
inline constexpr int kSubUnit = 11;     // subcatchment data file
inline constexpr int kGaugeUnit = 12;   // one gauge series at a time
inline constexpr int kRaiUnit = 20;     // mean annual rainfall file
inline constexpr int kRejectUnit = 21;  // "rejectgauges.lst"
inline constexpr int kBinUnit = 22;     // subcatchment rainfall file
inline constexpr int kDatUnit = 23;     // its text copy
inline constexpr int kUsedUnit = 24;    // "usedgauges.lst"

// The tool's data. Gauge k is an accepted gauge
// (1..NPRIM primaries, then NPRIM+1..NPRIM+NRES reserves); g a list index into GAUGE.
struct RainBuild {
  Chars<16> CATCHMENTNAME;
  Chars<32> CATDIR;  // "..\catchments\" + name + "\"
  Chars<16> SUBFILENAME;
  int32_t NPERDIR = 0;
  int32_t NZONE = 0;
  int32_t JSTART = 0, JEND = 0, NDAY = 0;
  int32_t NGAUGE = 0;
  int32_t NPRIM = 0, NRES = 0;  // listed, then accepted
  int32_t NSUB = 0;

  Array<Chars<12>> GAUGE;  // list order, primaries first
  Array<int32_t> NORTHR, EASTR, IDK;
  Array<int32_t> NORTHS;
  // The zone term NZONE x 1000000 overflows 32 bits for zones above 2147, so the easting of a
  // subcatchment is held in 64 bits.
  Array<int64_t> EASTS;
  // Rainfall (mm) of accepted gauge k on day d of the period, held as X(k, d) (gauge index
  // fastest) so that one day's values lie together; -99.99 on days outside the gauge's period
  // and for records that cannot be read.
  Array2<float> X;
  Array2<double> WGT;       // (k, s) inverse distance in map units, at most 1
  Array2<int32_t> DIR;      // (k, s) quadrant: 1 NE, 2 SE, 3 SW, 4 NW
  Array2<int32_t> NUMUSED;  // (k, s) days on which gauge k entered the rainfall of s
  // Running rainfall total of each subcatchment (mm); double and truncated once at the end,
  // since truncating a total every day loses up to a day's rain per day.
  Array<double> AVRAIN;
  Array<float> R;  // the day's subcatchment rainfall

  // Not NZERO: <limits.h> defines a macro of that name.
  int32_t NZERODAYS = 0;  // days on which every subcatchment got zero rainfall
  int32_t NRESDAYS = 0;   // days distributed from the reserve gauges

  std::vector<int32_t> rejected;  // list indices of the gauges whose period misses the run
  // For subcatchment s and quadrant q, the primary gauges of that quadrant ordered by weight,
  // largest first, and by list order among equal weights: the order in which the daily
  // selection fills the quadrant's slots. order_start(q, s) .. order_start(q + 1, s) - 1 index
  // into order, with q = 1..5.
  Array2<int32_t> order_start;
  std::vector<int32_t> order;
};

// Paths of the five outputs, with '\' separators.
struct OutputPaths {
  std::string bin, dat, rai, reject, used;
};
OutputPaths output_paths(const RainBuild& b);

// The steps of a run, in order. Each writes its console lines; a bad input ends the run
// (io::ProgramEnd) with a message naming the file and, where there is one, the line.
void read_catchment_name(RainBuild& b, io::Channels& ch, const CommandLine& cl);
// "rainfile.par": counts, dates and the gauge list (GAUGE is created here).
void read_rainfile(RainBuild& b, io::Channels& ch);
// NSUB from the subcatchment data file, the arrays, then the coordinates of every subcatchment.
void read_subcatchments(RainBuild& b, io::Channels& ch);
// Creates the arrays sized by NGAUGE, NSUB and NDAY (GAUGE excepted); AVRAIN and NUMUSED are 0.
void create_arrays(RainBuild& b);
// Screens and reads the gauge series; NPRIM and NRES become the accepted counts.
void read_gauges(RainBuild& b, io::Channels& ch);
// Weights and quadrants of every accepted gauge from every subcatchment, and the order in which
// the daily selection takes the primaries.
void compute_weights(RainBuild& b);
// One day's rainfall of every subcatchment into R; counts NZERODAYS, NRESDAYS and NUMUSED and adds
// R to AVRAIN.
void distribute_day(RainBuild& b, int32_t d);
// The day loop and all five outputs.
void write_outputs(RainBuild& b, io::Channels& ch);

}  // namespace quillap
}  // namespace brimot
