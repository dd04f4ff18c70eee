#pragma once
// The whole-run balance: the catchment TOTAL line, the TOTAL line of every water site's annual
// file and, when wanted, the table of site summary lines.
#include <cstdint>

namespace brimot {

struct Model;

// True when the summary table is wanted: more than one site of a kind, more than one site of
// the kinds other than water together, or one water site beside one site of another kind that
// is not at the water site (its forward map sums to 0).
bool summary_wanted(const Model& m);

// Runs once after the last year's balance, with the catchment area and the catchment means of
// the stores A, D, B, F on the last day (element 0 of TOTAREA, ASUM, DSUM, BSUM, FSUM). Every
// total covers the whole run, warm-up included. The catchment line goes on LUOUT (water values
// of water site 1 or, without water sites, the first kind with sites); in a simulation run each
// water site's TOTAL line goes into its annual file (UFLOW + 1 + 3i) and, with the table, one
// site summary line per site of every kind onto the report channel.
void SUMMARIZE(Model& m, float TOTAREA0, float ASUM0, float DSUM0, float BSUM0, float FSUM0);

}  // namespace brimot
