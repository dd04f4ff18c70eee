#pragma once
// A sequential text file: records are lines; "\r\n" reads like "\n". Writes are buffered.
// As in a sequential file, a write after open, rewind or reads makes the record written the
// file's last: what followed the current position is cut off.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "io/format.h"

namespace brimot::io {

class TextFile : public RecordSource {
 public:
  TextFile() = default;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  ~TextFile() override;

  // Opens the native path; `truncate` empties it, `create` makes it when missing.
  // Returns false when it cannot be opened (error() tells why); a directory is refused.
  bool open(const std::string& native_path, bool truncate, bool create);
  void close();  // flushes; a failure shows in good() and error() afterwards
  bool is_open() const { return f_ != nullptr; }

  IoStat next(std::string_view& record) override;  // the next line
  void write(std::string_view bytes);              // appends bytes (records hold their '\n')
  void rewind();
  void flush();

  // False once a write, flush or close has failed since the file was opened.
  bool good() const { return err_ == 0; }
  // The reason of the last failure (open, read or write), as the system words it.
  std::string error() const;
  // Lines read since the file was opened or rewound: the line of a read that failed.
  int64_t line_number() const { return lines_; }

 private:
  void start_writing();
  void note_failure();

  std::FILE* f_ = nullptr;
  bool writing_ = false;
  bool read_only_ = false;  // opened for reading only: the file may not be written
  int err_ = 0;             // errno of the last failed write, flush or close
  int last_err_ = 0;        // errno of the last failure of any kind
  int64_t lines_ = 0;
  char* line_ = nullptr;  // getline(3) buffer
  std::size_t line_cap_ = 0;
  std::unique_ptr<char[]> buf_;  // stdio buffer
};

}  // namespace brimot::io
