#pragma once
// A model state created from counts alone (no catchment files), for the output routines, and the
// scratch directory that stands for the catchment directory.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "core/model_counts.h"
#include "io/program_end.h"
#include "model/alloc.h"
#include "model/state.h"
#include "support/files.h"

namespace brimot::testing {

namespace fs = std::filesystem;

struct OutModel : test::ModelOnStrings {
  explicit OutModel(const test::Counts& c) {
    test::set_counts(m, c);
    ALLOC1(m);
    ALLOC2(m);
  }
  // Runs `step`; the status of the program's end, or -1 when the step returned.
  int run(const std::function<void()>& step) {
    try {
      step();
    } catch (const io::ProgramEnd& e) {
      return e.status;
    }
    return -1;
  }
};

// A working directory with "../catchments/abc/" beside it, entered for the test's lifetime.
struct CatchmentDir {
  static fs::path made(const fs::path& p) {
    fs::create_directories(p);
    return p;
  }
  test_support::TempDir root;
  fs::path dir = made(root.path() / "catchments" / "abc");
  fs::path work = made(root.path() / "work");
  test_support::ChangeDir cd{work};
  fs::path file(const std::string& name) const { return dir / name; }
};

}  // namespace brimot::testing
