#pragma once
// A working directory of the converter written by the tests: the per-quantity subdirectories,
// "dorvix.lst" and the input series; a run of the tool on a scripted console; and a decoder of
// series files that reads the bytes itself rather than through the library's reader.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "io/console.h"
#include "io/program_end.h"
#include "tools/dorvix/dorvix.h"

namespace brimot::testing {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    static std::atomic<int> serial{0};
    const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
    path_ = fs::temp_directory_path() / ("brimot-dorvix-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(tick) + "-" + std::to_string(serial++));
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

inline void write_file(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f << text;
}

inline std::string read_file(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Lines joined with '\n' after each.
inline std::string lines(std::initializer_list<std::string_view> ls) {
  std::string s;
  for (std::string_view l : ls) {
    s += l;
    s += '\n';
  }
  return s;
}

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
  auto word = [&](std::size_t r, void* out) { std::memcpy(out, b.data() + 16 * r, 4); };
  if (records >= 4) {
    word(0, &d.north);
    word(1, &d.east);
    word(2, &d.first);
    word(3, &d.last);
  }
  for (std::size_t r = 4; r < records; ++r) {
    float v;
    word(r, &v);
    d.values.push_back(v);
  }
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
    const fs::path old = fs::current_path();
    fs::current_path(path());
    std::istringstream in(typed);
    std::ostringstream out;
    Result r;
    {
      io::Console console(in, out);
      try {
        r.status = run_dorvix(console);
      } catch (const io::ProgramEnd& e) {
        r.status = e.status;
      }
    }
    fs::current_path(old);
    r.out = out.str();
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
