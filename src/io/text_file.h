#pragma once
// A sequential text file: records are lines; "\r\n" reads like "\n". Writes are buffered.
#include <cstdio>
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
  // Returns false when it cannot be opened.
  bool open(const std::string& native_path, bool truncate, bool create);
  void close();
  bool is_open() const { return f_ != nullptr; }

  IoStat next(std::string_view& record) override;  // the next line
  void write(std::string_view bytes);               // appends bytes (records hold their '\n')
  void rewind();
  void flush();

 private:
  std::FILE* f_ = nullptr;
  bool writing_ = false;
  std::string line_;
};

}  // namespace brimot::io
