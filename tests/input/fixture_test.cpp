// The binary inputs the fixture writes have the layouts the model reads.
#include "input/fixture.h"

#include <gtest/gtest.h>

#include <string>

#include "io/series_file.h"

namespace brimot::testing {
namespace {

TEST(FixtureFiles, SeriesFileHasFourHeaderRecordsAndOneRecordPerDay) {
  SeriesSpec s;
  s.north = 6123456;
  s.east = 56400123;  // easting with the zone number
  s.first = 32508;
  s.values = {0.5f, -99.99f, 12.25f};
  const std::string b = series_bytes(s);
  // Four header records and three values, 16 bytes each, make 112 bytes.
  ASSERT_EQ(b.size(), 7u * 16u);
  EXPECT_EQ(word_i4(b, 0), 6123456);
  EXPECT_EQ(word_i4(b, 16), 56400123);
  EXPECT_EQ(word_i4(b, 32), 32508);
  // No last day was set, so it is derived: 32508 + 3 - 1.
  EXPECT_EQ(word_i4(b, 48), 32510);
  // The header ends at byte 64, and two more records lead to the third value.
  EXPECT_EQ(word_r4(b, 64 + 32), 12.25f);
  EXPECT_EQ(word_i4(b, 4), 0);                         // the rest of a record is zero
  // Byte 80 opens the record of the second value. Checking its lowest and highest byte pins the
  // byte order, which a round trip through one shared helper could miss.
  EXPECT_EQ(static_cast<unsigned char>(b[80]), 0xE1);  // -99.99 is C2C7FAE1, little-endian
  EXPECT_EQ(static_cast<unsigned char>(b[83]), 0xC2);

  // The series reader of the io layer reads it back.
  TempDir tmp;
  write_file(tmp.path() / "s.bin", b);
  io::Series got;
  ASSERT_EQ(io::read_series((tmp.path() / "s.bin").string(), got), io::IoStat::Ok);
  EXPECT_EQ(got.h.north, 6123456);
  EXPECT_EQ(got.h.last, 32510);
  EXPECT_EQ(got.values, s.values);
}

TEST(FixtureFiles, RainfallFileAndGreennessArchiveHaveRecordsOf16TimesMaxNsub3Bytes) {
  struct Case {
    int32_t nsub;
    std::size_t record;
  };
  // The cases lie below, at and above the floor of three subcatchments; only the last makes the
  // record grow.
  for (const Case c : {Case{1, 48}, Case{3, 48}, Case{4, 64}}) {
    RainfallSpec r;
    r.nsub = c.nsub;
    r.first = 100;
    r.days = {std::vector<float>(static_cast<std::size_t>(c.nsub), 1.5f),
              std::vector<float>(static_cast<std::size_t>(c.nsub), 2.5f)};
    const std::string rb = subcatchment_rainfall_bytes(r);
    ASSERT_EQ(rb.size(), 3 * c.record) << c.nsub;
    EXPECT_EQ(word_i4(rb, 0), c.nsub);
    EXPECT_EQ(word_i4(rb, 4), 100);
    EXPECT_EQ(word_i4(rb, 8), 101);
    // This is the last value of the second day; for nsub 4 the offset is 2 x 64 + 12 = 140.
    EXPECT_EQ(word_r4(rb, 2 * c.record + 4 * (c.nsub - 1)), 2.5f);

    GreennessSpec g;
    g.nsub = c.nsub;
    // A count unlike nsub shows that the header word leaves the record size alone.
    g.count = 7;
    g.first_year = 1990;
    g.years = {std::vector<float>(static_cast<std::size_t>(c.nsub), 0.25f)};
    const std::string gb = greenness_archive_bytes(g);
    ASSERT_EQ(gb.size(), 2 * c.record) << c.nsub;
    EXPECT_EQ(word_i4(gb, 0), 7);
    EXPECT_EQ(word_i4(gb, 4), 1990);
    EXPECT_EQ(word_i4(gb, 8), 1990);
    EXPECT_EQ(word_r4(gb, c.record), 0.25f);
  }
}

}  // namespace
}  // namespace brimot::testing
