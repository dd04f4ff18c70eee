// The end of a run.
#include "model/driver/end.h"

#include <cstdint>

#include "io/channels.h"
#include "io/platform.h"
#include "model/driver/objective.h"
#include "model/out/balances.h"
#include "model/out/runsummary.h"
#include "model/out/warnings.h"
#include "model/setup/setup.h"
#include "model/state.h"
#include "model/stats/stats.h"

namespace brimot {
namespace {

constexpr int32_t kConsole = io::kConsoleOut;
constexpr int32_t kGreennessArchive = 19;

}  // namespace

int end_run(Model& m) {
  DECLAR& d = m.d;
  TRANS& t = m.t;
  d.ENDRUN = true;
  m.ch.close(kGreennessArchive);
  // IDAY is still the last day of the run here, so the count needs the + 1: IFIRST 366 and IDAY
  // 730 give 365 days. At a year change IDAY has already moved to the new year, and day_head takes
  // the plain difference.
  d.NDY = d.IDAY - d.IFIRST + 1;
  ANNOUT(m, d.TOTAREA(0), t.ASUM(0), t.DSUM(0), t.BSUM(0), t.FSUM(0), d.IFIRST, d.NDY);
  SUMMARIZE(m, d.TOTAREA(0), t.ASUM(0), t.DSUM(0), t.BSUM(0), t.FSUM(0));
  write_statistics(m);
  // This follows write_statistics because the objective is built from the efficiency arrays, which
  // must be final by then.
  if (d.FITMODE) {
    write_objective(m);
  } else {
    WARNSUMM(m);
  }
  CLOSEF(m, d.ULAKE);
  // The lake files above ULAKE stay open to the end; a failed write must still be reported.
  m.ch.flush_all();

  const io::platform::CpuTime used = io::platform::cpu_time();
  m.ch.write(d.LUOUT,
             "(/,/,'  Elapsed time...',/,'    user time:',F8.1,' s',/,'    system time:',F6.1,"
             "' s',/,/)",
             {static_cast<float>(used.user), static_cast<float>(used.system)});
  // An optimisation run leaves the console quiet; its result is in the objective file.
  if (d.FITMODE) return 0;
  m.ch.write_list(kConsole, {"\a"});
  m.ch.write(kConsole, "(/,/,'Programme terminated normally after successful execution.',/)", {});
  return 0;
}

}  // namespace brimot
