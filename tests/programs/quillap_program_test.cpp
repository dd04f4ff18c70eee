// The built quillap program on a small catchment in a temporary directory: a normal run and
// the exit statuses and messages of a missing catchment and a missing "rainfile.par".
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "quillap/quillap_fixture.h"

namespace brimot::quillap::testing {
namespace {

std::string quoted(const std::string& s) {
  std::string r = "'";
  for (char ch : s) r += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return r + "'";
}

// Runs quillap in the catchment's working directory with its standard input closed.
RunResult run_program(const Catchment& c, const std::string& args) {
  const char* bin = std::getenv("BRIMOT_BIN");
  const std::string dir = bin != nullptr ? bin : BRIMOT_BINARY_DIR;
  const fs::path out = c.root() / "out.txt";
  const std::string cmd = "cd " + quoted(c.work().string()) + " && " + quoted(dir + "/quillap") +
                          " " + args + " <&- > " + quoted(out.string()) + " 2>&1";
  const int rc = std::system(cmd.c_str());
  RunResult r;
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  r.console = read_file(out);
  return r;
}

constexpr int32_t kJan1 = 36160;  // 1 January 2000

void write_small(const Catchment& c) {
  c.rainfile("     1\n     0\nsub.dat\n01/01/2000\n02/01/2000\nNORTH\nSOUTH\n0\n");
  c.subfile("subcatchments\n\n   1 0 1 1 1 1 100 0\n", "sub.dat");
  // 100 units north and 300 units south: (2 x 1/100 + 6 x 1/300) / (1/100 + 1/300) = 3.
  c.gauge("NORTH", 200, 0, kJan1, kJan1 + 1, {2.0f, 0.0f});
  c.gauge("SOUTH", -200, 0, kJan1, kJan1 + 1, {6.0f, 0.0f});
}

TEST(QuillapProgram, NormalRun) {
  Catchment c;
  write_small(c);
  const RunResult r = run_program(c, "creek");
  EXPECT_EQ(r.status, 0) << r.console;
  EXPECT_NE(r.console.find("Program terminated successfully"), std::string::npos) << r.console;
  EXPECT_EQ(split_lines(read_file(c.dat())),
            (std::vector<std::string>{"  1  36160  36161", "  3.00", "  0.00"}));
  EXPECT_EQ(read_file(c.bin()).size(), 3u * 48u);
  EXPECT_EQ(split_lines(read_file(c.used()))[1], "Days with zero rain throughout:       1");
}

TEST(QuillapProgram, MissingCatchmentOrRainfileTouchesNoOutput) {
  struct Case {
    const char* what;
    const char* args;
    bool remove_rainfile;
    std::string message;
  };
  const Case cases[] = {
      {"catchment that does not exist", "nosuch", false,
       "I/O error on channel 10, file ..\\catchments\\nosuch\\rainfile.par: file does not exist"},
      {"missing rainfile.par", "creek", true,
       "I/O error on channel 10, file ..\\catchments\\creek\\rainfile.par: file does not exist"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Catchment c;
    write_small(c);
    for (const auto& p : c.outputs()) write_file(p, "earlier");
    if (k.remove_rainfile) fs::remove(c.dir() / "rainfile.par");
    const auto before = c.snapshot();
    const RunResult r = run_program(c, k.args);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.console.find(k.message + "\nProgramme terminated unsuccessfully.  No output.\n"),
              std::string::npos)
        << r.console;
    EXPECT_EQ(c.snapshot(), before);
  }
}

}  // namespace
}  // namespace brimot::quillap::testing
