// The rainfall file list of the parameter file: the primary and reserve gauge files, or the
// subcatchment rainfall file when no primary gauge is listed.
#include <algorithm>
#include <cstdint>
#include <string>

#include "io/channels.h"
#include "model/calendar.h"
#include "model/input/finddata.h"
#include "model/input/input.h"
#include "model/input/messages.h"
#include "model/setup/setup.h"
#include "model/state.h"

namespace brimot {
namespace {

using input_detail::input_error;
using input_detail::kParUnit;
using input_detail::par_line;

constexpr int32_t kPrimaryBase = 21;
constexpr int kSeriesWords = 4;  // 16-byte records

// One entry of the list: columns 1 to 25.
void read_entry(Model& m, Chars<25>& FILENAME) { m.ch.read(kParUnit, "(A25)", {FILENAME}); }

void second_reserve_marker(Model& m) {
  input_error(m, {"At " + par_line(m) + ":",
                  "the rainfall list holds a second \"r\" line; one \"r\" line alone separates the "
                  "primary from the reserve gauge files."});
}

std::string rain_dir(const Model& m) { return std::string(m.d.ARCHDIR.trimmed()) + "raindata\\"; }

// The subcatchment rainfall file on channel base + 1, when the inputs are still valid, with the
// count of its first record checked against the catchment.
void open_subcatchment_rainfall(Model& m, int32_t base) {
  DECLAR& d = m.d;
  const std::string path = archive_file(m, "raindata\\", ".bin");
  EXISTF(m, d.INPUTOK, path, "The augmented rainfall");
  if (!d.INPUTOK) return;
  const int unit = base + 1;
  m.ch.open(unit, path, io::OpenStatus::Old, io::Access::Direct, std::max(4 * d.NSUB, 12));
  int32_t count = 0, first = 0, last = 0;
  if (m.ch.try_read_rec(unit, 1, {count, first, last}) != io::IoStat::Ok) {
    input_error(m, {"The augmented rainfall data file, " + path + ",",
                    "holds no first record (the count of subcatchments and the period)."});
  } else if (count != d.NSUB) {
    input_error(m, {"The augmented rainfall data file, " + path + ",",
                    "holds the rainfall of " + std::to_string(count) +
                        " subcatchments; the catchment has " + std::to_string(d.NSUB) + "."});
  } else if (const int64_t days = m.ch.record(unit).record_count() - 1;
             last >= first && days < int64_t{last} - first + 1) {
    // Record 1 + n holds day first + n - 1: the run would ask for a record the file lacks.
    input_detail::cut_short(
        m, "The augmented rainfall", path,
        "its first record gives the period " + day_text(first) + " to " + day_text(last),
        days_held_text(first, first + days - 1));
  }
}

}  // namespace

void OPENRAINF(Model& m, char& terminator, int32_t count, int32_t base) {
  DECLAR& d = m.d;
  const bool reserve_list = base != kPrimaryBase;
  Chars<25> FILENAME;
  if (count <= 0) {
    open_subcatchment_rainfall(m, base);
    // The line that ends the empty primary list. Lines passed over with "-" cannot stand before
    // it: the sizing pass counts them for nothing, so they are reported and read past here.
    read_entry(m, FILENAME);
    bool reported = false;
    while (!(FILENAME == "0") && !(FILENAME == "r")) {
      if (!reported) {
        input_error(m, {"At " + par_line(m) + ":",
                        "a rainfall list without primary gauge files must begin with its \"0\" or "
                        "\"r\" line."});
        reported = true;
      }
      read_entry(m, FILENAME);
    }
    terminator = FILENAME[0];
    return;
  }
  int32_t k = 0;
  for (;;) {
    read_entry(m, FILENAME);
    if (FILENAME == "0" || (FILENAME == "r" && !reserve_list)) {
      terminator = FILENAME[0];
      return;
    }
    if (FILENAME == "r") {
      // The sizing pass counts the names after a second "r" as reserve files: so does this list.
      second_reserve_marker(m);
      continue;
    }
    if (FILENAME[0] == '-') continue;
    ++k;
    const std::string path = rain_dir(m) + FILENAME.str();
    EXISTF(m, d.INPUTOK, path, "The rainfall");
    if (d.INPUTOK) {
      m.ch.open(base + k, path, io::OpenStatus::Old, io::Access::Direct, kSeriesWords);
      check_series_length(m, base + k, "The rainfall");
    }
  }
}

void read_rainfall_list(Model& m) {
  DECLAR& d = m.d;
  char terminator = '0';
  OPENRAINF(m, terminator, d.NRAINP, kPrimaryBase);
  d.URAINR = kPrimaryBase + std::max(d.NRAINP, 1);
  if (d.NRAINR > 0) {
    OPENRAINF(m, terminator, d.NRAINR, d.URAINR);
  } else if (terminator == 'r') {
    // A reserve marker without reserve files: on to the "0" line.
    Chars<25> FILENAME;
    do {
      read_entry(m, FILENAME);
      if (FILENAME == "r") second_reserve_marker(m);
    } while (FILENAME[0] != '0');
  }
}

}  // namespace brimot
