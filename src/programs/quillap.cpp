// quillap: builds the daily rainfall of every subcatchment of a catchment from rain-gauge series.
#include "tools/quillap/quillap.h"

#include <iostream>

#include "io/console.h"
#include "io/program_end.h"
#include "model/dos.h"

int main(int argc, char** argv) {
  brimot::io::Console console(std::cin, std::cout);
  try {
    return brimot::run_quillap(console, brimot::CommandLine(argc, argv));
  } catch (const brimot::io::ProgramEnd& e) {
    return e.status;
  }
}
