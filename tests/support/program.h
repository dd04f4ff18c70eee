#pragma once
// Runs a built program of this project through the shell, in a directory of the test's choice,
// with a typed input file or a closed standard input, and collects its console output.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/files.h"

namespace brimot::test_support {

// `s` in single quotes for the shell.
inline std::string shell_quoted(const std::string& s) {
  std::string r = "'";
  for (char ch : s) r += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return r + "'";
}

// The built program `name`: in $BRIMOT_BIN, or the build directory the test was built in.
inline std::filesystem::path built_program(const std::string& name) {
  const char* bin = std::getenv("BRIMOT_BIN");
  return std::filesystem::path(bin != nullptr ? bin : BRIMOT_BINARY_DIR) / name;
}

struct ProgramRun {
  int status = -1;  // the exit status, -1 when the program did not exit normally
  std::string out;  // standard output and standard error
};

// Runs `program` with `args` (already quoted as needed) in `dir`. The typed input, when given,
// is written to `scratch`/typed.txt and fed to the program; without it standard input is closed.
// The console output goes through `scratch`/out.txt.
inline ProgramRun run_program(const std::filesystem::path& dir, const std::string& program,
                              const std::string& args, const std::optional<std::string>& typed,
                              const std::filesystem::path& scratch) {
  std::string input = "<&-";
  if (typed) {
    write_file(scratch / "typed.txt", *typed);
    input = "< " + shell_quoted((scratch / "typed.txt").string());
  }
  const std::filesystem::path out = scratch / "out.txt";
  const std::string cmd = "cd " + shell_quoted(dir.string()) + " && " +
                          shell_quoted(built_program(program).string()) + " " + args + " " + input +
                          " > " + shell_quoted(out.string()) + " 2>&1";
  const int rc = std::system(cmd.c_str());
  ProgramRun r;
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  r.out = read_file(out);
  return r;
}

}  // namespace brimot::test_support
