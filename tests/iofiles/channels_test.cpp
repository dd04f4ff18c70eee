// The channel table: open statuses, reopening, closing (with delete, by range), rewind, the
// flush before the console is read, thousands of open channels, and the one fatal report of a
// failed open, read or write.
#include "io/channels.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <functional>
#include <sstream>
#include <streambuf>
#include <string>

#include "io/program_end.h"
#include "iofiles/scratch_dir.h"

namespace brimot::io {
namespace {

namespace fs = std::filesystem;
using test::ScratchDir;
using test::slurp;
using test::spit;

// A console input that runs a probe when the program first asks it for a line.
class ProbeInput : public std::streambuf {
 public:
  // No get area is set here, so the first read finds the buffer empty and must call underflow,
  // which is where the probe runs.
  ProbeInput(std::string text, std::function<void()> probe)
      : text_(std::move(text)), probe_(std::move(probe)) {}

 protected:
  // The first call runs the probe and then hands over the whole text as one get area; a later call
  // finds that area used up and returns eof. Empty text gives eof on the first call.
  int_type underflow() override {
    if (!started_) {
      started_ = true;
      // The probe must run before setg, so that it sees the files as they stand when input is
      // asked for and before a character is delivered.
      probe_();
      setg(text_.data(), text_.data(), text_.data() + text_.size());
    }
    return gptr() < egptr() ? traits_type::to_int_type(*gptr()) : traits_type::eof();
  }

 private:
  std::string text_;
  std::function<void()> probe_;
  bool started_ = false;
};

// A console and channel table writing to a string.
struct Bench {
  // Members are built in the order declared: the streams must exist before con is made from them,
  // and con before ch. They are destroyed in reverse, so ch goes first.
  std::istringstream in;
  std::ostringstream out;
  Console con{in, out};
  Channels ch{con};
};

// Runs `action`, which must end the run; returns what the console received.
std::string fatal_output(Bench& b, const std::function<void()>& action) {
  // Only ProgramEnd counts as the end of the run; another exception passes through to the test
  // framework. The text is read after the throw, so it includes the report and the closing line.
  try {
    action();
  } catch (const ProgramEnd& e) {
    EXPECT_NE(e.status, 0);
    return b.out.str();
  }
  // ADD_FAILURE rather than FAIL, because FAIL returns without a value and this function returns a
  // string.
  ADD_FAILURE() << "the run went on";
  return b.out.str();
}

std::string closing() { return std::string(kTerminatedNoOutput) + "\n"; }

TEST(Channels, OpenStatuses) {
  ScratchDir dir;
  spit(dir.path() / "there.txt", "old content\n");
  struct Case {
    const char* name;
    OpenStatus status;
    bool there;  // open the existing file (else a missing one)
    bool opens;
    const char* content_after;  // of the file once opened and closed without writing; null: none
  };
  // Old needs the file and New needs its absence, while Unknown and Replace take either. Of the
  // opens that succeed on an existing file, only Replace empties it.
  const Case cases[] = {
      {"old, existing", OpenStatus::Old, true, true, "old content\n"},
      {"old, missing", OpenStatus::Old, false, false, nullptr},
      {"new, existing", OpenStatus::New, true, false, "old content\n"},
      {"new, missing", OpenStatus::New, false, true, ""},
      {"unknown, existing", OpenStatus::Unknown, true, true, "old content\n"},
      {"unknown, missing", OpenStatus::Unknown, false, true, ""},
      {"replace, existing", OpenStatus::Replace, true, true, ""},
      {"replace, missing", OpenStatus::Replace, false, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (Access access : {Access::Sequential, Access::Direct}) {
      // Both files are reset for each access kind, since Replace empties there.txt and a
      // successful open creates missing.txt. Without this a pass would start from what the
      // previous one left.
      spit(dir.path() / "there.txt", "old content\n");
      fs::remove(dir.path() / "missing.txt");
      Bench b;
      const fs::path p = dir.path() / (c.there ? "there.txt" : "missing.txt");
      // A record length of 3 words is 12 bytes, and "old content\n" is also 12 bytes, so under
      // direct access the existing file holds exactly one record.
      const IoStat st = b.ch.try_open(50, p.string(), c.status, access, 3);
      EXPECT_EQ(st == IoStat::Ok, c.opens);
      EXPECT_EQ(b.ch.is_open(50), c.opens);
      if (!c.opens) {
        EXPECT_FALSE(b.ch.open_error().empty());
      }
      // This also runs after a refused open, where the channel is not open and the call must leave
      // the file as it was.
      b.ch.close(50);
      if (c.content_after) {
        EXPECT_EQ(slurp(p), c.content_after);
      } else {
        // A refused open of a missing file must not leave an empty one behind.
        EXPECT_FALSE(fs::exists(p));
      }
      EXPECT_EQ(b.out.str(), "");  // nothing reported by a tested open
    }
  }
}

TEST(Channels, PathsKeepTheirFormAndOpenNatively) {
  ScratchDir dir;
  fs::create_directories(dir.path() / "catchments" / "creek");
  // Declared after dir, so the working directory is restored before the scratch directory is
  // removed.
  test::InDir in(dir.path() / "catchments" / "creek");
  Bench b;
  b.ch.open(21, "..\\creek\\brimot.log   ", OpenStatus::Unknown);
  // The name keeps its backslashes and loses only the trailing blanks. The mapping to native
  // separators shows in where the file lands, not in the name.
  EXPECT_EQ(b.ch.name(21), "..\\creek\\brimot.log");
  b.ch.write_raw(21, "line\n");
  b.ch.close(21);
  EXPECT_EQ(slurp(dir.path() / "catchments" / "creek" / "brimot.log"), "line\n");
  EXPECT_EQ(b.ch.name(21), "");
}

TEST(Channels, ReopeningAChannelClosesItFirst) {
  ScratchDir dir;
  Bench b;
  b.ch.open(30, dir.str("a.txt"), OpenStatus::Replace);
  b.ch.write_raw(30, "for a\n");
  // There is no close before this open, so the open itself must bring the buffered "for a" line to
  // disk; the next check reads the file while channel 30 is already on b.txt.
  b.ch.open(30, dir.str("b.txt"), OpenStatus::Replace);
  EXPECT_EQ(slurp(dir.path() / "a.txt"), "for a\n");  // complete on disk
  b.ch.write_raw(30, "for b\n");
  b.ch.open(30, dir.str("a.txt"), OpenStatus::Old);
  std::string line;
  ASSERT_EQ(b.ch.try_read_line(30, line), IoStat::Ok);
  EXPECT_EQ(line, "for a");
  EXPECT_EQ(slurp(dir.path() / "b.txt"), "for b\n");
  // A failed reopen leaves the channel closed, the earlier file intact.
  EXPECT_EQ(b.ch.try_open(30, dir.str("none.txt"), OpenStatus::Old), IoStat::Error);
  EXPECT_FALSE(b.ch.is_open(30));
  EXPECT_EQ(slurp(dir.path() / "a.txt"), "for a\n");
}

TEST(Channels, CloseDeleteRangeAndRewind) {
  ScratchDir dir;
  Bench b;
  for (int u = 20; u <= 26; ++u) {
    b.ch.open(u, dir.str("f" + std::to_string(u)), OpenStatus::Replace);
    b.ch.write_raw(u, "unit " + std::to_string(u) + "\n");
  }
  // The second argument asks for the file to be deleted as the channel closes.
  b.ch.close(20, true);
  EXPECT_FALSE(fs::exists(dir.path() / "f20"));
  b.ch.close(20, true);  // not open: nothing happens
  b.ch.close(99);
  b.ch.close_range(22, 24);
  // Both ends of the range are closed: 22, 23 and 24 go, while 21, 25 and 26 stay open.
  for (int u = 21; u <= 26; ++u) EXPECT_EQ(b.ch.is_open(u), u < 22 || u > 24) << u;
  EXPECT_EQ(slurp(dir.path() / "f23"), "unit 23\n");

  // Channel 25 has only been written so far. Rewinding must make the written line readable from
  // the start, and the read after it meets the end.
  b.ch.rewind(25);
  std::string line;
  ASSERT_EQ(b.ch.try_read_line(25, line), IoStat::Ok);
  EXPECT_EQ(line, "unit 25");
  EXPECT_EQ(b.ch.try_read_line(25, line), IoStat::End);

  b.ch.close_all();
  for (int u = 20; u <= 26; ++u) EXPECT_FALSE(b.ch.is_open(u)) << u;
  // close_all covers the file channels only; the console's two channels stay open.
  EXPECT_TRUE(b.ch.is_open(kConsoleIn));
  EXPECT_TRUE(b.ch.is_open(kConsoleOut));
  EXPECT_EQ(slurp(dir.path() / "f26"), "unit 26\n");
}

TEST(Channels, FilesAreCompleteWhenTheConsoleIsRead) {
  ScratchDir dir;
  std::string seen_text, seen_rec_size;
  // The probe runs inside con.read_line(), while channels 9 and 40 are both still open, so what it
  // sees can only have come from a flush made before the read.
  ProbeInput probe("creek\n", [&] {
    seen_text = slurp(dir.path() / "report.txt");
    seen_rec_size = std::to_string(fs::file_size(dir.path() / "store.bin"));
  });
  std::istream in(&probe);
  std::ostringstream out;
  Console con(in, out);
  Channels ch(con);
  ch.open(9, dir.str("report.txt"), OpenStatus::Replace);
  ch.write_raw(9, "Print name of catchment:  ");
  ch.open(40, dir.str("store.bin"), OpenStatus::Replace, Access::Direct, 4);
  // Records are 4 words, or 16 bytes. Writing record 3 first makes the file 3 * 16 = 48 bytes
  // long, with records 1 and 2 taking up space though they were not written.
  ch.write_rec(40, 3, {1.0f});
  EXPECT_EQ(con.read_line(), "creek");
  EXPECT_EQ(seen_text, "Print name of catchment:  ");
  EXPECT_EQ(seen_rec_size, "48");
}

TEST(Channels, ThousandsOfChannelsAtOnce) {
  ScratchDir dir;
  Bench b;
  // Channels 22 to 3121 are held open together, well above the 1024 open files that are a common
  // default limit for a process.
  constexpr int kFirst = 22, kCount = 3100;
  for (int k = 0; k < kCount; ++k) {
    const int u = kFirst + k;
    const std::string p = dir.str("c" + std::to_string(u));
    // Even steps open text files and odd steps direct-access files with one word per record, so
    // both kinds count towards the total.
    if (k % 2 == 0) {
      ASSERT_EQ(b.ch.try_open(u, p, OpenStatus::Replace), IoStat::Ok)
          << u << ": " << b.ch.open_error();
      b.ch.write_raw(u, std::to_string(u) + "\n");
    } else {
      ASSERT_EQ(b.ch.try_open(u, p, OpenStatus::Replace, Access::Direct, 1), IoStat::Ok)
          << u << ": " << b.ch.open_error();
      b.ch.write_rec(u, 1, {int32_t{u}});
    }
  }
  for (int k = 0; k < kCount; ++k) EXPECT_TRUE(b.ch.is_open(kFirst + k));
  b.ch.close_range(kFirst, kFirst + kCount - 1);
  EXPECT_EQ(slurp(dir.path() / "c22"), "22\n");
  int32_t v = 0;
  // Channel 23 came from step 1, an odd one, so c23 is a direct-access file whose record 1 holds
  // 23. It is read back here through channel 22.
  b.ch.open(22, dir.str("c23"), OpenStatus::Old, Access::Direct, 1);
  b.ch.read_rec(22, 1, {v});
  EXPECT_EQ(v, 23);
  rlimit r{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &r), 0);
  // The soft limit on open files must have reached the hard limit or be at least 65536.
  EXPECT_TRUE(r.rlim_cur == r.rlim_max || r.rlim_cur >= 65536);
}

TEST(Channels, TestedReadsReturnTheirStatus) {
  ScratchDir dir;
  Bench b;
  std::string line;
  EXPECT_EQ(b.ch.try_read_line(77, line), IoStat::Error);  // not open
  b.ch.open(77, dir.str("d.bin"), OpenStatus::Replace, Access::Direct, 1);
  EXPECT_EQ(b.ch.try_read_line(77, line), IoStat::Error);  // not a text file
  int32_t v = 0;
  // Replace has just emptied the file, so record 1 lies beyond its end. That is End, whereas a
  // channel that is not open gives Error.
  EXPECT_EQ(b.ch.try_read_rec(77, 1, {v}), IoStat::End);
  EXPECT_EQ(b.ch.try_read_rec(78, 1, {v}), IoStat::Error);
  EXPECT_EQ(b.out.str(), "");
}

TEST(Channels, UntestedFailuresEndTheRunWithOneReport) {
  ScratchDir dir;
  spit(dir.path() / "short.txt", "only line\n");
  // The path mixes native and backslash separators, because the report must show it as it was
  // passed in, not as mapped.
  const std::string missing = dir.str("archive") + "\\flowdata\\creek.bin";
  struct Case {
    const char* name;
    std::function<void(Channels&)> action;
    std::string report;
    bool typed = false;  // a line typed on the console has ended the prompt's line
  };
  const std::string short_path = dir.str("short.txt");
  spit(dir.path() / "bad.txt", "1 2\r\n\n3 x4\n");
  const std::string bad_path = dir.str("bad.txt");
  const Case cases[] = {
      {"open old of a missing file",
       [&](Channels& ch) { ch.open(23, missing, OpenStatus::Old, Access::Direct, 4); },
       "I/O error on channel 23, file " + missing + ": file does not exist"},
      {"open new of an existing file",
       [&](Channels& ch) { ch.open(24, short_path, OpenStatus::New); },
       "I/O error on channel 24, file " + short_path + ": file already exists"},
      {"write to a channel that is not open", [&](Channels& ch) { ch.write_raw(25, "x\n"); },
       "I/O error on channel 25: channel is not open"},
      {"record read from a text file",
       [&](Channels& ch) {
         int32_t v;
         ch.open(26, short_path, OpenStatus::Old);
         ch.read_rec(26, 1, {v});
       },
       "I/O error on channel 26, file " + short_path + ": the file is not open for direct access"},
      {"read past the end",
       [&](Channels& ch) {
         std::string line;
         ch.open(27, short_path, OpenStatus::Old);
         ASSERT_EQ(ch.try_read_line(27, line), IoStat::Ok);
         ch.read(27, "(A)", {In(line, 10)});
       },
       "I/O error on channel 27, file " + short_path + ": end of file"},
      {"value that cannot be read",
       [&](Channels& ch) {
         int32_t a, b;
         ch.open(29, bad_path, OpenStatus::Old);
         ch.read_list(29, {a, b});
         ch.read_list(29, {a, b});
       },
       "I/O error on channel 29, file " + bad_path + ", line 3: a value cannot be read"},
      {"value typed on the console that cannot be read",
       [&](Channels& ch) {
         int32_t a;
         ch.read_list(kConsoleIn, {a});
       },
       "I/O error on channel 5: a value typed on the console cannot be read", true},
      {"write that meets a full device",
       [&](Channels& ch) {
         // On Linux this device can be opened but refuses data with "no space left". A small write
         // may just sit in a buffer, so the close is part of the action: the failure must surface
         // there at the latest.
         ch.open(28, "/dev/full", OpenStatus::Old);
         ch.write_raw(28, "lost\n");
         ch.close(28);
       },
       "I/O error on channel 28, file /dev/full: cannot write the file (No space left on device)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench b;
    b.in.str("abc\n");
    b.con.write("Prompt:  ");  // an open prompt line is ended before the report
    const std::string got = fatal_output(b, [&] { c.action(b.ch); });
    // With a typed line the terminal's echo has already moved to a new line, so no line end is
    // added after the prompt; in the other cases the console must add one.
    EXPECT_EQ(got,
              std::string(c.typed ? "Prompt:  " : "Prompt:  \n") + c.report + "\n" + closing());
  }
}

TEST(Channels, ConsoleUnits) {
  Bench b;
  b.in.str("typed\n");
  b.ch.write_raw(kConsoleOut, "to the console\n");
  std::string line;
  ASSERT_EQ(b.ch.try_read_line(kConsoleIn, line), IoStat::Ok);
  EXPECT_EQ(line, "typed");
  // A console channel cannot be given a file. As this is a tested open, the refusal leaves nothing
  // on the console.
  EXPECT_EQ(b.ch.try_open(kConsoleOut, "x", OpenStatus::Unknown), IoStat::Error);
  EXPECT_EQ(b.out.str(), "to the console\n");
  // The console's end of input ends the run even through a tested read.
  const std::string got = fatal_output(b, [&] { (void)b.ch.try_read_line(kConsoleIn, line); });
  EXPECT_EQ(got, "to the console\n" + closing());
}

}  // namespace
}  // namespace brimot::io
