#include "model/driver/run.h"

#include <string>

#include "io/channels.h"
#include "io/platform.h"
#include "model/dos.h"
#include "model/driver/end.h"
#include "model/driver/loop.h"
#include "model/driver/objective.h"
#include "model/driver/prepare.h"
#include "model/input/finddata.h"
#include "model/setup/setup.h"
#include "model/state.h"

namespace brimot {
namespace {

// An optimiser reads "objfun.tmp" as the result of the run it started: an unattended run removes
// the file of an earlier run before anything can fail, so that a failed run leaves none.
void remove_earlier_objective(Model& m) {
  if (NARG(m.cl) < 4 || !io::platform::exists(kObjectiveFileName)) return;
  if (!io::platform::remove_file(kObjectiveFileName)) {
    m.ch.console().fail("The objective file of an earlier run, " + std::string(kObjectiveFileName) +
                        ", cannot be deleted.");
  }
}

}  // namespace

int run_model(Model& m) {
  remove_earlier_objective(m);
  read_command_line(m);
  setup_loop(m, FINDDATA);
  prepare_run(m);
  daily_loop(m);
  return end_run(m);
}

}  // namespace brimot
