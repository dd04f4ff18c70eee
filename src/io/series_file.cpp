#include "io/series_file.h"

#include <unistd.h>

#include <algorithm>
#include <climits>

#include "io/platform.h"
#include "io/record_file.h"
#include "io/types.h"

namespace brimot::io {

namespace {

void tell(std::string* why, std::string_view path, std::string_view what) {
  if (why == nullptr) return;
  *why = "Series file ";
  *why += rtrim(path);
  *why += ": ";
  *why += what;
}

// Opens an existing series file for reading; its size in bytes goes to `bytes`.
IoStat open_for_reading(std::string_view path, RecordFile& f, int64_t& bytes, std::string* why) {
  const std::string native = platform::native_path(path);
  if (!f.open(native, kSeriesRecordWords, /*truncate=*/false, /*create=*/false)) {
    tell(why, path, "cannot be opened (" + f.error() + ")");
    return IoStat::Error;
  }
  bytes = f.size_bytes();
  if (bytes % kSeriesRecordBytes != 0) {
    tell(why, path,
         "its length of " + std::to_string(bytes) + " bytes is not a whole number of " +
             std::to_string(kSeriesRecordBytes) + "-byte records");
    return IoStat::Error;
  }
  return IoStat::Ok;
}

IoStat read_header(std::string_view path, RecordFile& f, int64_t records, SeriesHeader& h,
                   std::string* why) {
  if (records < kSeriesHeaderRecords) {
    tell(why, path,
         "holds " + std::to_string(records) + " records, fewer than the " +
             std::to_string(kSeriesHeaderRecords) + " header records");
    return IoStat::End;
  }
  int32_t* fields[kSeriesHeaderRecords] = {&h.north, &h.east, &h.first, &h.last};
  for (int r = 0; r < kSeriesHeaderRecords; ++r) {
    if (f.read(r + 1, {*fields[r]}) != IoStat::Ok) {
      tell(why, path, "record " + std::to_string(r + 1) + " cannot be read (" + f.error() + ")");
      return IoStat::Error;
    }
  }
  return IoStat::Ok;
}

}  // namespace

int64_t announced_values(const SeriesHeader& h) {
  const int64_t n = static_cast<int64_t>(h.last) - h.first + 1;
  return n > 0 ? n : 0;
}

int64_t last_day_held(const SeriesHeader& h, int64_t records) {
  return int64_t{h.first} + (records - kSeriesHeaderRecords) - 1;
}

bool holds_announced_values(const SeriesHeader& h, int64_t records) {
  if (records < kSeriesHeaderRecords) return false;
  return is_without_data(h, records) || records - kSeriesHeaderRecords >= announced_values(h);
}

IoStat read_series_header(std::string_view path, SeriesHeader& h, std::string* why) {
  RecordFile f;
  int64_t bytes = 0;
  if (const IoStat st = open_for_reading(path, f, bytes, why); st != IoStat::Ok) {
    // A cut-off last record does not stop a reader that needs the header only.
    if (!f.is_open()) return st;
  }
  return read_header(path, f, bytes / kSeriesRecordBytes, h, why);
}

IoStat read_series(std::string_view path, Series& s, std::string* why) {
  s = Series{};
  RecordFile f;
  int64_t bytes = 0;
  if (const IoStat st = open_for_reading(path, f, bytes, why); st != IoStat::Ok) return st;
  const int64_t records = bytes / kSeriesRecordBytes;
  if (const IoStat st = read_header(path, f, records, s.h, why); st != IoStat::Ok) return st;

  const int64_t want = announced_values(s.h);
  const int64_t held = records - kSeriesHeaderRecords;
  if (is_without_data(s.h, records)) return IoStat::Ok;
  const int64_t n = std::min(want, held);
  s.values.resize(static_cast<std::size_t>(n));
  for (int64_t i = 0; i < n; ++i) {
    const auto rec = static_cast<int32_t>(kSeriesHeaderRecords + 1 + i);
    if (f.read(rec, {s.values[static_cast<std::size_t>(i)]}) != IoStat::Ok) {
      s.values.resize(static_cast<std::size_t>(i));
      tell(why, path, "record " + std::to_string(rec) + " cannot be read (" + f.error() + ")");
      return IoStat::Error;
    }
  }
  if (held < want) {
    tell(why, path,
         "ends after " + std::to_string(held) + " of the " + std::to_string(want) +
             " daily values its header announces");
    return IoStat::End;
  }
  return IoStat::Ok;
}

bool write_series(std::string_view path, const Series& s, std::string* why) {
  const std::string native = platform::native_path(path);
  if (native.empty()) {
    tell(why, path, "no file name");
    return false;
  }
  // Beside the final name, so that the rename stays within one file system.
  if (s.values.size() > static_cast<std::size_t>(INT32_MAX - kSeriesHeaderRecords)) {
    tell(why, path, "too many values for 32-bit record numbers");
    return false;
  }
  const std::string temp = native + ".tmp-" + std::to_string(::getpid());
  RecordFile f;
  if (!f.open(temp, kSeriesRecordWords, /*truncate=*/true, /*create=*/true)) {
    tell(why, path, "cannot be created (" + f.error() + ")");
    return false;
  }
  bool ok = f.write(1, {s.h.north}) == IoStat::Ok && f.write(2, {s.h.east}) == IoStat::Ok &&
            f.write(3, {s.h.first}) == IoStat::Ok && f.write(4, {s.h.last}) == IoStat::Ok;
  int32_t rec = kSeriesHeaderRecords + 1;
  for (std::size_t i = 0; ok && i < s.values.size(); ++i, ++rec) {
    ok = f.write(rec, {s.values[i]}) == IoStat::Ok;
  }
  if (ok) f.close();
  if (!ok || !f.good()) {
    tell(why, path, "cannot be written (" + f.error() + ")");
    f.close();
    platform::remove_file(temp);
    return false;
  }
  if (!platform::rename_file(temp, native)) {
    tell(why, path, "cannot be put in place of its temporary file " + temp);
    platform::remove_file(temp);
    return false;
  }
  return true;
}

}  // namespace brimot::io
