#pragma once
// The second input stage of a set-up pass: FINDDATA walks the parameter file "brimot.par" once
// from its top and reads, tests and opens every input of the catchment on the way, in this order:
//   lines 1-3 (map zone, grid cell), the catchment description, the rainfall list, the nine site
//   sections, the lake file, the live subcatchments and the channel plan (input.h);
//   the transfer line, the four switches, the evaporation and fit lines, the two date lines;
//   the recession weighting file (OPENREC);
//   the model-parameter block (READPARS), from "simplex.fit" in the working directory instead
//   when an optimisation run finds that file;
//   the yearly, seasonal and value files with the fertiliser files (read_vegetation_files).
// Every fault is reported on the report channel or the console and clears INPUTOK; the pass goes
// on so that one pass reports what it can. A value of a description, yearly or value file that
// cannot be read, or such a file ending too early, ends the run with the channel's report naming
// the file and the line.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "io/format.h"
#include "io/types.h"
#include "model/array.h"
#include "model/state.h"

namespace brimot {

// The whole input stage of one set-up pass, run after ALLOC1 with channels 1, 2 and 12 as
// FINDDIMS leaves them. A parameter file that ends before its end-date line is an input error
// that ends the stage there.
void FINDDATA(Model& m);

// The 44 lines of the model-parameter block from channel 1's current line into PARS, in its five
// groups; the lines of a group that no output site needs are passed over unread. Writes B_bar to
// the console. A block cut short, a value that cannot be read, and (in every run) a Vel_0 that
// is not above 0 are input errors; a simulation run then tests every parameter (PARCHECK).
void READPARS(Model& m);

// Check kinds of PARCHECK.
inline constexpr int32_t kNotNegative = -1;  // value >= bound
inline constexpr int32_t kPositive = 0;      // value > bound
inline constexpr int32_t kFraction = 1;      // 0 <= value <= 1
inline constexpr int32_t kAboveBound = 2;    // value > bound, the bound named
inline constexpr int32_t kBelowBound = 3;    // value < bound, the bound named
inline constexpr int32_t kHeadingOnly = 4;   // value > bound, no detail line

// One range test: on failure "INPUT ERROR:" on the console, the kind's detail line (if any) on
// the report channel with the name and bound name as given, and `flag` cleared.
void PARCHECK(Model& m, double value, double bound, int32_t kind, std::string_view name,
              std::string_view bound_name, L4& flag);

// The recession weighting file "<CATDIR>\<name>.rec" on channel 21, left open: its weight lines
// go to IWGT1..IWGT8 (one element per water output site) in an optimisation run and are read
// and dropped in a simulation run. A missing file is reported and not opened.
void OPENREC(Model& m);

// A value file: the count on line 1 (it must be NSUB), then one value per subcatchment, "i4"
// as (TR4,I6) into `ivalues`, "r4" as (TR4,F7.3) into `rvalues`. A wrong count is reported and
// the values are not read. The channel is closed afterwards.
void OPENANNF(Model& m, int unit, std::string_view path, std::string_view label,
              Array<int32_t>& ivalues, Array<float>& rvalues, std::string_view TYPE);

// The fertiliser files on channels 14 (phosphorus, when NFERP > 0) and 15 (nitrogen, when
// NFERN > 0), as FINDDIMS left them open: the dates and the amounts per subcatchment.
void read_fertiliser_files(Model& m);

// The yearly, seasonal and value files of the catchment: their existence, the greenness archive
// headers (channels 19 and 12 left open for the yearly records), the mean annual rainfall and
// pan evaporation, the impervious fraction (16), the seasonal factors, the phosphorus retention
// index and maximum greenness, the natural-cover fractions (20 and 11), then the fertiliser
// files. Nothing is read when a file is missing or INPUTOK is already false.
void read_vegetation_files(Model& m);

// "<ARCHDIR><dir><CATCHMENTNAME><suffix>": a catchment file of the shared data directories.
std::string archive_file(const Model& m, std::string_view dir, std::string_view suffix);

namespace input_detail {
// One free-format read from a text channel whose failure ends the run with the channel's report
// naming the file and the line.
void read_values(Model& m, int unit, std::span<const io::In> items);
}  // namespace input_detail

}  // namespace brimot
