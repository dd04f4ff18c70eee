// dorvix: converts observed daily series from text layouts into series files.
#include "tools/dorvix/dorvix.h"

#include <iostream>

#include "io/console.h"
#include "io/program_end.h"

int main() {
  brimot::io::Console console(std::cin, std::cout);
  try {
    return brimot::run_dorvix(console);
  } catch (const brimot::io::ProgramEnd& e) {
    return e.status;
  }
}
