#pragma once
// Runs gelmor or fostrel in this process on a scripted console, in the catchment's working
// directory.
#include <memory>
#include <string>
#include <vector>

#include "greenness/greenness_fixture.h"
#include "io/console.h"
#include "model/dos.h"
#include "model/state.h"
#include "support/console.h"
#include "tools/greenness/fostrel.h"
#include "tools/greenness/gelmor.h"

namespace brimot::greenness_test {

struct ToolRun {
  int status = -1;
  std::string out;  // everything the console received
};

// `args` follow the program name; `typed` is what the user types, lines ending in '\n'.
inline ToolRun run_gelmor_in(const Catchment& c, std::vector<std::string> args,
                             const std::string& typed = "") {
  ChangeDir cd(c.work());
  test_support::StringConsole con(typed);
  auto m = std::make_unique<Model>(con.console);
  args.insert(args.begin(), "gelmor");
  m->cl = CommandLine(args);
  ToolRun r;
  r.status = run_gelmor(*m);
  r.out = con.output();
  return r;
}

inline ToolRun run_fostrel_in(const Catchment& c, std::vector<std::string> args,
                              const std::string& typed = "") {
  ChangeDir cd(c.work());
  test_support::StringConsole con(typed);
  args.insert(args.begin(), "fostrel");
  ToolRun r;
  r.status = run_fostrel(con.console, CommandLine(args));
  r.out = con.output();
  return r;
}

}  // namespace brimot::greenness_test
