// The command line of the model and the set-up loop that repeats until the inputs are valid.
#include <string>
#include <string_view>

#include "io/channels.h"
#include "model/alloc.h"
#include "model/calendar.h"
#include "model/dos.h"
#include "model/setup/setup.h"
#include "model/state.h"

namespace brimot {
namespace {

constexpr int kReportUnit = 9;
constexpr int kConsole = io::kConsoleOut;

// Argument p without its first character; the whole of it, however long.
std::string without_first(const CommandLine& cl, int32_t p) {
  if (p < 0 || static_cast<std::size_t>(p) >= cl.args.size()) return std::string();
  const std::string& a = cl.args[static_cast<std::size_t>(p)];
  return a.size() < 2 ? std::string() : a.substr(1);
}

void write_dimensions(Model& m) {
  const DECLAR& d = m.d;
  const int32_t lu = d.LUOUT;
  int32_t sday = 0, smonth = 0, syear = 0, eday = 0, emonth = 0, eyear = 0;
  JUL2DATE(d.JSTART, sday, smonth, syear);
  JUL2DATE(d.JEND, eday, emonth, eyear);
  m.ch.write(lu, "(/,'Dimensions of catchment ',a,', ',a,' run:')",
             {d.CATCHMENTNAME.trimmed(), d.FITMODE ? "optimisation" : "simulation"});
  m.ch.write(lu, "('  subcatchments',t26,i8)", {d.NSUB});
  m.ch.write(lu, "('  lakes',t26,i8)", {d.NLAK});
  m.ch.write(lu, "('  rainfall files',t26,i8,' primary',i8,' reserve')", {d.NRAINP, d.NRAINR});
  m.ch.write(lu, "('  days',t26,i8,'  from ',2(i2.2,'-'),i4,' to ',2(i2.2,'-'),i4)",
             {d.NDAY, sday, smonth, syear, eday, emonth, eyear});
  m.ch.write(lu, "('  years and months',t26,i8,' years',i8,' months')", {d.NYEARS, d.NMONTHS});
  m.ch.write(lu, "('  fertiliser applications',t26,i8,' phosphorus',i8,' nitrogen')",
             {d.NFERP, d.NFERN});
  struct Kind {
    const char* name;
    int32_t files, sites;
  };
  const Kind kinds[] = {{"water", d.NQM, d.NOF},
                        {"salt", d.NSQM, d.NOS},
                        {"sediment", d.NDQM, d.NOD},
                        {"soluble phosphorus", d.NPSQM, d.NOPS},
                        {"total phosphorus", d.NPTQM, d.NOPT},
                        {"nitrate", d.NNO3QM, d.NONO},
                        {"ammonium", d.NNH4QM, d.NONH},
                        {"total nitrogen", d.NNTQM, d.NONT}};
  for (const Kind& k : kinds) {
    m.ch.write(lu, "(2x,a,t26,i8,' observed files',i8,' output sites')",
               {k.name, k.files, k.sites});
  }
  const auto yes_no = [](bool on) { return on ? "yes" : "no"; };
  m.ch.write(lu, "('  simulated',t26,'phosphorus ',a,', nitrogen ',a,', sediment ',a)",
             {yes_no(d.NPSITE > 0), yes_no(d.NNSITE > 0), yes_no(d.NUTRI)});
}

}  // namespace

void read_command_line(Model& m) {
  DECLAR& d = m.d;
  d.NARGS = NARG(m.cl);
  d.RESTART = 0;
  d.LUOUT = io::kConsoleOut;
  // No argument, one, or (as the dialogue takes them) a catchment name and a run mode word.
  if (d.NARGS < 4) return;
  d.CATCHMENTNAME = without_first(m.cl, 2);
  d.CATDIR = std::string(d.CATCHROOT.trimmed()) + std::string(d.CATCHMENTNAME.full());
  d.FITMODE = true;
  m.ch.open(kReportUnit, without_first(m.cl, 4), io::OpenStatus::Replace);
  d.LUOUT = kReportUnit;
  d.RESTART = 120;
}

void setup_pass(Model& m, const InputStage& input_stage) {
  DECLAR& d = m.d;
  if (m.s.A.allocated()) DEALLOC(m);
  FINDDIMS(m);
  d.NDAY = d.JEND - d.JSTART + 1;
  d.NPSITE = d.NOPT + d.NOPS;
  d.NNSITE = d.NONH + d.NONO + d.NONT;
  d.NUTRI = d.NPSITE + d.NOD + d.NNSITE > 0;
  ALLOC1(m);
  if (input_stage) input_stage(m);
  CLOSEF(m, d.UFLOW);
}

void setup_loop(Model& m, const InputStage& input_stage) {
  do {
    setup_pass(m, input_stage);
  } while (!m.d.INPUTOK);
}

int run_setup_stage(Model& m) {
  read_command_line(m);
  setup_loop(m, InputStage());
  write_dimensions(m);
  m.ch.write(kConsole,
             "(/,'The rest of the model (input stage, routing and daily run) is not built yet.',"
             "/,/,'Programme terminated unsuccessfully.  No output.',/,/)",
             {});
  return 1;
}

}  // namespace brimot
