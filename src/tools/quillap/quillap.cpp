/*
 * Runs the rainfall build as a fixed sequence of steps on one shared RainBuild, each step relying
 * on what the earlier ones stored, and turns an early end into the exit status.
 */
#include "tools/quillap/quillap.h"

#include <new>
#include <stdexcept>
#include <string>

#include "io/program_end.h"

namespace brimot {

namespace {

std::string no_memory(const quillap::RainBuild& b) {
  return "Not enough memory for the rainfall of " + std::to_string(b.NGAUGE) + " gauges and " +
         std::to_string(b.NSUB) + " subcatchments over " + std::to_string(b.NDAY) + " days.";
}

}  // namespace

int run_quillap(io::Console& console, const CommandLine& cl) {
  try {
    io::Channels ch(console);
    quillap::RainBuild b;
    // The inner try sits inside the outer one so that the ProgramEnd from a memory report is
    // caught below; b is declared before it so the handlers can still read its counts.
    try {
      quillap::read_catchment_name(b, ch, cl);
      quillap::read_rainfile(b, ch);
      quillap::read_subcatchments(b, ch);
      quillap::read_gauges(b, ch);
      quillap::compute_weights(b);
      quillap::write_outputs(b, ch);
    } catch (const std::bad_alloc&) {
      console.fail(no_memory(b));
    } catch (const std::length_error&) {
      console.fail(no_memory(b));
    }
  } catch (const io::ProgramEnd& e) {
    return e.status;
  }
  return 0;
}

}  // namespace brimot
