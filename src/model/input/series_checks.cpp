// The length check of the series files that the run reads by record number: a file that holds
// fewer records than its header announces is refused at set-up, not on the day of the run that
// would ask for a missing record.
#include <cstdint>
#include <string>
#include <string_view>

#include "io/channels.h"
#include "io/series_file.h"
#include "model/calendar.h"
#include "model/input/input.h"
#include "model/input/messages.h"
#include "model/state.h"

namespace brimot {

void check_series_length(Model& m, int unit, std::string_view label) {
  const DECLAR& d = m.d;
  io::RecordFile& f = m.ch.record(unit);
  const std::string path(m.ch.name(unit));
  const int64_t records = f.record_count();
  io::SeriesHeader h;
  if (records < io::kSeriesHeaderRecords || f.read(1, {h.north}) != io::IoStat::Ok ||
      f.read(2, {h.east}) != io::IoStat::Ok || f.read(3, {h.first}) != io::IoStat::Ok ||
      f.read(4, {h.last}) != io::IoStat::Ok) {
    input_detail::cut_short(m, label, path, "a series file begins with 4 header records",
                            std::to_string(records) + (records == 1 ? " record" : " records"));
    return;
  }
  const std::string period =
      "its header gives the period " + day_text(h.first) + " to " + day_text(h.last);
  // The converter's file without data is whole, but the run reads the value of its one day.
  const bool day_read = io::is_without_data(h, records) && h.first >= d.JSTART && h.first <= d.JEND;
  if (io::holds_announced_values(h, records) && !day_read) return;
  input_detail::cut_short(m, label, path, period,
                          days_held_text(h.first, io::last_day_held(h, records)));
}

}  // namespace brimot
