// brimot: the catchment model.
#include <iostream>
#include <memory>

#include "io/console.h"
#include "io/program_end.h"
#include "model/driver/run.h"
#include "model/state.h"

int main(int argc, char** argv) {
  brimot::io::Console console(std::cin, std::cout);
  try {
    auto m = std::make_unique<brimot::Model>(console);
    m->cl = brimot::CommandLine(argc, argv);
    return brimot::run_model(*m);
  } catch (const brimot::io::ProgramEnd& e) {
    // A ProgramEnd thrown below main unwinds to here, destroying the Model first; its status
    // becomes the exit code. The console outlives both.
    return e.status;
  }
}
