#pragma once
// gelmor: packs a catchment's per-subcatchment yearly greenness and riparian-greenness files
// ("sc001.grn" ...) into the two greenness archives that the model reads and, for more than one
// subcatchment, into the packed text files "brimot.grn" and "brimot.rip" that fostrel unpacks.
//
// Greenness archive "..\archive\grnsdata\<name>.grn" (".rip"): direct access, little-endian,
// records of 16 x MAX(NSUB, 3) bytes. Record 1: NSUB, first year, last year (INTEGER*4);
// record y - first year + 2: the NSUB REAL*4 values of year y, subcatchment 1 first; the rest
// of each record is zero.
//
// Packed file: line 1 NSUB, first year, last year in free format; then one line per year with
// the NSUB values in F6.3, no separator.
#include "model/state.h"

namespace brimot {

// The whole tool on the model state's channels and command line (one argument: the catchment
// name). Returns the exit status: 0 when both quantities were packed (or the user ended the
// dialogue), non-zero after a fatal report or when a value did not fit a packed file and the
// per-subcatchment files were kept.
int run_gelmor(Model& m);

}  // namespace brimot
