#pragma once
// Test catchments for quillap, written by the tests: a fresh temporary directory with
// "work/" (the working directory of a run), "catchments/<name>/" and "archive/raindata/" and
// "archive/climdata/", so that the tool's relative paths ("..\catchments\creek\") resolve.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "io/console.h"
#include "model/dos.h"
#include "tools/quillap/quillap.h"

namespace brimot::quillap::testing {

namespace fs = std::filesystem;

inline constexpr float kM = -99.99f;  // a missing value

class TempDir {
 public:
  TempDir() {
    static std::atomic<int> serial{0};
    const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
    path_ = fs::temp_directory_path() / ("brimot-quillap-" + std::to_string(::getpid()) + "-" +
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

class ChangeDir {
 public:
  explicit ChangeDir(const fs::path& dir) : old_(fs::current_path()) { fs::current_path(dir); }
  ~ChangeDir() {
    std::error_code ec;
    fs::current_path(old_, ec);
  }
  ChangeDir(const ChangeDir&) = delete;
  ChangeDir& operator=(const ChangeDir&) = delete;

 private:
  fs::path old_;
};

inline void write_file(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

inline std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t e = text.find('\n', pos);
    if (e == std::string::npos) e = text.size();
    lines.push_back(text.substr(pos, e - pos));
    pos = e + 1;
  }
  return lines;
}

inline std::string join_lines(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

// Little-endian bytes of 32-bit values.
inline void put_u32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
inline uint32_t float_bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}
inline uint32_t get_u32(const std::string& s, std::size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}

// A series file written independently of the library: 16-byte records, each value in the
// first four bytes. `records` may hold fewer values than the header announces.
inline std::string series_bytes(int32_t north, int32_t east, int32_t first, int32_t last,
                                const std::vector<float>& values) {
  std::string s;
  auto rec = [&](uint32_t v) {
    put_u32(s, v);
    s.append(12, '\0');
  };
  rec(static_cast<uint32_t>(north));
  rec(static_cast<uint32_t>(east));
  rec(static_cast<uint32_t>(first));
  rec(static_cast<uint32_t>(last));
  for (float v : values) rec(float_bits(v));
  return s;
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
  std::istringstream in(input);
  std::ostringstream out;
  io::Console console(in, out);
  std::vector<std::string> argv{"quillap"};
  argv.insert(argv.end(), args.begin(), args.end());
  RunResult r;
  r.status = run_quillap(console, CommandLine(argv));
  r.console = out.str();
  return r;
}

inline RunResult run_tool(const Catchment& c) { return run_tool(c, {c.name()}); }

}  // namespace brimot::quillap::testing
