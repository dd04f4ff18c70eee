// The conversion of one list entry: its names, the reading of its input and its series file.
#include <climits>

#include "io/format.h"
#include "io/platform.h"
#include "io/series_file.h"
#include "model/calendar.h"
#include "tools/dorvix/dorvix.h"

namespace brimot::dorvix {

namespace {

// Names in these messages stand in a field of at least this width; a longer one is written
// whole, so that the message names the file that was meant.
constexpr std::size_t kNameWidth = 33;

std::string at_width(std::string_view s) {
  std::string r(s);
  if (r.size() < kNameWidth) r.resize(kNameWidth, ' ');
  return r;
}

void input_error(io::Channels& ch, std::initializer_list<std::string_view> lines) {
  ch.write(io::kConsoleOut, "(/,/,'INPUT ERROR:')", {});
  for (std::string_view line : lines) ch.write_list(io::kConsoleOut, {line});
}

// The input as the conversion found it.
struct Converted {
  int32_t hour = 24;
  bool accepted = false;      // a line started the series
  int64_t first_day = 0;      // day number of the first value
  std::vector<float> values;  // the values of the series' days, missing ones as -99.99
};

class InputReader {
 public:
  InputReader(io::Channels& ch, Layout layout, std::string_view flux)
      : ch_(ch),
        in_(ch.text(kInputUnit)),
        layout_(layout),
        flux_(flux),
        rain_(flux == "rain"),
        reading_(reading_of(layout, rain_)) {}

  Converted run() {
    Converted c;
    if (!read_hour(c.hour)) return c;
    if (!skip_headers()) return c;

    // Search: the first line whose code may start the series.
    int64_t n = 0;
    for (;;) {
      ++n;
      const io::IoStat st = read_line(/*first=*/true);
      if (st == io::IoStat::End) return c;
      if (st == io::IoStat::Error) {
        show_help();
        continue;
      }
      if (starts_series(layout_, code_)) break;
    }
    c.accepted = true;
    if (layout_ == Layout::Raw) {
      c.first_day = jday_;
    } else {
      int32_t j = 0;
      DATE2JUL(day_, month_, year_, j);
      c.first_day = j;
    }
    if (c.hour == 9) c.first_day -= 1;

    // End of the series and its values in one pass: the values pass would read the same
    // lines with the same reading again.
    const int64_t firstrec = n;
    int64_t lastrec = n;
    bool open = true;
    int64_t unreadable_run = 0;  // csv: consecutive lines that cannot be read
    c.values.push_back(value_of(true));
    for (;;) {
      const io::IoStat st = read_line(/*first=*/false);
      if (st == io::IoStat::End) break;
      ++n;
      const bool readable = st == io::IoStat::Ok;
      if (layout_ == Layout::Csv) unreadable_run = readable ? 0 : unreadable_run + 1;
      const bool keep =
          readable ? keeps_open(layout_, code_) : (layout_ == Layout::Csv && unreadable_run >= 2);
      // A line that cannot be read is a missing day, in every layout.
      c.values.push_back(value_of(readable));
      if (keep) {
        open = true;
      } else if (open) {
        lastrec = n - 1;
        open = false;
      }
    }
    // A trailing csv run of more than three unreadable lines is left out; a run inside the
    // file only gives missing days.
    if (open && !(layout_ == Layout::Csv && unreadable_run > 3)) lastrec = n;
    c.values.resize(static_cast<std::size_t>(lastrec - firstrec + 1));
    return c;
  }

 private:
  // False when the input ends before the hour could be read (an empty input).
  bool read_hour(int32_t& hour) {
    hour = 24;
    if (!reading_.hour.empty()) {
      io::IoStat st = ch_.try_read(kInputUnit, reading_.hour, {hour});
      if (st == io::IoStat::End) return false;
      if (st == io::IoStat::Error) {
        // Read again with the report that ends the run, naming the file and its line.
        ch_.rewind(kInputUnit);
        ch_.read(kInputUnit, reading_.hour, {hour});
      }
      ch_.rewind(kInputUnit);
    } else if (layout_ == Layout::Csv && rain_) {
      hour = 9;
    }
    if (hour != 9) hour = 24;
    return true;
  }

  // Leaves the input at its first data line; false when it ends before one.
  bool skip_headers() {
    int64_t headers = 0;
    std::string_view line;
    for (;;) {
      const io::IoStat st = in_.next(line);
      if (st == io::IoStat::End) return false;
      if (st == io::IoStat::Error) fail_read();
      if (!is_header_line(layout_, line)) break;
      ++headers;
    }
    ch_.rewind(kInputUnit);
    for (int64_t i = 0; i < headers; ++i) in_.next(line);
    return true;
  }

  // Reads one data line with the first-line or the later-line reading; code_ receives its
  // quality code (255 when it cannot be read).
  io::IoStat read_line(bool first) {
    io::IoStat st;
    if (layout_ == Layout::Raw) {
      st = io::read_list(in_, {jday_, value_});
      if (st == io::IoStat::Ok) code_ = value_ < 0.0f ? 8 : 1;
    } else {
      const std::string_view fmt = first ? reading_.first : reading_.later;
      switch (layout_) {
        case Layout::Swr:
        case Layout::Waw:
          st = first ? io::read_formatted(in_, fmt, {day_, month_, year_, value_, code_})
                     : io::read_formatted(in_, fmt, {value_, code_});
          break;
        case Layout::Hyd:
          st = first ? io::read_formatted(in_, fmt, {day_, month_, year_, code_, value_})
                     : io::read_formatted(in_, fmt, {code_, value_});
          break;
        case Layout::Wml:
        case Layout::Wcm:
          st = first ? io::read_formatted(in_, fmt, {year_, month_, day_, value_, code_})
                     : io::read_formatted(in_, fmt, {value_, code_});
          break;
        default:  // csv reads every field of every line
          st = io::read_formatted(in_, fmt, {day_, month_, year_, value_, code_});
          break;
      }
    }
    if (st == io::IoStat::Error) {
      if (!in_.error().empty()) fail_read();
      code_ = kUnreadable;
    }
    return st;
  }

  // The value of the line just read as the series file holds it.
  float value_of(bool readable) const {
    if (!readable || !value_kept(layout_, code_)) return io::kMissing;
    if (layout_ == Layout::Wcm && !rain_) return value_ / 1000.0f;
    return value_;
  }

  void show_help() {
    ch_.write_raw(io::kConsoleOut, "\n");
    ch_.write_list(io::kConsoleOut,
                   {"Probable problem with the format of the data. The format of the data ",
                    "being fixed, could you please match it as below"});
    for (const std::string& line : sample_lines(layout_, flux_)) {
      ch_.write_list(io::kConsoleOut, {line});
    }
    ch_.write_raw(io::kConsoleOut, "\n");
  }

  [[noreturn]] void fail_read() {
    ch_.fail(kInputUnit, "cannot read the file (" + in_.error() + ")");
  }

  io::Channels& ch_;
  io::TextFile& in_;
  Layout layout_;
  std::string_view flux_;
  bool rain_;
  Reading reading_;
  int32_t day_ = 0, month_ = 0, year_ = 0, jday_ = 0, code_ = 0;
  float value_ = 0.0f;
};

}  // namespace

void convert_entry(io::Channels& ch, const ListEntry& entry, Counts& counts) {
  const std::string& name = entry.name;
  const std::optional<Layout> layout = find_layout(name);
  if (!layout) {
    const std::string w = at_width(name);
    input_error(ch, {"Could not establish data format for input file " + w,
                     "Make sure the file suffix corresponds to the relevant data format.",
                     "  Refer to the preamble of DORVIX for more details.",
                     "No binary file created for " + w});
    ++counts.unrecognised;
    return;
  }
  ++counts.requested;
  const std::string_view flux = flux_type(name.front());
  if (flux.empty()) {
    const std::string w = at_width(name);
    input_error(ch, {"Could not establish flux type for input file " + w,
                     "Make sure the first character of its name corresponds to the",
                     "  relevant flux type.  Refer to the preamble of DORVIX.",
                     "No binary file created for " + w});
    return;
  }
  const Chars<5> fraction = fraction_label(flux, name);
  const Chars<6> site(std::string_view(name).substr(1));
  const std::string dir = std::string(flux) + "data\\";
  // A layout suffix is in the name, so it has at least four characters.
  const std::string binfile = dir + name.substr(0, name.size() - 4) + ".bin";
  const std::string wawfile = dir + name;
  if (!io::platform::exists(wawfile) || io::platform::is_directory(wawfile)) {
    const std::string w = at_width(wawfile);
    input_error(
        ch, {"The ascii input file," + w + " does not exist.", "No binary file created for " + w});
    return;
  }
  if (binfile == wawfile) {
    // A name ending in ".bin" would have its series file written over the input itself.
    const std::string w = at_width(wawfile);
    input_error(ch, {"The binary file would replace the ascii input file," + w,
                     "No binary file created for " + w});
    return;
  }

  ch.write(io::kConsoleOut, "(/,/)", {});
  ch.open(kInputUnit, wawfile, io::OpenStatus::Old);
  if (io::platform::exists(binfile)) {
    // Replaced whole once the new series is complete.
    ch.write_list(io::kConsoleOut, {"WARNING: deleting a pre-existing file, ", at_width(binfile)});
  }
  ch.write_list(io::kConsoleOut, {"Reading ", wawfile, " ..."});

  Converted c = InputReader(ch, *layout, flux).run();
  ch.close(kInputUnit);

  io::Series s;
  s.h.north = entry.north;
  s.h.east = entry.east;
  if (c.accepted) {
    const int64_t last = c.first_day + static_cast<int64_t>(c.values.size()) - 1;
    if (c.first_day < INT32_MIN || last > INT32_MAX) {
      input_error(ch, {"The dates of " + wawfile + " lie beyond the range of day numbers.",
                       "No binary file created for " + at_width(wawfile)});
      return;
    }
    s.h.first = static_cast<int32_t>(c.first_day);
    s.h.last = static_cast<int32_t>(last);
    s.values = std::move(c.values);
  }
  // No accepted line: records 3 and 4 both 0 and no value record.

  ++counts.created;
  std::string why;
  if (!io::write_series(binfile, s, &why)) ch.console().fail(why);
  report_series(ch, binfile, flux, site, c.hour, fraction);
}

}  // namespace brimot::dorvix
