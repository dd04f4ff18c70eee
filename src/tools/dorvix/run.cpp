// The run of the converter over "dorvix.lst".
#include "io/platform.h"
#include "tools/dorvix/dorvix.h"

namespace brimot {

namespace {

// The longest input name that a list line may give; only a longer one is cut.
constexpr int kMaxNameLength = 4096;

}  // namespace

int run_dorvix(io::Console& console) {
  using namespace dorvix;
  io::Channels ch(console);
  if (!io::platform::exists("dorvix.lst")) {
    ch.write(io::kConsoleOut, "(/,/,'The data input list file, <dorvix.lst> does not exist.')", {});
    ch.write(io::kConsoleOut, "(/,'Program terminated.  No output files created.',/)", {});
    console.pause();
    return 1;
  }
  // Not emptied here: the first inventory line replaces what the file held.
  ch.open(kOutUnit, "dorvix.out", io::OpenStatus::Unknown);
  ch.open(kListUnit, "dorvix.lst", io::OpenStatus::Old);

  Counts counts;
  for (;;) {
    ListEntry e;
    std::string name;
    // The end of the list, or a line that is not two whole numbers and a name, ends it.
    if (ch.try_read_list(kListUnit, {e.north, e.east, io::In(name, kMaxNameLength)}) !=
        io::IoStat::Ok) {
      break;
    }
    e.name = std::string(rtrim(name));
    convert_entry(ch, e, counts);
  }
  ch.close(kListUnit);
  ch.close(kOutUnit);

  ch.write(io::kConsoleOut, "(/,/,/,'Program terminated normally.')", {});
  ch.write(io::kConsoleOut, "(I3,' binary files successfully created out of',I3,' requested.',/)",
           {counts.created, counts.requested});
  console.flush();
  // A script that checks the status must not take a partial conversion as complete.
  return counts.created < counts.requested || counts.unrecognised > 0 ? 1 : 0;
}

}  // namespace brimot
