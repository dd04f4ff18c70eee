/*
 * Reads and writes a text file by lines through one stdio stream that lives from open() to
 * close(). The writing_ flag holds the direction of the last transfer; next() and write() switch
 * it, because stdio wants a positioning call between output and input. A failed write stays in
 * err_ until the next open, while last_err_ also takes failures of open and read.
 */
#include "io/text_file.h"

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "io/open_stdio.h"

namespace brimot::io {

TextFile::~TextFile() {
  close();
  // getline allocates this buffer with malloc, so it takes free; it survives close() and serves
  // the next file.
  std::free(line_);
}

bool TextFile::open(const std::string& native_path, bool truncate, bool create) {
  close();
  err_ = last_err_ = 0;
  lines_ = 0;
  writing_ = false;
  std::FILE* f = detail::open_stdio(native_path, truncate, create, last_err_, read_only_);
  if (f == nullptr) return false;
  if (!buf_) buf_ = std::make_unique_for_overwrite<char[]>(detail::kBufferBytes);
  // setvbuf has to precede any other operation on the stream, and buf_ must outlive the stream.
  std::setvbuf(f, buf_.get(), _IOFBF, detail::kBufferBytes);
  f_ = f;
  return true;
}

void TextFile::close() {
  if (f_ == nullptr) return;
  errno = 0;
  if (std::fclose(f_) != 0 && writing_) note_failure();
  f_ = nullptr;
  writing_ = false;
}

void TextFile::note_failure() {
  err_ = errno ? errno : EIO;
  last_err_ = err_;
}

std::string TextFile::error() const { return last_err_ ? std::strerror(last_err_) : ""; }

IoStat TextFile::next(std::string_view& record) {
  if (f_ == nullptr) {
    last_err_ = EBADF;
    return IoStat::Error;
  }
  if (writing_) {
    // Output may not be followed by input without a positioning call; the position is the
    // end of what was written, so the read meets the end of the file.
    if (std::fflush(f_) != 0) note_failure();
    std::fseek(f_, 0, SEEK_CUR);
    writing_ = false;
  }
  errno = 0;
  const ssize_t n = ::getline(&line_, &line_cap_, f_);
  if (n < 0) {
    if (std::ferror(f_)) {
      last_err_ = errno ? errno : EIO;
      std::clearerr(f_);
      return IoStat::Error;
    }
    return IoStat::End;
  }
  std::size_t len = static_cast<std::size_t>(n);
  // "ab\r\n" arrives with n = 4 and leaves len = 2.
  if (len > 0 && line_[len - 1] == '\n') --len;
  if (len > 0 && line_[len - 1] == '\r') --len;
  // The view points into line_, so the next call overwrites it.
  record = std::string_view(line_, len);
  ++lines_;
  return IoStat::Ok;
}

void TextFile::start_writing() {
  // The record written becomes the last one, as in a sequential file: cut off what follows.
  const off_t pos = ::ftello(f_);
  // A pipe has no position and is not cut.
  if (pos >= 0) {
    ::fseeko(f_, pos, SEEK_SET);
    struct stat st {};
    if (::fstat(::fileno(f_), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > pos &&
        ::ftruncate(::fileno(f_), pos) != 0) {
      note_failure();
    }
  }
  writing_ = true;
}

void TextFile::write(std::string_view bytes) {
  if (f_ == nullptr) {
    err_ = last_err_ = EBADF;
    return;
  }
  if (read_only_) {
    err_ = last_err_ = EACCES;
    return;
  }
  if (!writing_) start_writing();
  // An empty write still cuts off what follows, since start_writing has run.
  if (bytes.empty()) return;
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), f_) != bytes.size()) note_failure();
}

void TextFile::rewind() {
  if (f_ == nullptr) return;
  if (writing_) flush();
  ::fseeko(f_, 0, SEEK_SET);
  std::clearerr(f_);
  writing_ = false;
  lines_ = 0;
}

void TextFile::flush() {
  if (f_ == nullptr || !writing_) return;
  errno = 0;
  if (std::fflush(f_) != 0) note_failure();
}

}  // namespace brimot::io
