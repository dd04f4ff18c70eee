#pragma once
// Direct-access binary files: fixed records whose length is counted in 4-byte units, numbered
// from 1; little-endian 32-bit integers and IEEE single (and double) precision values.
// Reads and writes go through one buffer, so records written in order cost no system call each.
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "io/format.h"

namespace brimot::io {

class RecordFile {
 public:
  RecordFile() = default;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  ~RecordFile();

  // Opens the native path with records of `recl_words` x 4 bytes. Returns false on failure
  // (error() tells why); a directory or a record length below 1 is refused.
  bool open(const std::string& native_path, int recl_words, bool truncate, bool create);
  void close();  // flushes; a failure shows in good() and error() afterwards
  bool is_open() const { return f_ != nullptr; }
  int record_bytes() const { return recl_; }

  // Reads the values in order from the start of record `rec`: I4 and R4 take 4 bytes, R8 8.
  // End when the record lies beyond the file, Error when the values do not fit the record.
  IoStat read(int32_t rec, std::span<const In> items);
  IoStat read(int32_t rec, std::initializer_list<In> items) {
    return read(rec, std::span<const In>(items.begin(), items.size()));
  }
  // Writes the values from the start of record `rec` and fills the rest of it with zeros.
  // Error when the values do not fit the record. A record beyond the end extends the file;
  // records skipped over read as zeros.
  IoStat write(int32_t rec, std::span<const Out> items);
  IoStat write(int32_t rec, std::initializer_list<Out> items) {
    return write(rec, std::span<const Out>(items.begin(), items.size()));
  }
  // Raw record bytes (exactly record_bytes() of them are read or written, zero-filled).
  // A record that begins inside the file but is cut short by its end reads zeros past it.
  IoStat read_bytes(int32_t rec, std::span<std::byte> out);
  IoStat write_bytes(int32_t rec, std::span<const std::byte> data);
  // Number of whole records in the file.
  int32_t record_count();
  int64_t size_bytes() const { return size_; }  // written records included
  void flush();

  // False once a write, flush or close has failed since the file was opened.
  bool good() const { return err_ == 0; }
  std::string error() const;  // the reason of the last failure, as the system words it

 private:
  enum class Op { None, Read, Write };
  bool seek(int64_t offset, Op op);
  IoStat put(int32_t rec, const std::byte* data, std::size_t n);
  void note_failure();

  std::FILE* f_ = nullptr;
  int recl_ = 0;
  int64_t size_ = 0;  // bytes in the file, written ones included
  int64_t pos_ = 0;   // stream position as this object left it
  Op last_ = Op::None;
  int err_ = 0;
  bool read_only_ = false;  // opened for reading only: the file may not be written
  int last_err_ = 0;
  std::vector<std::byte> buf_;    // one record
  std::unique_ptr<char[]> sbuf_;  // stdio buffer
};

}  // namespace brimot::io
