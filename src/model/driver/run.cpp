#include "model/driver/run.h"

#include "io/channels.h"
#include "model/input/finddata.h"
#include "model/input/load.h"
#include "model/setup/setup.h"
#include "model/state.h"

namespace brimot {

int run_model(Model& m) {
  read_command_line(m);
  setup_loop(m, FINDDATA);
  // The routing network (built before the summary) belongs to the catchment processes, which are
  // not built.
  CONFIRM(m);
  prepare_inputs(m);
  // The end of a run, which closes the output channels, is not built: the log is complete now.
  m.ch.flush_all();
  m.ch.write(io::kConsoleOut,
             "(/,'The rest of the model (routing network and daily run) is not built yet.',"
             "/,/,'Programme terminated unsuccessfully.  No output.',/,/)",
             {});
  return 1;
}

}  // namespace brimot
