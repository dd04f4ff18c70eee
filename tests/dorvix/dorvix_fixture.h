#pragma once
// A working directory of the converter written by the tests: the per-quantity subdirectories,
// "dorvix.lst" and the input series; a run of the tool on a scripted console; and a decoder of
// series files that reads the bytes itself rather than through the library's reader.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "io/console.h"
#include "io/program_end.h"
#include "support/bytes.h"
#include "support/console.h"
#include "support/files.h"
#include "tools/dorvix/dorvix.h"

namespace brimot::testing {

namespace fs = std::filesystem;

class TempDir : public test_support::TempDir {
 public:
  TempDir() : test_support::TempDir("brimot-dorvix-") {}
};

using test_support::join_lines;
using test_support::read_file;
using test_support::write_file;

// A series file decoded from its bytes: 16-byte records, the first four bytes of each.
struct Decoded {
  std::size_t bytes = 0;
  int32_t north = 0, east = 0, first = 0, last = 0;
  std::vector<float> values;  // records 5 onward
  bool padding_zero = true;   // bytes 5 to 16 of every record are zero
};

inline Decoded decode(const fs::path& p) {
  const std::string b = read_file(p);
  Decoded d;
  d.bytes = b.size();
  const std::size_t records = b.size() / 16;
  if (records >= 4) {
    d.north = test_support::le_i32(b, 0);
    d.east = test_support::le_i32(b, 16);
    d.first = test_support::le_i32(b, 32);
    d.last = test_support::le_i32(b, 48);
  }
  for (std::size_t r = 4; r < records; ++r) d.values.push_back(test_support::le_f32(b, 16 * r));
  for (std::size_t i = 0; i < b.size(); ++i) {
    if (i % 16 >= 4 && b[i] != '\0') d.padding_zero = false;
  }
  return d;
}

// The converter's working directory, with the subdirectory of every quantity.
class Workspace {
 public:
  Workspace() {
    for (const char* q : {"rain", "flow", "salt", "seds", "nitr", "phos"}) {
      fs::create_directories(dir_.path() / (std::string(q) + "data"));
    }
  }
  const fs::path& path() const { return dir_.path(); }
  fs::path at(const std::string& rel) const { return dir_.path() / rel; }
  void put(const std::string& rel, const std::string& text) const { write_file(at(rel), text); }
  void list(const std::string& text) const { put("dorvix.lst", text); }
  Decoded series(const std::string& rel) const { return decode(at(rel)); }
  bool has(const std::string& rel) const { return fs::exists(at(rel)); }

  struct Result {
    int status = 0;
    std::string out;
  };
  // Runs the tool in this directory; `typed` is what the user types.
  Result run(const std::string& typed = "") const {
    test_support::ChangeDir cd(path());
    test_support::StringConsole con(typed);
    Result r;
    try {
      r.status = run_dorvix(con.console);
    } catch (const io::ProgramEnd& e) {
      r.status = e.status;
    }
    r.out = con.output();
    return r;
  }

 private:
  TempDir dir_;
};

inline int count_of(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
  return n;
}

}  // namespace brimot::testing
