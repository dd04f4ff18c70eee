#pragma once
// Numbered channels: the table that maps a channel number to an open text or record file.
// Channel 5 reads the console and channel 6 writes to it. A failed open, read or write whose
// status the caller does not take ends the run with one report naming the channel and the file
// (ProgramEnd, non-zero status), e.g.
//   I/O error on channel 22, file ..\archive\flowdata\x: file does not exist
//   Programme terminated unsuccessfully.  No output.
// Text writes are buffered; they are flushed on close and before the console is read.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "io/console.h"
#include "io/format.h"
#include "io/record_file.h"
#include "io/text_file.h"

namespace brimot::io {

enum class OpenStatus { Old, New, Unknown, Replace };
enum class Access { Sequential, Direct };

inline constexpr int kConsoleIn = 5;
inline constexpr int kConsoleOut = 6;
// Highest channel number: the channel plan needs a few thousand.
inline constexpr int kMaxChannel = 99999;

class Channels {
 public:
  explicit Channels(Console& console);
  Channels(const Channels&) = delete;
  Channels& operator=(const Channels&) = delete;
  ~Channels();  // closes every file without reporting

  Console& console() { return console_; }

  // Opens `path` (as the system writes it) on `unit`; an open unit is closed first.
  // Old: must exist; New: must not exist; Unknown: created when missing; Replace: emptied.
  // Returns Ok or Error; nothing is reported (open_error() tells why).
  IoStat try_open(int unit, std::string_view path, OpenStatus status,
                  Access access = Access::Sequential, int recl_words = 0);
  // The same; a failure ends the run with a report naming the channel and the file.
  void open(int unit, std::string_view path, OpenStatus status, Access access = Access::Sequential,
            int recl_words = 0);
  const std::string& open_error() const { return open_error_; }  // of the last failed try_open
  // Closing a unit that is not open does nothing; `remove` deletes the file after closing.
  void close(int unit, bool remove = false);
  void close_range(int first, int last);  // every open unit first..last
  void close_all();
  void rewind(int unit);  // a text file back to its first line; a direct file is left as it is
  void flush_all();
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
    std::string path;  // as the system writes it, without trailing blanks
    Access access = Access::Sequential;
    std::unique_ptr<TextFile> text;
    std::unique_ptr<RecordFile> rec;

    bool good() const { return text ? text->good() : rec->good(); }
    std::string error() const { return text ? text->error() : rec->error(); }
  };
  Entry* find(int unit) {
    if (unit < 0 || static_cast<std::size_t>(unit) >= units_.size()) return nullptr;
    Entry& e = units_[static_cast<std::size_t>(unit)];
    return (e.text || e.rec) ? &e : nullptr;
  }
  const Entry* find(int unit) const { return const_cast<Channels*>(this)->find(unit); }
  RecordSource* source(int unit);
  void emit(int unit, std::string_view bytes);
  [[noreturn]] void fail_at(int unit, std::string_view path, int64_t line, std::string_view what);
  void check_written(int unit, const Entry& e);  // ends the run when a write has failed
  [[noreturn]] void fail_text_read(int unit, IoStat st);
  [[noreturn]] void fail_rec(int unit, int32_t rec, IoStat st, bool writing);
  [[noreturn]] void fail_not_text(int unit);

  Console& console_;
  std::vector<Entry> units_;  // indexed by channel number
  std::string buf_;           // reused for every formatted record set
  std::string open_error_;
  std::string open_path_;  // the path of the last try_open
};

}  // namespace brimot::io
