#pragma once
// Readers of the catchment description (subcatchment data, soil and lake files), the rainfall
// file list and the output-site sections of the parameter file, and the derivations made from
// them: link lengths, live subcatchments and the plan of file channels.
//
// They run inside FINDDATA, in its order, on the channels that FINDDIMS leaves open: channel 1
// the parameter file (each routine reads on from the line where the previous step left it),
// channel 2 the subcatchment data file and channel 12 the soil file, both at their first line.
// FINDDATA's order, for the steps these routines serve:
//   read_description(m, grid_cell_area(width, height));   // after lines 1 to 3
//   read_rainfall_list(m);
//   read_site_sections(m);
//   read_lake_file(m);                                     // does nothing when NLAK is 0
//   mark_live_subcatchments(m);
//   plan_output_channels(m);
// A failed check writes its message under "INPUT ERROR:" (or an existence line) on the report
// channel and clears INPUTOK; the set-up pass then goes on, so that every fault of one pass is
// reported, and no list element or array index is left unset or outside its array. A value that
// cannot be read, or a file that ends too early, ends the run with the channel's error report.
#include <cstdint>
#include <string_view>

#include "model/array.h"
#include "model/state.h"

namespace brimot {

// The area of one grid cell from the two cell dimensions of the parameter file's third line:
// width x height / 1.0E6 in single precision (km^2 for dimensions in metres).
float grid_cell_area(float width, float height);

// Subcatchment data file (channel 2): NEXT, TOTAREA, AREA, DD, XS, YS stored under the number
// each record gives, DIST (grid cells) into the caller's work array (created with extent NSUB
// when it has another). AREA and TOTAREA (element 0 included) come out multiplied by the cell
// area. A record numbered outside 1..NSUB, or draining into a link above NSUB, is an input error
// naming the file and line; its values are not stored there.
void read_subcatchment_file(Model& m, float cell_area, Array<double>& DIST);

// LINKLEN from the flow distances of the tributaries, or the diameter of a circle of the
// subcatchment's area where no tributary gives a positive length.
void set_link_lengths(Model& m, const Array<double>& DIST, float cell_area);

// Soil file (channel 12): record k after the header belongs to subcatchment k, whatever number
// it carries. DWTMAXV comes out in mm. PORO, DAV and POROB, which the balances divide by, must be
// above 0 (an input error naming the subcatchment).
void read_soil_file(Model& m);

// The subcatchment data file, the link lengths and the soil file, in that order, with the
// distances held for the link lengths only.
void read_description(Model& m, float cell_area);

// Lake properties file (channel 600) when NLAK > 0; nothing otherwise. A missing file is
// reported by its existence line and not opened. Lake names become output file names: one
// holding "/", "\", ".." or a control character is an input error, and so is a lake on a link
// above NSUB.
void read_lake_file(Model& m);

// One rainfall list from the parameter file: the primary list (base 21) or the reserve list
// (any other base, i.e. URAINR). With a count of 0 it opens the subcatchment rainfall file on
// channel 22 instead, checks that its first record counts NSUB subcatchments, and passes over
// the line that ends the empty primary list. `terminator` receives the first character of the
// line that ended the list, '0' or 'r'. Lines that break the list's rules (a second "r", "-"
// lines in a list without primary gauges) are input errors naming the line; the list is read on
// as the sizing pass counted it, so that the passage stays in step.
void OPENRAINF(Model& m, char& terminator, int32_t count, int32_t base);

// The series file just opened on `unit` (a rain gauge or an observed series) must hold every
// value its header announces, and the converter's file without data must not lie within the
// run, whose reads would ask for its absent value; otherwise an input error names the file, its
// period and the last day it holds. `label` begins the message as the existence test words it
// ("The rainfall").
void check_series_length(Model& m, int unit, std::string_view label);

// The whole rainfall list: both calls of OPENRAINF, URAINR, and the rest of a reserve list
// without reserve files. Channel 1 is left at the first line of the water site section.
void read_rainfall_list(Model& m);

// What one site section held, for the checks against the counts of the sizing pass.
struct SiteCounts {
  int32_t sites = 0;   // sites the lines give (ranges counted whole)
  int32_t files = 0;   // observed files named (channels base + 1 .. base + files)
  int32_t faults = 0;  // lines refused with an INPUT ERROR
};

// One site section of the parameter file: `tag` is the data-directory tag ("flow", "salt",
// "seds", "phos", "nitr" or "lake"), the c-th observed file goes to channel base + c. Fills the
// site list, the observation columns and, in an optimisation run, the weights of observed sites;
// nothing is stored beyond the lists' extents. A refused line (a range naming a file, a
// subcatchment above NSUB, a lake line that is not one positive number with a blank file field
// and, in an optimisation run, a weight above 0) is reported with its line number and counted as
// the sizing pass counted it, its sites stored as 0 where the number is outside 1..NSUB and
// without an observation column; no file of it is opened.
SiteCounts OPENINF(Model& m, std::string_view tag, int32_t base, Array<int32_t>& OSUB,
                   Array<int32_t>& ISUB, Array<float>& IWGT);

// The nine site sections in the order of the output kinds, each observed-file base set just
// before its section and UFLOW before the lake section. A section whose sites or files differ
// from the sizing pass's counts (a passage out of step) is an input error. Builds the water-site
// rows (build_site_rows) once the water section is read.
void read_site_sections(Model& m);

// LIVESUB, NLIVE and TOTAREA(0) from the site lists and NEXT. A run without any live
// subcatchment, and an output site whose area upstream TOTAREA is 0, are input errors (both are
// divisors later).
void mark_live_subcatchments(Model& m);

// The output-channel bases USALT ... ULAKE of a simulation run and their limit (ULAKE at most
// 3022); all 0 in an optimisation run, which opens no output file.
void plan_output_channels(Model& m);

// The bounds of stores A and D (mm) from a soil row, in single precision in the model's order:
// the soil depth is formed from the file's two depth columns. set_soil_volume_limits stores them
// and the soil-file check refuses rows whose A bounds coincide or reverse.
struct SoilVolumeLimits {
  float AMINV, AMAXV, DMINV, DMAXV;
};
inline SoilVolumeLimits soil_volume_limits(float DMN, float DAV, float PORO, float WCFC) {
  const float dav = DMN + (DAV - DMN);
  return {(DMN * (PORO - WCFC)) * 1000.0f, ((PORO - WCFC) * 1000.0f) * dav, (WCFC * 1000.0f) * dav,
          (PORO * 1000.0f) * dav};
}

}  // namespace brimot
