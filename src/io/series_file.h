#pragma once
// The daily series file: a direct-access file of 16-byte records (4 units of 4 bytes), each
// value in the first four bytes of its record and zero bytes after it. Records 1 to 4 hold the
// northing, the easting, the day number of the first and of the last value (little-endian
// 32-bit integers); record 5 + i holds the REAL*4 value of day first + i. Written by dorvix,
// read by the model's loaders and by quillap.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "io/format.h"

namespace brimot::io {

inline constexpr float kMissing = -99.99f;  // bit pattern C2C7FAE1
inline constexpr int kSeriesRecordBytes = 16;
inline constexpr int kSeriesRecordWords = kSeriesRecordBytes / 4;
inline constexpr int kSeriesHeaderRecords = 4;

struct SeriesHeader {
  int32_t north = 0;
  int32_t east = 0;
  int32_t first = 0;  // day number of the first value (record 3)
  int32_t last = 0;   // day number of the last value (record 4)
};

struct Series {
  SeriesHeader h;
  std::vector<float> values;  // values[n] is the value of day h.first + n
};

// Number of value records the header announces: last - first + 1, or 0 when last < first.
// A header with first == last announces one value, which the converter's file without data
// does not hold (read_series accepts that file with no value).
int64_t announced_values(const SeriesHeader& h);

// The day number of the last value that a series file of `records` whole records holds:
// first + records - 5, before the first day when it holds no value.
int64_t last_day_held(const SeriesHeader& h, int64_t records);

// Whether a series file of `records` whole records holds every value its header announces. The
// converter's file without data (records 3 and 4 equal, no value record) holds what it
// announces: nothing.
bool holds_announced_values(const SeriesHeader& h, int64_t records);

// Whether the file is the converter's file without data.
inline bool is_without_data(const SeriesHeader& h, int64_t records) {
  return h.first == h.last && records == kSeriesHeaderRecords;
}

// Reads the whole file. Paths as the system writes them (backslashes allowed).
// Ok: header and every announced value read. A file whose records 3 and 4 are equal and that
// ends after record 4 is Ok with no value (the converter's file without data).
// End: the file is shorter than its header says (s holds what was there), or shorter than
// the four header records. Error: the file cannot be opened or read, or its length is not a
// whole number of records. `why` receives a message naming the file whenever the result is
// not Ok.
IoStat read_series(std::string_view path, Series& s, std::string* why = nullptr);

// Reads records 1 to 4 only. End when the file has fewer than four records; Error when it
// cannot be opened.
IoStat read_series_header(std::string_view path, SeriesHeader& h, std::string* why = nullptr);

// Writes the header and s.values (one record each, in day order) to a temporary file beside
// `path` and renames it into place only when everything was written and flushed; on failure
// the temporary file is removed, an existing file at `path` is left as it was, and false is
// returned. s.values may hold fewer values than the header announces (the converter's file
// without data holds none). The writes go through one buffer: no system call per record.
bool write_series(std::string_view path, const Series& s, std::string* why = nullptr);

}  // namespace brimot::io
