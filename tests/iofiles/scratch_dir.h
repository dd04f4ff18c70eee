#pragma once
// Test helpers for file tests: a fresh directory of its own, a guard that makes a directory the
// working directory for a while, and whole-file reads and writes.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace brimot::test {

namespace fs = std::filesystem;

// A fresh directory under the system's temporary directory, removed with what it holds.
class ScratchDir {
 public:
  ScratchDir() {
    static std::atomic<int> serial{0};
    const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
    path_ = fs::temp_directory_path() / ("brimot-io-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(tick) + "-" + std::to_string(serial++));
    fs::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const fs::path& path() const { return path_; }
  std::string str(const std::string& name = "") const {
    return name.empty() ? path_.string() : (path_ / name).string();
  }

 private:
  fs::path path_;
};

// Makes `dir` the working directory until the guard goes.
class InDir {
 public:
  explicit InDir(const fs::path& dir) : old_(fs::current_path()) { fs::current_path(dir); }
  ~InDir() {
    std::error_code ec;
    fs::current_path(old_, ec);
  }
  InDir(const InDir&) = delete;
  InDir& operator=(const InDir&) = delete;

 private:
  fs::path old_;
};

inline std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<unsigned char> slurp_bytes(const fs::path& p) {
  const std::string s = slurp(p);
  return std::vector<unsigned char>(s.begin(), s.end());
}

inline void spit(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace brimot::test
