// Direct-access record files: byte layout, zero fill, records beyond the end, mixed reads and
// writes, and the fatal report of an untested record read.
#include "io/record_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <vector>

#include "io/channels.h"
#include "io/program_end.h"
#include "iofiles/scratch_dir.h"

namespace brimot::io {
namespace {

using test::ScratchDir;
using test::slurp_bytes;
using Bytes = std::vector<unsigned char>;

// There is no bounds check: from + n must not exceed the size of b.
Bytes slice(const Bytes& b, std::size_t from, std::size_t n) {
  return Bytes(b.begin() + static_cast<std::ptrdiff_t>(from),
               b.begin() + static_cast<std::ptrdiff_t>(from + n));
}

TEST(RecordFile, SeriesRecordLayout) {
  ScratchDir dir;
  std::istringstream in;
  std::ostringstream out;
  Console con(in, out);
  Channels ch(con);
  // Four words make a 16-byte record, so record n starts at byte (n - 1) * 16.
  ch.open(22, dir.str("gauge.bin"), OpenStatus::Replace, Access::Direct, 4);
  ch.write_rec(22, 1, {int32_t{6123456}});
  ch.write_rec(22, 2, {int32_t{-2}});
  ch.write_rec(22, 5, {-99.99f});  // records 3 and 4 are skipped over
  ch.close(22);

  const Bytes b = slurp_bytes(dir.path() / "gauge.bin");
  // Record 5 ends at byte 80 though only three records were written. This is an ASSERT because the
  // slices below would run past a shorter buffer.
  ASSERT_EQ(b.size(), 5u * 16u);
  const Bytes zeros12(12, 0);
  EXPECT_EQ(slice(b, 0, 4), (Bytes{0xC0, 0x6F, 0x5D, 0x00}));  // 6123456 = 0x005D6FC0
  EXPECT_EQ(slice(b, 4, 12), zeros12);
  // Record 2 starts at byte 16 and holds -2 in two's complement, low byte first.
  EXPECT_EQ(slice(b, 16, 4), (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
  // Records 3 and 4, bytes 32 to 63, were skipped and must be filled with zeros.
  EXPECT_EQ(slice(b, 32, 32), Bytes(32, 0));
  // -99.99 in IEEE single precision, little-endian, then the rest of the record zero.
  EXPECT_EQ(slice(b, 64, 4), (Bytes{0xE1, 0xFA, 0xC7, 0xC2}));
  EXPECT_EQ(slice(b, 68, 12), zeros12);
}

TEST(RecordFile, ValuesRoundTripAndMisfitsFail) {
  ScratchDir dir;
  RecordFile f;
  ASSERT_TRUE(f.open(dir.str("r.bin"), 3, true, true));
  EXPECT_EQ(f.record_bytes(), 12);
  // Three values of 4 bytes fill the 12-byte record exactly.
  EXPECT_EQ(f.write(2, {int32_t{-7}, 1.5f, L4(true)}), IoStat::Ok);
  EXPECT_EQ(f.write(3, {0.1}), IoStat::Ok);                 // a double takes two words
  EXPECT_EQ(f.write(4, {0.1, 1.0f, 2.0f}), IoStat::Error);  // 16 bytes do not fit 12
  // Record numbers start at 1, so 0 is refused here, and -1 is refused by the read further down.
  EXPECT_EQ(f.write(0, {int32_t{1}}), IoStat::Error);
  // The highest record written is 3; the two refused writes must not lengthen the file.
  EXPECT_EQ(f.record_count(), 3);

  int32_t i = 0;
  float r = 0;
  L4 l;
  double d = 0;
  EXPECT_EQ(f.read(2, {i, r, l}), IoStat::Ok);
  EXPECT_EQ(i, -7);
  EXPECT_EQ(r, 1.5f);
  EXPECT_TRUE(l);
  EXPECT_EQ(f.read(3, {d}), IoStat::Ok);
  EXPECT_EQ(d, 0.1);
  EXPECT_EQ(f.read(1, {i, r}), IoStat::Ok);  // the record skipped over reads as zeros
  EXPECT_EQ(i, 0);
  EXPECT_EQ(r, 0.0f);
  EXPECT_EQ(f.read(4, {i}), IoStat::End);
  // Two doubles need 16 bytes and the record has 12. A list that does not fit is an Error even
  // though the record exists, whereas a record past the end is End.
  EXPECT_EQ(f.read(2, {d, d}), IoStat::Error);
  EXPECT_EQ(f.read(-1, {i}), IoStat::Error);
  f.close();
  // Checked after the close, when buffered writes have had their last chance to fail.
  EXPECT_TRUE(f.good());

  RecordFile g;
  EXPECT_FALSE(g.open(dir.str("r.bin"), 0, false, false));
  EXPECT_FALSE(g.open(dir.str(), 3, false, true));  // a directory
  EXPECT_FALSE(g.open(dir.str("missing.bin"), 3, false, false));
}

TEST(RecordFile, ShortLastRecordReadsZerosOnlyAsBytes) {
  ScratchDir dir;
  // The length is given because the text contains zero bytes, at which a plain C string would
  // stop.
  test::spit(dir.path() / "cut.bin", std::string("\x01\x00\x00\x00\x02\x00", 6));
  RecordFile f;
  ASSERT_TRUE(f.open(dir.str("cut.bin"), 2, false, false));
  // Records are 8 bytes and the file has 6, so it holds no whole record; the count leaves the
  // partial one out, though its first value can still be read.
  EXPECT_EQ(f.record_count(), 0);
  int32_t a = 9, b = 9;
  EXPECT_EQ(f.read(1, {a}), IoStat::Ok);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(f.read(1, {a, b}), IoStat::End);  // the second value is not in the file
  // Filled with 0x55 first, so that zeros in the last two bytes show that read_bytes wrote them.
  std::vector<std::byte> raw(8, std::byte{0x55});
  EXPECT_EQ(f.read_bytes(1, raw), IoStat::Ok);
  EXPECT_EQ(raw[4], std::byte{2});
  EXPECT_EQ(raw[6], std::byte{0});
  EXPECT_EQ(raw[7], std::byte{0});
}

TEST(RecordFile, MixedReadsAndWritesSeeEachOther) {
  // Records written, read back, rewritten and extended in an irregular order, against a map.
  ScratchDir dir;
  RecordFile f;
  ASSERT_TRUE(f.open(dir.str("mix.bin"), 1, true, true));
  std::map<int32_t, int32_t> want;
  uint32_t seed = 12345;
  // A simple generator with a fixed seed that relies on unsigned wraparound, so each run repeats
  // the same sequence of steps.
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (int step = 0; step < 20000; ++step) {
    const int32_t rec = static_cast<int32_t>(next() % 3000) + 1;
    if (next() % 3 == 0) {
      // The shift clears the top bit, so the stored values are not negative and cannot equal the
      // -1 that v starts with in the read branch.
      const int32_t v = static_cast<int32_t>(next() >> 1);
      ASSERT_EQ(f.write(rec, {v}), IoStat::Ok);
      want[rec] = v;
    } else {
      int32_t v = -1;
      const IoStat st = f.read(rec, {v});
      // The file ends at the highest record written so far. Above it a read gives End; below it a
      // record not yet written reads as 0.
      const int32_t top = want.empty() ? 0 : want.rbegin()->first;
      if (rec > top) {
        ASSERT_EQ(st, IoStat::End) << "record " << rec;
      } else {
        ASSERT_EQ(st, IoStat::Ok) << "record " << rec;
        ASSERT_EQ(v, want.count(rec) ? want[rec] : 0) << "record " << rec;
      }
    }
  }
  f.close();
  ASSERT_TRUE(f.good());
  // Reopened without emptying, to check that the values reached the file and not just a buffer.
  ASSERT_TRUE(f.open(dir.str("mix.bin"), 1, false, false));
  for (const auto& [rec, v] : want) {
    int32_t got = -1;
    ASSERT_EQ(f.read(rec, {got}), IoStat::Ok);
    EXPECT_EQ(got, v);
  }
}

TEST(RecordFile, ReadErrorIsNoEndOfFile) {
  // A file that claims 4096 bytes but whose reads fail (a sysfs attribute the loopback device
  // cannot answer): the failure must not pass for the end of the file.
  const char* path = "/sys/class/net/lo/speed";
  std::FILE* probe = std::fopen(path, "rb");
  if (probe == nullptr) GTEST_SKIP() << "no " << path;
  char c;
  errno = 0;
  // A short read alone could also mean the end of the file; ferror tells the two apart.
  const bool fails = std::fread(&c, 1, 1, probe) == 0 && std::ferror(probe);
  // The text is taken before fclose, which may change errno. The report expected below must give
  // this same reason.
  const std::string why = std::strerror(errno);
  std::fclose(probe);
  if (!fails) GTEST_SKIP() << path << " can be read here";

  RecordFile f;
  // The open succeeds, so the failure can only show once a record is read.
  ASSERT_TRUE(f.open(path, 1, false, false));
  int32_t v = 0;
  EXPECT_EQ(f.read(1, {v}), IoStat::Error);
  EXPECT_FALSE(f.error().empty());

  std::istringstream in;
  std::ostringstream out;
  Console con(in, out);
  Channels ch(con);
  ch.open(32, path, OpenStatus::Old, Access::Direct, 1);
  try {
    ch.read_rec(32, 1, {v});
    FAIL() << "the read went on";
  } catch (const ProgramEnd& e) {
    EXPECT_NE(e.status, 0);
  }
  EXPECT_EQ(out.str(), "I/O error on channel 32, file " + std::string(path) +
                           ": cannot read record 1 (" + why + ")\n" + kTerminatedNoOutput + "\n");
}

TEST(RecordFile, UnknownKeepsRecordsAndReplaceEmpties) {
  ScratchDir dir;
  std::istringstream in;
  std::ostringstream out;
  Console con(in, out);
  Channels ch(con);
  ch.open(40, dir.str("s.bin"), OpenStatus::New, Access::Direct, 2);
  for (int32_t r = 1; r <= 10; ++r) ch.write_rec(40, r, {r, r * 10});
  ch.close(40);
  ch.open(40, dir.str("s.bin"), OpenStatus::Unknown, Access::Direct, 2);
  // One value is written to a two-word record, so the second word becomes 0 and the old 30 is
  // lost; the rest of a record is not kept.
  ch.write_rec(40, 3, {int32_t{-3}});
  int32_t a = 0, b = 0;
  ch.read_rec(40, 10, {a, b});
  EXPECT_EQ(a, 10);
  EXPECT_EQ(b, 100);
  ch.read_rec(40, 3, {a, b});
  EXPECT_EQ(a, -3);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(ch.record(40).record_count(), 10);
  // The channel is still open here; Replace closes it, empties the file and leaves no record to
  // read.
  ch.open(40, dir.str("s.bin"), OpenStatus::Replace, Access::Direct, 2);
  EXPECT_EQ(ch.record(40).record_count(), 0);
  EXPECT_EQ(ch.try_read_rec(40, 1, {a}), IoStat::End);
}

TEST(RecordFile, UntestedReadBeyondTheEndEndsTheRun) {
  ScratchDir dir;
  std::istringstream in;
  std::ostringstream out;
  Console con(in, out);
  Channels ch(con);
  const std::string path = dir.str("obs") + "\\flowdata\\creek.bin";
  std::filesystem::create_directories(dir.path() / "obs" / "flowdata");
  ch.open(31, path, OpenStatus::Replace, Access::Direct, 4);
  // Writing record 4 makes the file four records long, so record 9 below lies past its end.
  ch.write_rec(31, 4, {int32_t{1}});
  float v = 0;
  try {
    ch.read_rec(31, 9, {v});
    FAIL() << "the read went on";
  } catch (const ProgramEnd& e) {
    EXPECT_NE(e.status, 0);
  }
  const std::string text = out.str();
  // The report shows the path with its backslashes as passed in, though the file was opened under
  // its native form.
  EXPECT_EQ(text, "I/O error on channel 31, file " + path +
                      ": record 9 lies beyond the end of the file\n" + kTerminatedNoOutput + "\n");
}

}  // namespace
}  // namespace brimot::io
