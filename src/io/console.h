#pragma once
// The console: text out, lines in, the bell and a pause. End of input at any prompt or pause
// (the pause after a cancel excepted) writes "Programme terminated unsuccessfully.  No output."
// and ends the program (ProgramEnd with a non-zero status), so that nothing loops or hangs on a
// closed input.
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "io/format.h"

namespace brimot::io {

class Console : public RecordSource {
 public:
  // std::cin / std::cout for the programs; string streams in tests.
  Console(std::istream& in, std::ostream& out);

  void write(std::string_view text);               // as it stands (a prompt simply has no '\n')
  IoStat next(std::string_view& record) override;  // one line typed; never returns End
  std::string read_line();
  void bell();
  void pause();  // waits for Enter
  // The pause after a cancel by the user: the program ends either way, so the end of the input
  // ends the wait and nothing else (no closing line, no failure).
  void pause_after_cancel();
  void flush();

  // Writes `report` (may be empty) on a line of its own, then the closing line
  // "Programme terminated unsuccessfully.  No output.", and ends the program with status 1.
  [[noreturn]] void fail(std::string_view report);

  // Called before every read of the console, so that the files written so far are complete
  // while the user is asked something (the channel table flushes its files here).
  void set_before_read(std::function<void()> hook) { before_read_ = std::move(hook); }

 private:
  void await_input();

  std::istream& in_;
  std::ostream& out_;
  std::string line_;
  bool line_open_ = false;  // the last text written did not end its line (a prompt)
  std::function<void()> before_read_;
};

}  // namespace brimot::io
