// The second input stage: one walk down the parameter file with every reader of a catchment's
// inputs in the file's order.
#include "model/input/finddata.h"

#include <string>
#include <string_view>

#include "io/channels.h"
#include "io/platform.h"
#include "model/input/input.h"
#include "model/input/messages.h"
#include "model/state.h"

namespace brimot {
namespace {

using input_detail::input_error;
using input_detail::kParUnit;
using input_detail::par_line;

constexpr int kConsole = io::kConsoleOut;
constexpr std::string_view kSimplexFile = "simplex.fit";

// Column 1 of the four switch lines.
struct Switches {
  Chars<1> output, recession, objective, concentration;
};

// Tracks the reads of the run-settings lines: the end of the file, and values that cannot be
// converted, which are reported with their line.
struct SettingsReads {
  Model& m;
  bool ended = false;

  bool ok(io::IoStat st, std::string_view what) {
    if (st == io::IoStat::End) ended = true;
    if (st != io::IoStat::Error) return st == io::IoStat::Ok;
    input_error(m, {"A value on " + par_line(m) + ", cannot be read as a number:",
                    "the line gives " + std::string(what) + "."});
    return false;
  }
};

// Lines 6 to 14: the transfer line, the four switches, the evaporation and fit lines and the
// two date lines (sized by FINDDIMS, passed over here). False when the file ends before them.
bool read_run_settings(Model& m, Switches& sw) {
  DECLAR& d = m.d;
  SettingsReads r{m};
  int32_t day = 0, month = 0;
  if (r.ok(m.ch.try_read_list(kParUnit, {day, month}),
           "the day and month of the yearly nutrient transfer")) {
    d.IDTRANS = day;
    d.IMTRANS = month;
  }
  for (Chars<1>* s : {&sw.output, &sw.recession, &sw.objective, &sw.concentration})
    r.ok(m.ch.try_read(kParUnit, "(A1)", {*s}), "a switch");
  float amplitude = 0.0f, phase = 0.0f;
  if (r.ok(m.ch.try_read_list(kParUnit, {amplitude, phase}),
           "the amplitude and phase of the seasonal evaporation")) {
    d.EVAMP = amplitude;
    d.EVPHASE = phase;
  }
  float exponent = 0.0f;
  int32_t warm = 0;
  if (r.ok(m.ch.try_read_list(kParUnit, {exponent, warm}),
           "the exponent of the fit statistics and the warm-up days")) {
    d.FITEXP = exponent;
    d.NWARM = warm;
    // The statistics raise flows to this power; 0 or below has no meaning there (and 0 to a
    // negative power is infinite).
    if (!(exponent > 0.0f)) {
      input_error(m, {"The exponent of the fit statistics on " + par_line(m) + ",",
                      "must be above 0."});
    }
  }
  r.ok(m.ch.try_read_list(kParUnit, {}), "the start date");
  r.ok(m.ch.try_read_list(kParUnit, {}), "the end date");
  if (!r.ended) return true;
  m.ch.write(kConsole, "(/,'INPUT ERROR:')", {});
  m.ch.write_list(kConsole,
                  {"  Failed to find sufficient parameters in parameter file, brimot.par."});
  d.INPUTOK = false;
  return false;
}

bool either(const Chars<1>& c, char lower, char upper) { return c[0] == lower || c[0] == upper; }

void set_switches(Model& m, const Switches& sw) {
  DECLAR& d = m.d;
  d.ASCIIOUT = either(sw.output, 'a', 'A') || d.FITMODE;
  d.RECSTAT = either(sw.recession, 'y', 'Y');
  // Each pass sets them anew, so that a corrected file can switch them off.
  d.OBJSTAT = either(sw.objective, 'y', 'Y');
  d.SPECSTAT = either(sw.concentration, 'y', 'Y');
}

// The model-parameter block: after the end-date line, or the whole of "simplex.fit" when an
// optimisation run finds it in the working directory.
void read_model_parameters(Model& m) {
  if (m.d.FITMODE && io::platform::exists(kSimplexFile)) {
    m.ch.close(kParUnit);
    m.ch.open(kParUnit, kSimplexFile, io::OpenStatus::Old);
    READPARS(m);
    m.ch.close(kParUnit);
    return;
  }
  READPARS(m);
}

}  // namespace

void FINDDATA(Model& m) {
  DECLAR& d = m.d;
  m.ch.read_list(kParUnit, {});
  m.ch.read_list(kParUnit, {d.NZONE});
  float width = 0.0f, height = 0.0f;
  m.ch.read_list(kParUnit, {width, height});
  read_description(m, grid_cell_area(width, height));
  read_rainfall_list(m);
  read_site_sections(m);
  read_lake_file(m);
  mark_live_subcatchments(m);
  plan_output_channels(m);
  Switches sw;
  if (!read_run_settings(m, sw)) return;
  set_switches(m, sw);
  OPENREC(m);
  read_model_parameters(m);
  read_vegetation_files(m);
}

}  // namespace brimot
