// Sequential text files: line ends, the record written becoming the last, rewind, refusal of
// what cannot be a text file, and write failures that must not pass as success.
#include "io/text_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "iofiles/scratch_dir.h"

namespace brimot::io {
namespace {

using test::ScratchDir;
using test::slurp;
using test::spit;

std::vector<std::string> lines_of(TextFile& f) {
  std::vector<std::string> r;
  std::string_view rec;
  while (f.next(rec) == IoStat::Ok) r.emplace_back(rec);
  return r;
}

TEST(TextFile, LineEnds) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"LF", "a\nb\n", {"a", "b"}},
      {"CR LF", "a\r\nb\r\n\r\nc", {"a", "b", "", "c"}},
      {"mixed, no final end", "1 2\r\n3 4\nlast", {"1 2", "3 4", "last"}},
      {"CR inside a line stays", "a\rb\n", {"a\rb"}},
      {"empty file", "", {}},
      {"one empty line", "\n", {""}},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    spit(dir.path() / "t.txt", c.bytes);
    TextFile f;
    ASSERT_TRUE(f.open(dir.str("t.txt"), false, false));
    EXPECT_EQ(lines_of(f), c.lines);
    EXPECT_EQ(f.line_number(), static_cast<int64_t>(c.lines.size()));
    std::string_view rec;
    EXPECT_EQ(f.next(rec), IoStat::End);
  }
}

TEST(TextFile, LongLinesReadWhole) {
  ScratchDir dir;
  const std::string big(200000, 'x');
  spit(dir.path() / "big.txt", big + "\r\n" + big + "y\n");
  TextFile f;
  ASSERT_TRUE(f.open(dir.str("big.txt"), false, false));
  EXPECT_EQ(lines_of(f), (std::vector<std::string>{big, big + "y"}));
}

TEST(TextFile, WriteAfterReadMakesTheRecordTheLast) {
  ScratchDir dir;
  spit(dir.path() / "t.txt", "1\n2\n3\n");
  TextFile f;
  ASSERT_TRUE(f.open(dir.str("t.txt"), false, false));
  std::string_view rec;
  ASSERT_EQ(f.next(rec), IoStat::Ok);
  f.write("x\n");
  EXPECT_EQ(f.next(rec), IoStat::End);  // nothing follows what was written
  f.close();
  EXPECT_TRUE(f.good());
  EXPECT_EQ(slurp(dir.path() / "t.txt"), "1\nx\n");
}

TEST(TextFile, ExistingFileIsWrittenFromItsFirstLine) {
  ScratchDir dir;
  spit(dir.path() / "old.txt", "a much longer line from an earlier run\nand another\n");
  TextFile f;
  ASSERT_TRUE(f.open(dir.str("old.txt"), false, true));
  f.write("new\n");
  f.close();
  EXPECT_EQ(slurp(dir.path() / "old.txt"), "new\n");
}

TEST(TextFile, RewindReadsFromTheStart) {
  ScratchDir dir;
  TextFile f;
  ASSERT_TRUE(f.open(dir.str("w.txt"), true, true));
  f.write("one\ntwo\n");
  f.rewind();
  EXPECT_EQ(lines_of(f), (std::vector<std::string>{"one", "two"}));
  f.rewind();
  EXPECT_EQ(f.line_number(), 0);
  std::string_view rec;
  ASSERT_EQ(f.next(rec), IoStat::Ok);
  EXPECT_EQ(rec, "one");
  EXPECT_EQ(f.line_number(), 1);
}

TEST(TextFile, OpenRefusesWhatIsNoFile) {
  ScratchDir dir;
  TextFile f;
  EXPECT_FALSE(f.open(dir.str("missing.txt"), false, false));
  EXPECT_FALSE(f.error().empty());
  EXPECT_FALSE(f.open(dir.str(), false, true));  // a directory
  EXPECT_FALSE(f.open("", false, true));
  EXPECT_FALSE(f.open(dir.str("no_dir/x.txt"), true, true));
  EXPECT_FALSE(f.is_open());
  ASSERT_TRUE(f.open(dir.str("made.txt"), false, true));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "made.txt"));
}

TEST(TextFile, FailedWriteShows) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TextFile f;
  ASSERT_TRUE(f.open("/dev/full", false, true));
  f.write("lost\n");
  f.close();  // the buffered line meets a full device here
  EXPECT_FALSE(f.good());
  EXPECT_FALSE(f.error().empty());
}

// A file that may only be read opens for reading; a write to it fails as a denied write, so
// that the report tells why. (Root may write any file, so the test runs only for other users.)
TEST(TextFile, WriteToAReadOnlyFileIsDenied) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write a read-only file";
  ScratchDir dir;
  const std::string path = dir.str("ro.txt");
  spit(path, "kept\n");
  std::filesystem::permissions(path, std::filesystem::perms::owner_read,
                               std::filesystem::perm_options::replace);
  TextFile f;
  ASSERT_TRUE(f.open(path, false, false));
  std::string_view line;
  ASSERT_EQ(f.next(line), IoStat::Ok);
  EXPECT_EQ(line, "kept");
  f.write("lost\n");
  EXPECT_FALSE(f.good());
  EXPECT_EQ(f.error(), std::strerror(EACCES));
  f.close();
  EXPECT_EQ(slurp(path), "kept\n");
}

}  // namespace
}  // namespace brimot::io
