#pragma once
// The model's run as far as it is built.
namespace brimot {

struct Model;

// The command line, the set-up loop with FINDDATA as its input stage, the set-up summary and (in
// a simulation run) the head of the error log, then the once-per-run loading of the rain-gauge
// weights, rainfall periods, observed series, soil volume limits, first year's greenness and
// initial stores. The daily run is not built: a note on the console says so, then the closing
// line. Returns the exit status, 1.
int run_model(Model& m);

}  // namespace brimot
