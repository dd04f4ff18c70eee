// The built quillap program on a small catchment in a temporary directory: a normal run and
// the exit statuses and messages of a missing catchment and a missing "rainfile.par".
#include <gtest/gtest.h>

#include <string>

#include "quillap/quillap_fixture.h"
#include "support/program.h"

namespace brimot::quillap::testing {
namespace {

// Runs quillap in the catchment's working directory with its standard input closed.
RunResult run_program(const Catchment& c, const std::string& args) {
  const test_support::ProgramRun run =
      test_support::run_program(c.work(), "quillap", args, std::nullopt, c.root());
  RunResult r;
  r.status = run.status;
  r.console = run.out;
  return r;
}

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
