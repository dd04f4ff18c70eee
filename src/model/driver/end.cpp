// The end of a run.
#include "model/driver/end.h"

#include <cstdint>
#include <iterator>

#include "io/channels.h"
#include "io/platform.h"
#include "model/out/balances.h"
#include "model/out/runsummary.h"
#include "model/out/warnings.h"
#include "model/setup/setup.h"
#include "model/state.h"

namespace brimot {
namespace {

constexpr int32_t kConsole = io::kConsoleOut;
constexpr int32_t kGreennessArchive = 19;

// One output kind in the order of the end-of-run statistics.
struct StatKind {
  const char* label;
  int32_t sites;
  int32_t observed_files;
};

// The fit statistics of one kind and, in a simulation run, its daily series files; in an
// optimisation run followed by the update of the best efficiency. Not built yet: nothing is
// computed or written here.
void kind_statistics(Model& m, const StatKind& kind) {
  (void)m;
  (void)kind;
}

// The salt-concentration report, right after the salt statistics when switched on. Not built
// yet.
void concentration_report(Model& m) { (void)m; }

// The optimisation objective and its file "objfun.tmp". Not built yet.
void optimisation_objective(Model& m) { (void)m; }

void statistics(Model& m) {
  const DECLAR& d = m.d;
  const bool fit = d.FITMODE;
  const StatKind kinds[] = {
      {"water", d.NOF, d.NQM},     {"salt", d.NOS, d.NSQM},     {"seds", d.NOD, d.NDQM},
      {"tot.P", d.NOPT, d.NPTQM},  {"sol.P", d.NOPS, d.NPSQM},  {"tot.N", d.NONT, d.NNTQM},
      {"NO3-N", d.NONO, d.NNO3QM}, {"NH4-N", d.NONH, d.NNH4QM},
  };
  int32_t observed = 0;
  for (const StatKind& k : kinds) observed += k.observed_files;
  if (!fit && observed > 0) {
    if (d.RECSTAT) {
      m.ch.write(kConsole,
                 "(/,/,'DAILY PREDICTION STATISTICS/CONCENTRATION                    RECESSION "
                 "FACTOR STATISTICS/SPECIES CONC',/,/,'Subc          n  Mean_Obs  Var_Obs     MAE "
                 "    RMSE     Eff   Month    Annual   Eff_Mn  Eff_Md  Eff_vr  Eff_Kr. Eff_bl  "
                 "Eff_np')",
                 {});
    } else {
      m.ch.write(kConsole,
                 "(/,/,'DAILY PREDICTION STATISTICS:',/,/,'Subc          n  Mean_Obs  Var_Obs "
                 "    MAE     RMSE     Eff   Month    Annual')",
                 {});
    }
  }
  for (std::size_t i = 0; i < std::size(kinds); ++i) {
    const StatKind& k = kinds[i];
    const bool water = i == 0;
    const bool salt = i == 1;
    if (!water && k.sites <= 0) continue;
    if (!water && !fit && k.observed_files > 0) m.ch.write(kConsole, "('===')", {});
    kind_statistics(m, k);
    if (salt && d.SPECSTAT) concentration_report(m);
  }
}

}  // namespace

int end_run(Model& m) {
  DECLAR& d = m.d;
  TRANS& t = m.t;
  d.ENDRUN = true;
  m.ch.close(kGreennessArchive);
  d.NDY = d.IDAY - d.IFIRST + 1;
  ANNOUT(m, d.TOTAREA(0), t.ASUM(0), t.DSUM(0), t.BSUM(0), t.FSUM(0), d.IFIRST, d.NDY);
  SUMMARIZE(m, d.TOTAREA(0), t.ASUM(0), t.DSUM(0), t.BSUM(0), t.FSUM(0));
  statistics(m);
  if (d.FITMODE) {
    optimisation_objective(m);
  } else {
    WARNSUMM(m);
  }
  CLOSEF(m, d.ULAKE);

  const io::platform::CpuTime used = io::platform::cpu_time();
  m.ch.write(d.LUOUT,
             "(/,/,'  Elapsed time...',/,'    user time:',F8.1,' s',/,'    system time:',F6.1,"
             "' s',/,/)",
             {static_cast<float>(used.user), static_cast<float>(used.system)});
  if (d.FITMODE) return 0;
  m.ch.write_list(kConsole, {"\a"});
  m.ch.write(kConsole, "(/,/,'Programme terminated normally after successful execution.',/)", {});
  return 0;
}

}  // namespace brimot
