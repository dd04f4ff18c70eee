#pragma once
// Test catchments for quillap, written by the tests: a fresh temporary directory with
// "work/" (the working directory of a run), "catchments/<name>/" and "archive/raindata/" and
// "archive/climdata/", so that the tool's relative paths ("..\catchments\creek\") resolve.
#include <bit>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "io/console.h"
#include "model/dos.h"
#include "support/bytes.h"
#include "support/console.h"
#include "support/files.h"
#include "tools/quillap/quillap.h"

namespace brimot::quillap::testing {

namespace fs = std::filesystem;

inline constexpr float kM = -99.99f;  // a missing value
inline constexpr int32_t kJan1 =
    36160;  // 1 January 2000 (Python: date(2000,1,1) - date(1900,12,31))

class TempDir : public test_support::TempDir {
 public:
  TempDir() : test_support::TempDir("brimot-quillap-") {}
};

using test_support::ChangeDir;
using test_support::join_lines;
using test_support::le_u32;
using test_support::read_file;
using test_support::split_lines;
using test_support::write_file;

// A series file written independently of the library: 16-byte records, each value in the
// first four bytes. `values` may hold fewer values than the header announces.
inline std::string series_bytes(int32_t north, int32_t east, int32_t first, int32_t last,
                                const std::vector<float>& values) {
  return test_support::series_file_bytes(north, east, first, last, values);
}

// A run directory: root/work is the working directory; catchment files go to
// root/catchments/<name>/, gauge series to root/archive/raindata/.
class Catchment {
 public:
  explicit Catchment(std::string name = "creek") : name_(std::move(name)) {
    fs::create_directories(work());
    fs::create_directories(dir());
    fs::create_directories(raindata());
    fs::create_directories(climdata());
  }
  const std::string& name() const { return name_; }
  fs::path root() const { return tmp_.path(); }
  fs::path work() const { return root() / "work"; }
  fs::path dir() const { return root() / "catchments" / name_; }
  fs::path raindata() const { return root() / "archive" / "raindata"; }
  fs::path climdata() const { return root() / "archive" / "climdata"; }

  fs::path bin() const { return raindata() / (name_ + ".bin"); }
  fs::path dat() const { return raindata() / (name_ + ".dat"); }
  fs::path rai() const { return climdata() / (name_ + "pc.rai"); }
  fs::path reject() const { return dir() / "rejectgauges.lst"; }
  fs::path used() const { return dir() / "usedgauges.lst"; }
  std::vector<fs::path> outputs() const { return {bin(), dat(), rai(), reject(), used()}; }

  void rainfile(const std::string& text) const { write_file(dir() / "rainfile.par", text); }
  void subfile(const std::string& text, const std::string& name = "subcat.dat") const {
    write_file(dir() / name, text);
  }
  void gauge(const std::string& name, int32_t north, int32_t east, int32_t first, int32_t last,
             const std::vector<float>& values) const {
    write_file(raindata() / (name + ".bin"), series_bytes(north, east, first, last, values));
  }

  // Every output file and its content (those that exist), to show what a run touched.
  std::map<std::string, std::string> snapshot() const {
    std::map<std::string, std::string> files;
    for (const fs::path& top : {dir(), raindata(), climdata()}) {
      if (!fs::is_directory(top)) continue;
      for (const auto& e : fs::directory_iterator(top)) files[e.path().string()] = read_file(e);
    }
    return files;
  }

 private:
  TempDir tmp_;
  std::string name_;
};

struct RunResult {
  int status = -1;
  std::string console;
};

// Runs the tool in the catchment's working directory with the given arguments (after the
// program name) and console input.
inline RunResult run_tool(const Catchment& c, const std::vector<std::string>& args,
                          const std::string& input = "") {
  ChangeDir cd(c.work());
  test_support::StringConsole con(input);
  std::vector<std::string> argv{"quillap"};
  argv.insert(argv.end(), args.begin(), args.end());
  RunResult r;
  r.status = run_quillap(con.console, CommandLine(argv));
  r.console = con.output();
  return r;
}

inline RunResult run_tool(const Catchment& c) { return run_tool(c, {c.name()}); }

}  // namespace brimot::quillap::testing
