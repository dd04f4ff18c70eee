// The built dorvix program: exit status and files, run in a working directory of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/files.h"
#include "support/program.h"

namespace {

namespace fs = std::filesystem;
using brimot::test_support::read_file;
using brimot::test_support::write_file;

class DorvixProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir() / "flowdata");
    exe_ = brimot::test_support::built_program("dorvix");
  }
  const fs::path& dir() const { return tmp_.path(); }
  void put(const std::string& rel, const std::string& text) { write_file(dir() / rel, text); }
  std::string get(const std::string& rel) { return read_file(dir() / rel); }
  // Runs the program in the directory with `typed` on its standard input; the exit status.
  int run(const std::string& typed) {
    const brimot::test_support::ProgramRun r =
        brimot::test_support::run_program(dir(), "dorvix", "", typed, dir());
    put("console.txt", r.out);
    return r.status;
  }

  brimot::test_support::TempDir tmp_{"brimot-dorvix-prog-"};
  fs::path exe_;
};

TEST_F(DorvixProgram, NormalRunExitsZero) {
  ASSERT_TRUE(fs::exists(exe_)) << exe_;
  put("flowdata/s612014.waw",
      "612014 00:00 01/01/1975     12.500    1\n"
      "612014 00:00 02/01/1975      0.250    1\n");
  put("dorvix.lst", "6120000 400000 s612014.waw\n");
  EXPECT_EQ(run(""), 0) << get("console.txt");
  EXPECT_EQ(fs::file_size(dir() / "flowdata" / "s612014.bin"), 16u * 6);
  EXPECT_NE(get("console.txt").find("  1 binary files successfully created out of  1 requested."),
            std::string::npos);
  EXPECT_EQ(get("dorvix.out").size(), 106u);
}

// One raw record missing: the INPUT ERROR, the closing lines as ever, and a non-zero status,
// so that a script does not take the conversion as complete. The same list with every record
// present exits 0.
TEST_F(DorvixProgram, AnEntryThatFailsMakesTheStatusNonZero) {
  ASSERT_TRUE(fs::exists(exe_)) << exe_;
  const std::string raw =
      "612014 00:00 01/01/1975     12.500    1\n"
      "612014 00:00 02/01/1975      0.250    1\n";
  put("flowdata/s612014.waw", raw);
  put("dorvix.lst", "6120000 400000 s612014.waw\n6120000 400000 s612015.waw\n");
  EXPECT_NE(run(""), 0) << get("console.txt");
  const std::string out = get("console.txt");
  EXPECT_NE(out.find("\n\nINPUT ERROR:\n The ascii input file,flowdata\\s612015.waw"),
            std::string::npos)
      << out;
  const std::string closing =
      "\n\n\nProgram terminated normally.\n"
      "  1 binary files successfully created out of  2 requested.\n\n";
  ASSERT_GE(out.size(), closing.size());
  EXPECT_EQ(out.substr(out.size() - closing.size()), closing);
  EXPECT_EQ(fs::file_size(dir() / "flowdata" / "s612014.bin"), 16u * 6);

  put("flowdata/s612015.waw", raw);
  EXPECT_EQ(run(""), 0) << get("console.txt");
  EXPECT_NE(get("console.txt").find("  2 binary files successfully created out of  2 requested."),
            std::string::npos);
}

TEST_F(DorvixProgram, MissingListExitsNonZero) {
  ASSERT_TRUE(fs::exists(exe_)) << exe_;
  EXPECT_NE(run("\n"), 0);
  EXPECT_NE(get("console.txt").find("The data input list file, <dorvix.lst> does not exist."),
            std::string::npos);
  EXPECT_FALSE(fs::exists(dir() / "dorvix.out"));
}

}  // namespace
