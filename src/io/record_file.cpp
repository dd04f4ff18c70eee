#include "io/record_file.h"

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstring>

#include "io/open_stdio.h"

namespace brimot::io {

namespace {

// Stored values are little-endian whatever the machine.
template <class T>
void store(std::byte* p, T v) {
  std::memcpy(p, &v, sizeof v);
  if constexpr (std::endian::native == std::endian::big) std::reverse(p, p + sizeof v);
}

template <class T>
T load(const std::byte* p) {
  std::byte b[sizeof(T)];
  std::memcpy(b, p, sizeof b);
  if constexpr (std::endian::native == std::endian::big) std::reverse(b, b + sizeof b);
  T v;
  std::memcpy(&v, b, sizeof v);
  return v;
}

std::size_t out_bytes(const Out& o) {
  switch (o.kind) {
    case Out::Kind::R8:
      return 8;
    case Out::Kind::Text:
      return o.s.size();
    default:
      return 4;
  }
}

std::size_t in_bytes(const In& v) {
  switch (v.kind) {
    case In::Kind::R8:
      return 8;
    case In::Kind::Text:
      return static_cast<std::size_t>(v.len < 0 ? -v.len : v.len);
    default:
      return 4;
  }
}

}  // namespace

RecordFile::~RecordFile() { close(); }

bool RecordFile::open(const std::string& native_path, int recl_words, bool truncate, bool create) {
  close();
  err_ = last_err_ = 0;
  if (recl_words < 1 || recl_words > INT_MAX / 4) {
    last_err_ = EINVAL;
    return false;
  }
  std::FILE* f = detail::open_stdio(native_path, truncate, create, last_err_, read_only_);
  if (f == nullptr) return false;
  struct stat st {};
  if (::fstat(::fileno(f), &st) != 0) {
    last_err_ = errno ? errno : EIO;
    std::fclose(f);
    return false;
  }
  if (!sbuf_) sbuf_ = std::make_unique_for_overwrite<char[]>(detail::kBufferBytes);
  std::setvbuf(f, sbuf_.get(), _IOFBF, detail::kBufferBytes);
  f_ = f;
  recl_ = recl_words * 4;
  size_ = static_cast<int64_t>(st.st_size);
  pos_ = 0;
  last_ = Op::None;
  buf_.assign(static_cast<std::size_t>(recl_), std::byte{0});
  return true;
}

void RecordFile::close() {
  if (f_ == nullptr) return;
  errno = 0;
  if (std::fclose(f_) != 0 && last_ == Op::Write) note_failure();
  f_ = nullptr;
  last_ = Op::None;
}

void RecordFile::note_failure() {
  err_ = errno ? errno : EIO;
  last_err_ = err_;
}

std::string RecordFile::error() const { return last_err_ ? std::strerror(last_err_) : ""; }

bool RecordFile::seek(int64_t offset, Op op) {
  // A stream switching between reading and writing needs a positioning call; moving on in
  // the same direction from where the last record ended needs none.
  if (last_ == op && pos_ == offset) return true;
  errno = 0;
  if (::fseeko(f_, static_cast<off_t>(offset), SEEK_SET) != 0) {
    note_failure();
    last_ = Op::None;
    return false;
  }
  pos_ = offset;
  last_ = op;
  return true;
}

IoStat RecordFile::read_bytes(int32_t rec, std::span<std::byte> out) {
  if (f_ == nullptr || rec < 1) return IoStat::Error;
  const int64_t off = static_cast<int64_t>(rec - 1) * recl_;
  if (off >= size_) return IoStat::End;
  const std::size_t avail = static_cast<std::size_t>(std::min<int64_t>(recl_, size_ - off));
  if (!seek(off, Op::Read)) return IoStat::Error;
  errno = 0;
  const std::size_t got = std::fread(buf_.data(), 1, avail, f_);
  pos_ += static_cast<int64_t>(got);
  if (got != avail) {
    // A failed read is no end of file; a file cut short under us is.
    const bool failed = std::ferror(f_) != 0;
    if (failed) last_err_ = errno ? errno : EIO;
    std::clearerr(f_);
    last_ = Op::None;
    return failed ? IoStat::Error : IoStat::End;
  }
  std::fill(buf_.begin() + static_cast<std::ptrdiff_t>(avail), buf_.end(), std::byte{0});
  const std::size_t n = std::min(out.size(), buf_.size());
  std::copy_n(buf_.begin(), n, out.begin());
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(n), out.end(), std::byte{0});
  return IoStat::Ok;
}

IoStat RecordFile::read(int32_t rec, std::span<const In> items) {
  if (f_ == nullptr || rec < 1) return IoStat::Error;
  std::size_t need = 0;
  for (const In& v : items) need += in_bytes(v);
  if (need > static_cast<std::size_t>(recl_)) return IoStat::Error;
  const int64_t off = static_cast<int64_t>(rec - 1) * recl_;
  if (off + static_cast<int64_t>(need) > size_) return IoStat::End;
  const IoStat st = read_bytes(rec, std::span<std::byte>());
  if (st != IoStat::Ok) return st;
  const std::byte* p = buf_.data();
  for (const In& v : items) {
    switch (v.kind) {
      case In::Kind::I4:
        *static_cast<int32_t*>(v.p) = load<int32_t>(p);
        break;
      case In::Kind::R4:
        *static_cast<float*>(v.p) = load<float>(p);
        break;
      case In::Kind::R8:
        *static_cast<double*>(v.p) = load<double>(p);
        break;
      case In::Kind::L4:
        static_cast<L4*>(v.p)->v = load<int32_t>(p);
        break;
      case In::Kind::Text:
        if (v.len < 0) {
          std::memcpy(v.p, p, static_cast<std::size_t>(-v.len));
        } else {
          static_cast<std::string*>(v.p)->assign(reinterpret_cast<const char*>(p),
                                                 static_cast<std::size_t>(v.len));
        }
        break;
    }
    p += in_bytes(v);
  }
  return IoStat::Ok;
}

IoStat RecordFile::put(int32_t rec, const std::byte* data, std::size_t n) {
  if (f_ == nullptr || rec < 1) return IoStat::Error;
  if (n > static_cast<std::size_t>(recl_)) return IoStat::Error;
  if (read_only_) {
    err_ = last_err_ = EACCES;
    return IoStat::Error;
  }
  if (data != buf_.data()) std::copy_n(data, n, buf_.begin());
  std::fill(buf_.begin() + static_cast<std::ptrdiff_t>(n), buf_.end(), std::byte{0});
  const int64_t off = static_cast<int64_t>(rec - 1) * recl_;
  // Seeking past the end leaves a hole, which reads as zeros: the records in between.
  if (!seek(off, Op::Write)) return IoStat::Error;
  errno = 0;
  const std::size_t put = std::fwrite(buf_.data(), 1, buf_.size(), f_);
  pos_ += static_cast<int64_t>(put);
  if (put != buf_.size()) {
    note_failure();
    last_ = Op::None;
    return IoStat::Error;
  }
  size_ = std::max(size_, pos_);
  return IoStat::Ok;
}

IoStat RecordFile::write_bytes(int32_t rec, std::span<const std::byte> data) {
  return put(rec, data.data(), data.size());
}

IoStat RecordFile::write(int32_t rec, std::span<const Out> items) {
  if (f_ == nullptr || rec < 1) return IoStat::Error;
  std::size_t n = 0;
  for (const Out& o : items) n += out_bytes(o);
  if (n > static_cast<std::size_t>(recl_)) return IoStat::Error;
  std::byte* p = buf_.data();
  for (const Out& o : items) {
    switch (o.kind) {
      case Out::Kind::I4:
      case Out::Kind::L4:
        store<int32_t>(p, o.i);
        break;
      case Out::Kind::R4:
        store<float>(p, o.f);
        break;
      case Out::Kind::R8:
        store<double>(p, o.d);
        break;
      case Out::Kind::Text:
        if (!o.s.empty()) std::memcpy(p, o.s.data(), o.s.size());
        break;
    }
    p += out_bytes(o);
  }
  return put(rec, buf_.data(), n);
}

int32_t RecordFile::record_count() {
  if (f_ == nullptr || recl_ == 0) return 0;
  return static_cast<int32_t>(std::min<int64_t>(size_ / recl_, INT32_MAX));
}

void RecordFile::flush() {
  if (f_ == nullptr || last_ != Op::Write) return;
  errno = 0;
  if (std::fflush(f_) != 0) note_failure();
}

}  // namespace brimot::io
