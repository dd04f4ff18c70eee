#pragma once
// The end of a program from deep inside it: thrown after the closing line has been written,
// caught by each program's main, which returns the status.
namespace brimot::io {

struct ProgramEnd {
  int status;  // process exit status: 0 normal end or user cancel, non-zero after a fatal report
};

// The closing line of every fatal end.
inline constexpr const char* kTerminatedNoOutput =
    "Programme terminated unsuccessfully.  No output.";

}  // namespace brimot::io
