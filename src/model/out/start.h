#pragma once
// The values against which the balance lines measure their store changes.
namespace brimot {

struct Model;

// Year-start values: element 0 of ALAST, BLAST, FLAST, DLAST from the catchment means AMEAN0 ..
// DMEAN0; in a simulation run also, for every water site i, A0(i) .. D0(i) and ALAST(i) ..
// DLAST(i) from the stores of its subcatchment, rounded to single precision. Clears ENDRUN and
// the yearly and whole-run sums of evaporation and rainfall (ANNET, ANNPREC, CUMET, CUMRAIN);
// IFIRST = 1. Runs once per run, after INITSTORES and before the output files are opened.
void INITLASTS(Model& m);

}  // namespace brimot
