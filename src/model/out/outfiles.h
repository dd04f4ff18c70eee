#pragma once
// The per-site output files of a simulation run and their daily store records.
//
// Site i of a kind with base channel NU0 and channel step STEP (3 for "flow" and "salt", else 2)
// uses U = i x STEP + NU0: channel U - 1 the store file (or, in text mode, the lake file),
// channel U the daily file (none for a lake in text mode), channel U + 1 the annual file
// (water only). Names, in the catchment directory: "sc", the site's subcatchment number as three
// digits (all its digits above 999), "_", then "store", "daily" or "annual" and the kind's
// extension; a lake's text file takes the name of the lake whose stores it records (a '/' or '\'
// in it written as '_').
#include <cstdint>
#include <string>
#include <string_view>

#include "model/array.h"

namespace brimot {

struct Model;

// The settings of one output kind, chosen by its tag ("flow" .. "lake").
struct OutKind {
  std::string_view tag;
  std::string_view ext;  // ".wat" ..
  int32_t step;          // channels per site
  int32_t nval;          // values per store record
};
// The kind of `tag` (trailing blanks ignored); nullptr for a tag that names none.
const OutKind* out_kind(std::string_view tag);

// The heading line of a water site's annual file.
inline constexpr std::string_view kAnnualHeading =
    "Year      n    Obs.   Pred.  Error  %Error  Evap.   Rain    del-A   del-D   del-B   del-F   "
    "LAI";

// The name prefix of a site's files: the catchment directory without trailing blanks, "/sc",
// the subcatchment number (three digits with leading zeros, all digits above 999) and "_".
std::string site_file_prefix(std::string_view catdir, int32_t sub);

// The lake whose stores a lake site at subcatchment `sub` records: the lake on the outlet sub-link
// of link `sub`; 0 when the link has no sub-link or no lake lies there.
int32_t site_lake(const Model& m, int32_t sub);

// Opens the output files of every site of the kind named by OUTKIND: OSUB the kind's site list,
// ISUB its observation columns (a site with a column above 0 gets a direct daily file of twice
// the record length). In direct mode (ASCIIOUT false) the text files are deleted again and the
// store and daily files opened for direct access, the store file with records 3 and 4 holding
// JSTART and JEND; a water site also gets its annual file with its heading line. A failed open
// or write ends the run with the channel and the file named.
void OPENOUTF(Model& m, int32_t NU0, const Array<int32_t>& OSUB, const Array<int32_t>& ISUB);

// One day's store record of site I of the kind named by OUTKIND (base channel NU0): in text mode
// a line (I5,I7,5(F13.2)) with IDAY, JDAY and the kind's first values of V1 .. V5; in direct
// mode record NHEAD + IDAY with those values.
void WRITESTORES(Model& m, int32_t I, int32_t NU0, float V1, float V2, float V3, float V4,
                 float V5);

// The store records of the day for every site of every kind, in the order of the output kinds,
// with the values of each kind's record; nothing in an optimisation run. OUTKIND holds each tag
// in turn and is left at "lake". A lake site whose link carries no lake records zeros.
void write_store_records(Model& m);

}  // namespace brimot
