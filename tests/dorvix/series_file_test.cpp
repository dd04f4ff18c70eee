// The series file: 16-byte records, four header records, one value per day.
#include "io/series_file.h"

#include <bit>

#include "dorvix_fixture.h"

namespace brimot::testing {
namespace {

TEST(SeriesFile, MissingValueHasItsBitPattern) {
  EXPECT_EQ(std::bit_cast<uint32_t>(io::kMissing), 0xC2C7FAE1u);
}

TEST(SeriesFile, WritesSixteenByteRecordsLittleEndianWithZeroPadding) {
  TempDir t;
  const fs::path p = t.path() / "s1.bin";
  io::Series s;
  s.h = {6120000, 400000, 27029, 27031};
  s.values = {12.5f, io::kMissing, 0.25f};
  ASSERT_TRUE(io::write_series(p.string(), s));

  const std::string b = read_file(p);
  ASSERT_EQ(b.size(), 16u * 7);
  // Record 1: 6120000 = 0x005D6240, little-endian, then 12 zero bytes.
  const std::string rec1("\x40\x62\x5d\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 16);
  EXPECT_EQ(b.substr(0, 16), rec1);
  // Record 6 holds -99.99: C2C7FAE1 stored as E1 FA C7 C2.
  EXPECT_EQ(b.substr(80, 4), std::string("\xe1\xfa\xc7\xc2", 4));
  const Decoded d = decode(p);
  EXPECT_TRUE(d.padding_zero);
  EXPECT_EQ(d.first, 27029);
  EXPECT_EQ(d.last, 27031);
  EXPECT_EQ(d.values, (std::vector<float>{12.5f, io::kMissing, 0.25f}));
  // Nothing is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(t.path()), fs::directory_iterator()), 1);
}

TEST(SeriesFile, ReadsBackWhatWasWritten) {
  TempDir t;
  const std::string p = (t.path() / "x.bin").string();
  struct Case {
    const char* what;
    io::SeriesHeader h;
    std::vector<float> values;
    std::size_t bytes;
  };
  const Case cases[] = {
      {"three days", {1, 2, 100, 102}, {1.f, 2.f, 3.f}, 16 * 7},
      {"one day: equal records 3 and 4 with one value", {1, 2, 100, 100}, {7.5f}, 16 * 5},
      {"no data: equal records 3 and 4, no value", {1, 2, 0, 0}, {}, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    io::Series s{c.h, c.values};
    ASSERT_TRUE(io::write_series(p, s));
    EXPECT_EQ(fs::file_size(p), c.bytes);
    io::Series back;
    ASSERT_EQ(io::read_series(p, back), io::IoStat::Ok);
    EXPECT_EQ(back.h.north, c.h.north);
    EXPECT_EQ(back.h.east, c.h.east);
    EXPECT_EQ(back.h.first, c.h.first);
    EXPECT_EQ(back.h.last, c.h.last);
    EXPECT_EQ(back.values, c.values);
    io::SeriesHeader h;
    ASSERT_EQ(io::read_series_header(p, h), io::IoStat::Ok);
    EXPECT_EQ(h.last, c.h.last);
  }
}

TEST(SeriesFile, FirstAndLastDayAreRecordFiveAndTheLastRecord) {
  TempDir t;
  const fs::path p = t.path() / "x.bin";
  io::Series s{{0, 0, 36218, 36220}, {1.f, 2.f, 3.f}};  // 28 Feb to 1 Mar 2000
  ASSERT_TRUE(io::write_series(p.string(), s));
  const std::string b = read_file(p);
  float v5, v7;
  std::memcpy(&v5, b.data() + 16 * 4, 4);
  std::memcpy(&v7, b.data() + 16 * 6, 4);
  EXPECT_EQ(v5, 1.f);
  EXPECT_EQ(v7, 3.f);
  EXPECT_EQ(b.size(), 16u * (36220 - 36218 + 5));
}

TEST(SeriesFile, BadFilesAreReportedNamingTheFile) {
  TempDir t;
  auto raw = [&](const std::string& name, std::initializer_list<int32_t> words) {
    std::string b;
    for (int32_t w : words) {
      char rec[16] = {};
      std::memcpy(rec, &w, 4);
      b.append(rec, 16);
    }
    write_file(t.path() / name, b);
    return (t.path() / name).string();
  };
  struct Case {
    const char* what;
    std::string path;
    io::IoStat want;
    std::size_t values;
  };
  const std::string cut = raw("cut.bin", {1, 2, 10, 13, 5, 6});
  const std::string odd = raw("odd.bin", {1, 2, 10, 10});
  {
    std::ofstream f(odd, std::ios::app | std::ios::binary);
    f << "xyz";
  }
  const Case cases[] = {
      {"shorter than its header says", cut, io::IoStat::End, 2},
      {"fewer than four records", raw("short.bin", {1, 2, 3}), io::IoStat::End, 0},
      {"length not a whole number of records", odd, io::IoStat::Error, 0},
      {"missing", (t.path() / "none.bin").string(), io::IoStat::Error, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    io::Series s;
    std::string why;
    EXPECT_EQ(io::read_series(c.path, s, &why), c.want);
    EXPECT_EQ(s.values.size(), c.values);
    EXPECT_NE(why.find(c.path), std::string::npos) << why;
  }
}

TEST(SeriesFile, FailedWriteLeavesNoTemporaryAndKeepsWhatWasThere) {
  TempDir t;
  // The final name is taken by a directory that a rename cannot replace.
  const fs::path target = t.path() / "busy.bin";
  fs::create_directories(target / "inside");
  io::Series s{{1, 2, 3, 4}, {1.f, 2.f}};
  std::string why;
  EXPECT_FALSE(io::write_series(target.string(), s, &why));
  EXPECT_NE(why.find("busy.bin"), std::string::npos) << why;
  EXPECT_TRUE(fs::is_directory(target / "inside"));
  EXPECT_EQ(std::distance(fs::directory_iterator(t.path()), fs::directory_iterator()), 1);

  // A directory that does not exist: nothing is created.
  EXPECT_FALSE(io::write_series((t.path() / "no" / "x.bin").string(), s, &why));
  EXPECT_FALSE(fs::exists(t.path() / "no"));
}

TEST(SeriesFile, ReplacesAnExistingFileWhole) {
  TempDir t;
  const std::string p = (t.path() / "x.bin").string();
  ASSERT_TRUE(io::write_series(p, {{1, 2, 10, 19}, std::vector<float>(10, 1.f)}));
  ASSERT_TRUE(io::write_series(p, {{3, 4, 0, 0}, {}}));
  EXPECT_EQ(fs::file_size(p), 64u);
}

TEST(SeriesFile, AnnouncedValues) {
  EXPECT_EQ(io::announced_values({0, 0, 10, 12}), 3);
  EXPECT_EQ(io::announced_values({0, 0, 10, 10}), 1);
  EXPECT_EQ(io::announced_values({0, 0, 10, 9}), 0);
  EXPECT_EQ(io::announced_values({0, 0, INT32_MIN, INT32_MAX}), int64_t{1} << 32);
}

// Whether a file of so many whole records holds what its header announces, and the last day it
// holds: the converter's file without data is whole; one value short is not.
TEST(SeriesFile, HoldsAnnouncedValues) {
  struct Case {
    io::SeriesHeader h;
    int64_t records;
    bool whole;
    int64_t last_held;
  };
  const Case cases[] = {
      {{0, 0, 10, 12}, 7, true, 12},   // records 5 to 7 for days 10 to 12
      {{0, 0, 10, 12}, 6, false, 11},  // day 12 absent
      {{0, 0, 10, 12}, 4, false, 9},   // no value at all
      {{0, 0, 10, 12}, 9, true, 14},   // records beyond the period do no harm
      {{0, 0, 10, 10}, 4, true, 9},    // the converter's file without data
      {{0, 0, 10, 10}, 5, true, 10},   // a series of one day
      {{0, 0, 10, 9}, 4, true, 9},     // a period that ends before it begins announces none
      {{0, 0, 10, 12}, 3, false, 8},   // not even the header
      {{0, 0, INT32_MIN, INT32_MAX}, INT32_MAX, false, int64_t{INT32_MIN} + INT32_MAX - 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.records);
    EXPECT_EQ(io::holds_announced_values(c.h, c.records), c.whole);
    EXPECT_EQ(io::last_day_held(c.h, c.records), c.last_held);
  }
}

}  // namespace
}  // namespace brimot::testing
