// The built dorvix program: exit status and files, run in a working directory of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/program.h"

namespace {

namespace fs = std::filesystem;

class DorvixProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> serial{0};
    const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
    dir_ = fs::temp_directory_path() / ("brimot-dorvix-prog-" + std::to_string(::getpid()) + "-" +
                                        std::to_string(tick) + "-" + std::to_string(serial++));
    fs::create_directories(dir_ / "flowdata");
    exe_ = brimot::test_support::built_program("dorvix");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void put(const std::string& rel, const std::string& text) {
    std::ofstream(dir_ / rel, std::ios::binary) << text;
  }
  std::string get(const std::string& rel) {
    std::ifstream f(dir_ / rel, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  // Runs the program in the directory with `typed` on its standard input; the exit status.
  int run(const std::string& typed) {
    const brimot::test_support::ProgramRun r =
        brimot::test_support::run_program(dir_, "dorvix", "", typed, dir_);
    put("console.txt", r.out);
    return r.status;
  }

  fs::path dir_, exe_;
};

TEST_F(DorvixProgram, NormalRunExitsZero) {
  ASSERT_TRUE(fs::exists(exe_)) << exe_;
  put("flowdata/s612014.waw",
      "612014 00:00 01/01/1975     12.500    1\n"
      "612014 00:00 02/01/1975      0.250    1\n");
  put("dorvix.lst", "6120000 400000 s612014.waw\n");
  EXPECT_EQ(run(""), 0) << get("console.txt");
  EXPECT_EQ(fs::file_size(dir_ / "flowdata" / "s612014.bin"), 16u * 6);
  EXPECT_NE(get("console.txt").find("  1 binary files successfully created out of  1 requested."),
            std::string::npos);
  EXPECT_EQ(get("dorvix.out").size(), 106u);
}

TEST_F(DorvixProgram, MissingListExitsNonZero) {
  ASSERT_TRUE(fs::exists(exe_)) << exe_;
  EXPECT_NE(run("\n"), 0);
  EXPECT_NE(get("console.txt").find("The data input list file, <dorvix.lst> does not exist."),
            std::string::npos);
  EXPECT_FALSE(fs::exists(dir_ / "dorvix.out"));
}

}  // namespace
