#pragma once
// A model state for the statistics tests: a run between two dates with one kind's tables.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/calendar.h"
#include "model/state.h"
#include "support/console.h"
#include "support/files.h"

namespace brimot::stats_test {

struct StatsRun {
  StatsRun(int32_t y0, int32_t m0, int32_t d0, int32_t y1, int32_t m1, int32_t d1)
      : model(std::make_unique<Model>(console.console)) {
    DECLAR& d = model->d;
    DATE2JUL(d0, m0, y0, d.JSTART);
    DATE2JUL(d1, m1, y1, d.JEND);
    d.NDAY = d.JEND - d.JSTART + 1;
    d.NMONTHS = (y1 - y0) * 12 + m1 - m0 + 1;
    d.NYEARS = y1 - y0 + 1;
  }
  Model& m() { return *model; }
  int32_t nday() const { return model->d.NDAY; }

  test_support::StringConsole console;
  std::unique_ptr<Model> model;
};

// A table of one row (or `rows` rows) over the run's days from the values given.
inline Array2<float> table(int32_t nday, const std::vector<std::vector<float>>& rows) {
  Array2<float> a;
  a.alloc(static_cast<int32_t>(rows.size()), nday, 0.0f);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (int32_t d = 1; d <= nday && d <= static_cast<int32_t>(rows[r].size()); ++d)
      a(static_cast<int32_t>(r) + 1, d) = rows[r][static_cast<std::size_t>(d - 1)];
  return a;
}

// The rainfall record, then the 24 balance records, in the daily file's column order.
inline std::vector<Array2<float>*> diagnostic_records(TRANS& t) {
  return {&t.PRECFORFILE, &t.RECHFORFILE,  &t.EVAPBFORFILE,  &t.PG_FORFILE,  &t.PC_FORFILE,
          &t.QIE_FORFILE, &t.QSE_FORFILE,  &t.RELD_FORFILE,  &t.R2_FORFILE,  &t.R1_FORFILE,
          &t.QB_FORFILE,  &t.QA_FORFILE,   &t.RUNA_FORFILE,  &t.QT_FORFILE,  &t.DWT_FORFILE,
          &t.DWP_FORFILE, &t.EF_FORFILE,   &t.EA_FORFILE,    &t.ED_FORFILE,  &t.EB_FORFILE,
          &t.ET_FORFILE,  &t.PHIC_FORFILE, &t.PHISS_FORFILE, &t.FSS_FORFILE, &t.SQ_FORFILE};
}

inline Array<int32_t> list(const std::vector<int32_t>& v) {
  Array<int32_t> a;
  a.alloc(static_cast<int32_t>(v.size()));
  for (std::size_t i = 0; i < v.size(); ++i) a(static_cast<int32_t>(i) + 1) = v[i];
  return a;
}

// What the Python script `script` of this directory prints; none when it cannot run.
inline std::optional<std::string> script_output(const std::string& script) {
  const test_support::TempDir dir("brimot-stats-script-");
  const auto out = dir.path() / "out.txt";
  const std::string cmd =
      "python3 '" BRIMOT_SOURCE_DIR "/tests/stats/" + script + "' > '" + out.string() + "'";
  if (std::system(cmd.c_str()) != 0) return std::nullopt;
  return test_support::read_file(out);
}

}  // namespace brimot::stats_test
