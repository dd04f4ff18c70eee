#pragma once
// Test helpers for file tests: a fresh directory of its own, a guard that makes a directory the
// working directory for a while, and whole-file reads and writes.
#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"

namespace brimot::test {

namespace fs = std::filesystem;

// A fresh directory under the system's temporary directory, removed with what it holds.
class ScratchDir : public test_support::TempDir {
 public:
  ScratchDir() : TempDir("brimot-io-") {}

  std::string str(const std::string& name = "") const {
    return name.empty() ? path().string() : (path() / name).string();
  }
};

// Makes `dir` the working directory until the guard goes.
using InDir = test_support::ChangeDir;

inline std::string slurp(const fs::path& p) { return test_support::read_file(p); }

inline std::vector<unsigned char> slurp_bytes(const fs::path& p) {
  const std::string s = slurp(p);
  return std::vector<unsigned char>(s.begin(), s.end());
}

inline void spit(const fs::path& p, const std::string& text) { test_support::write_file(p, text); }

}  // namespace brimot::test
