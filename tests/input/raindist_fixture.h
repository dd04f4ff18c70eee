#pragma once
// Helpers for the tests of the once-per-run input stage and the daily rainfall: a model whose
// dimensions a test sets by hand, with series files opened on the channels the set-up would
// give them; the driver's daily date step; and the driver's steps between FINDDATA and the end
// of a set-up pass.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "input/fixture.h"
#include "io/channels.h"
#include "model/alloc.h"
#include "model/calendar.h"
#include "model/state.h"

namespace brimot::testing {

// A model in a fresh temporary directory (root/work is the working directory), over a console
// that has no input. Set the dimensions on m(), then call alloc().
class StateRig {
 public:
  explicit StateRig(bool fit = false)
      : rig_(std::make_unique<ModelRig>(tmp_.path(), "creek", std::vector<ScriptedInput::Line>{},
                                        fit)) {}
  Model& m() { return rig_->m; }
  std::string output() const { return rig_->output(); }
  const fs::path& root() const { return tmp_.path(); }

  // ALLOC1 with the dimensions set so far (NDAY from JSTART and JEND).
  void alloc() {
    DECLAR& d = m().d;
    d.NDAY = d.JEND - d.JSTART + 1;
    d.NPSITE = d.NOPS + d.NOPT;
    d.NNSITE = d.NONO + d.NONH + d.NONT;
    d.NUTRI = d.NPSITE + d.NOD + d.NNSITE > 0;
    ALLOC1(m());
  }
  // Writes `bytes` to root/<rel> and opens it on `unit` for direct access, `words` units of 4
  // bytes per record (4 for a series file).
  void open_binary(int unit, const std::string& rel, const std::string& bytes, int words = 4) {
    write_file(root() / rel, bytes);
    m().ch.open(unit, (root() / rel).string(), io::OpenStatus::Old, io::Access::Direct, words);
  }
  void open_series(int unit, const std::string& rel, const SeriesSpec& s) {
    open_binary(unit, rel, series_bytes(s));
  }

 private:
  TempDir tmp_;
  std::unique_ptr<ModelRig> rig_;
};

// The driver's step at the start of each day: IDAY and JDAY advance, and the date follows, the
// day of the month counted on while it is below 28 and taken from the day number otherwise.
// IMDAY is 100 before the first day.
inline void next_day(Model& m) {
  DECLAR& d = m.d;
  d.IDAY += 1;
  d.JDAY = d.JSTART + d.IDAY - 1;
  if (d.IMDAY < 28) {
    d.IMDAY += 1;
  } else {
    JUL2DATE(d.JDAY, d.IMDAY, d.IMONTH, d.IYEAR);
  }
}

}  // namespace brimot::testing
