// The command line of the model and the set-up loop that repeats until the inputs are valid.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

#include "io/channels.h"
#include "model/alloc.h"
#include "model/dos.h"
#include "model/setup/setup.h"
#include "model/state.h"

namespace brimot {
namespace {

constexpr int kReportUnit = 9;

// Argument p without its first character; the whole of it, however long.
std::string without_first(const CommandLine& cl, int32_t p) {
  if (p < 0 || static_cast<std::size_t>(p) >= cl.args.size()) return std::string();
  const std::string& a = cl.args[static_cast<std::size_t>(p)];
  return a.size() < 2 ? std::string() : a.substr(1);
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
  d.NWARM = std::min(d.NWARM, d.NDAY);
  set_sub_links(m);
  ALLOC2(m);
  CLOSEF(m, d.UFLOW);
}

void set_sub_links(Model& m) {
  DECLAR& d = m.d;
  d.NEWLINKS.fill(0);
  d.NSUBLK = 0;
  const double vel = m.p.Vel_0;
  if (!(vel > 0.0)) return;
  constexpr double kMost = std::numeric_limits<int32_t>::max();
  int64_t total = 0;
  bool too_many = false;
  for (int32_t k = 1; k <= d.NSUB; ++k) {
    // The live length in single precision, the division and the ceiling in double.
    const float length = d.LINKLEN(k) * static_cast<float>(d.LIVESUB(k));
    const double n = std::ceil(static_cast<double>(length) / vel);
    if (n > kMost) {
      too_many = true;
      break;
    }
    // A length that is not a number cuts nothing.
    if (n > 0.0) d.NEWLINKS(k) = static_cast<int32_t>(n);
    total += d.NEWLINKS(k);
  }
  if (!too_many && total <= std::numeric_limits<int32_t>::max()) {
    d.NSUBLK = static_cast<int32_t>(total);
    return;
  }
  d.NEWLINKS.fill(0);
  char vel_text[32];
  std::snprintf(vel_text, sizeof vel_text, "%g", vel);
  m.ch.write(d.LUOUT, "(/,'INPUT ERROR:')", {});
  m.ch.write(d.LUOUT, "('  ',A)",
             {"Vel_0 (= " + std::string(vel_text) + ") cuts the links into more than " +
              std::to_string(std::numeric_limits<int32_t>::max()) + " sub-links."});
  d.INPUTOK = false;
}

void setup_loop(Model& m, const InputStage& input_stage) {
  do {
    setup_pass(m, input_stage);
  } while (!m.d.INPUTOK);
}

}  // namespace brimot
