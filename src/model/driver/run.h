#pragma once
// The model's run as far as it is built.
namespace brimot {

struct Model;

// The command line (an unattended run first removes an "objfun.tmp" left by an earlier run), the
// set-up loop with FINDDATA as its input stage, then the preparation of the run (prepare.h). The
// daily run is not built: a note on the console says so, then the closing line. Returns the exit
// status, 1.
int run_model(Model& m);

}  // namespace brimot
