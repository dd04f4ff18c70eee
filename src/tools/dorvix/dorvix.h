#pragma once
// dorvix, the series converter: observed daily series in seven text layouts become series
// files (io/series_file.h). It works in its working directory: the list "dorvix.lst" names the
// inputs, each input lies in the subdirectory of its quantity ("flowdata\", ...), its series
// file is written beside it, and "dorvix.out" receives one inventory line per series.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/channels.h"
#include "io/console.h"
#include "io/series_file.h"
#include "io/types.h"

namespace brimot {

// Runs the whole tool; returns the exit status: 0 after a run that converted every entry, 1 when
// an entry was refused (fewer series files created than requested, or a layout not recognised)
// or "dorvix.lst" is missing. A fatal report ends the run with io::ProgramEnd (non-zero status).
int run_dorvix(io::Console& console);

namespace dorvix {

// Channels of the tool's files.
inline constexpr int kListUnit = 10;   // "dorvix.lst"
inline constexpr int kOutUnit = 11;    // "dorvix.out"
inline constexpr int kInputUnit = 12;  // the input series

enum class Layout { Swr, Hyd, Waw, Wml, Wcm, Raw, Csv };

// The layout from the first of ".swr" ".hyd" ".waw" ".wml" ".wcm" ".raw" ".csv" (in this
// order) found anywhere in the name; none when no suffix occurs.
std::optional<Layout> find_layout(std::string_view name);
// "swr", "hyd", ...
std::string_view layout_name(Layout layout);
// The quantity word of the name's first character ("rain" for 'm', "flow" for 's', ...);
// empty for any other character.
std::string_view flux_type(char first);
// The fraction label of a sediment, nitrogen or phosphorus name (5 characters, blank when none
// of its letter groups occurs); blank for the other quantities.
Chars<5> fraction_label(std::string_view flux, std::string_view name);

// The readings of one layout: formats of the first accepted line, of the later lines and of the
// reading hour (empty for raw and csv). Raw is read in free format and has no formats.
struct Reading {
  std::string_view first;
  std::string_view later;
  std::string_view hour;
};
Reading reading_of(Layout layout, bool rain);

// The quality-code sets. A line that cannot be read carries kUnreadable.
inline constexpr int32_t kUnreadable = 255;
bool starts_series(Layout layout, int32_t code);
bool keeps_open(Layout layout, int32_t code);  // csv runs of unreadable lines aside
bool value_kept(Layout layout, int32_t code);

// A header line: its first character is an upper-case letter (a double quote for csv).
bool is_header_line(Layout layout, std::string_view line);

// The sample lines of the layout help shown when a line's fields cannot be read.
std::vector<std::string> sample_lines(Layout layout, std::string_view flux);

// One entry of "dorvix.lst".
struct ListEntry {
  int32_t north = 0;
  int32_t east = 0;
  std::string name;  // the input file name, whole
};

// The run's counts: entries whose layout was recognised, and series files created.
struct Counts {
  int32_t requested = 0;
  int32_t created = 0;
  int32_t unrecognised = 0;  // entries refused for their layout (not counted as requested)
};

// Converts one entry: messages on the console, the series file, its inventory line.
void convert_entry(io::Channels& ch, const ListEntry& entry, Counts& counts);

// What the read-back of a series file reports.
struct Inventory {
  io::SeriesHeader h;
  int32_t days = 0;  // record 4 - record 3 + 1
  float first_value = 0.0f;
  float last_value = 0.0f;
  int32_t missing = 0;  // negative values in records 6 onward (record 5 is never counted)
  int32_t present = 0;  // days - missing
};
// The inventory of a series read back; none when records 3 and 4 are equal (no data).
std::optional<Inventory> take_inventory(const io::Series& s);
// The series' line of "dorvix.out", with its line end.
std::string inventory_line(std::string_view flux, const Chars<6>& site, int32_t hour,
                           const Chars<5>& fraction, const Inventory& inv);
// The read-back report on the console and the inventory line of a written series file.
void report_series(io::Channels& ch, std::string_view binfile, std::string_view flux,
                   const Chars<6>& site, int32_t hour, const Chars<5>& fraction);

}  // namespace dorvix
}  // namespace brimot
