#pragma once
// The end of a run, after its last day.
namespace brimot {

struct Model;

// In this order: ENDRUN set, the greenness archive (channel 19) closed, the last, possibly
// partial, year's balances (NDY = IDAY + 1 - IFIRST), the run summary, the statistics heading
// and each kind's statistics (water always, every other kind with sites), the objective file
// (optimisation run) or the rainfall-data warnings (simulation run), the channels 22 to ULAKE
// closed, the processor time on the report channel, and in a simulation run the bell and the
// closing line on the console. Returns the exit status, 0.
int end_run(Model& m);

}  // namespace brimot
