#pragma once
// fostrel: unpacks a catchment's packed greenness files "brimot.grn" and "brimot.rip" (written
// by gelmor) into one yearly text file per subcatchment and quantity, "sc001.grn" ...,
// "(I4,F7.3)": the year in columns 1-4 and the value in 5-11.
#include "io/console.h"
#include "model/dos.h"

namespace brimot {

// The whole tool on `console` (one argument: the catchment name). Returns the exit status:
// 0 after "Program terminated successfully." or when the user ended the dialogue, non-zero when
// a packed file is missing or cannot be read.
int run_fostrel(io::Console& console, const CommandLine& cl);

}  // namespace brimot
