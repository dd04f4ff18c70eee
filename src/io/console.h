#pragma once
// The console: text out, lines in, the bell and a pause. End of input at any prompt or pause
// writes "Programme terminated unsuccessfully.  No output." and ends the program (ProgramEnd
// with a non-zero status), so that nothing loops or hangs on a closed input.
#include <iosfwd>
#include <string>
#include <string_view>

#include "io/format.h"

namespace brimot::io {

class Console : public RecordSource {
 public:
  // std::cin / std::cout for the programs; string streams in tests.
  Console(std::istream& in, std::ostream& out);

  void write(std::string_view text);  // as it stands (a prompt simply has no '\n')
  IoStat next(std::string_view& record) override;  // one line typed; never returns End
  std::string read_line();
  void bell();
  void pause();  // waits for Enter
  void flush();

 private:
  std::istream& in_;
  std::ostream& out_;
  std::string line_;
};

}  // namespace brimot::io
