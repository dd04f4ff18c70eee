// fostrel: unpacks the packed greenness files into the per-subcatchment files.
#include "tools/greenness/fostrel.h"

#include <iostream>

#include "io/console.h"
#include "io/program_end.h"
#include "model/dos.h"

int main(int argc, char** argv) {
  brimot::io::Console console(std::cin, std::cout);
  try {
    return brimot::run_fostrel(console, brimot::CommandLine(argc, argv));
  } catch (const brimot::io::ProgramEnd& e) {
    return e.status;
  }
}
