#include "io/open_stdio.h"

#include <sys/stat.h>

#include <cerrno>

namespace brimot::io::detail {

std::FILE* open_stdio(const std::string& native_path, bool truncate, bool create, int& err,
                      bool& read_only) {
  err = 0;
  read_only = false;
  if (native_path.empty()) {
    err = ENOENT;
    return nullptr;
  }
  struct stat st {};
  const bool present = ::stat(native_path.c_str(), &st) == 0;
  if (present && S_ISDIR(st.st_mode)) {
    err = EISDIR;
    return nullptr;
  }
  if (!present && !create) {
    err = ENOENT;
    return nullptr;
  }
  std::FILE* f = nullptr;
  if (truncate || !present) {
    f = std::fopen(native_path.c_str(), "w+b");
  } else {
    f = std::fopen(native_path.c_str(), "r+b");
    // A file we may not write is still good for reading.
    if (f == nullptr && (errno == EACCES || errno == EROFS)) {
      f = std::fopen(native_path.c_str(), "rb");
      read_only = f != nullptr;
    }
  }
  if (f == nullptr) err = errno ? errno : EIO;
  return f;
}

}  // namespace brimot::io::detail
