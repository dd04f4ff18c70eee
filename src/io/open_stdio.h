#pragma once
// The open step that text and record files share.
#include <cstddef>
#include <cstdio>
#include <string>

namespace brimot::io::detail {

// The stdio buffer of each open file: large enough that millions of short records cost few
// system calls, small enough for the few thousand channels a run may hold open.
inline constexpr std::size_t kBufferBytes = 8 * 1024;

// Opens the native path for reading and writing: `truncate` empties it, `create` makes it when
// missing; a file that may not be written is opened for reading only (`read_only` tells). A
// directory or an empty path is refused. Returns the stream, or nullptr with the reason (an errno
// value) in `err`.
std::FILE* open_stdio(const std::string& native_path, bool truncate, bool create, int& err,
                      bool& read_only);

}  // namespace brimot::io::detail
