#pragma once
// Numbered channels: the table that maps a channel number to an open text or record file.
// Channel 5 reads the console and channel 6 writes to it. A failed open, read or write whose
// status the caller does not take ends the run with one report naming the channel and the file
// (ProgramEnd, non-zero status).
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "io/console.h"
#include "io/format.h"
#include "io/record_file.h"
#include "io/text_file.h"

namespace brimot::io {

enum class OpenStatus { Old, New, Unknown, Replace };
enum class Access { Sequential, Direct };

inline constexpr int kConsoleIn = 5;
inline constexpr int kConsoleOut = 6;

class Channels {
 public:
  explicit Channels(Console& console) : console_(console) {}
  Channels(const Channels&) = delete;
  Channels& operator=(const Channels&) = delete;

  Console& console() { return console_; }

  // Opens `path` (as the system writes it) on `unit`; an open unit is closed first.
  // Old: must exist; New: must not exist; Unknown: created when missing; Replace: emptied.
  // Returns Ok or Error; nothing is reported.
  IoStat try_open(int unit, std::string_view path, OpenStatus status,
                  Access access = Access::Sequential, int recl_words = 0);
  // The same; a failure ends the run with a report naming the channel and the file.
  void open(int unit, std::string_view path, OpenStatus status,
            Access access = Access::Sequential, int recl_words = 0);
  void close(int unit, bool remove = false);
  void close_range(int first, int last);  // every open unit first..last
  void close_all();
  void rewind(int unit);
  bool is_open(int unit) const;
  std::string_view name(int unit) const;  // the path as given to open

  TextFile& text(int unit);
  RecordFile& record(int unit);

  // Formatted write of a record set to a unit (6: the console).
  void write(int unit, std::string_view fmt, std::initializer_list<Out> items);
  void write(int unit, std::string_view fmt, std::span<const Out> items);
  void write_list(int unit, std::initializer_list<Out> items);
  void write_raw(int unit, std::string_view text);

  // Reads with a status the caller tests.
  IoStat try_read(int unit, std::string_view fmt, std::initializer_list<In> items);
  IoStat try_read_list(int unit, std::initializer_list<In> items);
  IoStat try_read_list(int unit, std::span<const In> items);
  IoStat try_read_line(int unit, std::string& line);  // one record as it stands
  IoStat try_read_rec(int unit, int32_t rec, std::initializer_list<In> items);
  // Reads whose failure (end of file included) ends the run with the report.
  void read(int unit, std::string_view fmt, std::initializer_list<In> items);
  void read_list(int unit, std::initializer_list<In> items);
  void read_rec(int unit, int32_t rec, std::initializer_list<In> items);
  void write_rec(int unit, int32_t rec, std::initializer_list<Out> items);
  void write_rec(int unit, int32_t rec, std::span<const Out> items);

  // Writes the fatal I/O report for `unit` and ends the program.
  [[noreturn]] void fail(int unit, std::string_view what);

 private:
  struct Entry {
    std::string path;
    Access access;
    std::unique_ptr<TextFile> text;
    std::unique_ptr<RecordFile> rec;
  };
  RecordSource& source(int unit);
  Console& console_;
  std::unordered_map<int, Entry> units_;
  std::string buf_;
};

}  // namespace brimot::io
