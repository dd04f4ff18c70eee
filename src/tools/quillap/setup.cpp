// The first half of a quillap run: the catchment name, "rainfile.par", the subcatchment
// coordinates, the screening and reading of the gauge series, and the weights.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "io/format.h"
#include "io/series_file.h"
#include "model/calendar.h"
#include "tools/quillap/quillap.h"
#include "tools/quillap/report.h"

namespace brimot::quillap {

namespace {

constexpr int kCon = io::kConsoleOut;
constexpr int64_t kZoneUnit = 1000000;

std::string gauge_path(const Chars<12>& name) {
  return "..\\archive\\raindata\\" + name.str() + ".bin";
}

// One line of "rainfile.par" by a format; a line that is missing or does not read ends the run
// with the channel report, naming the line and what it should hold.
void read_par_line(io::Channels& ch, int line, const std::string& what, std::string_view fmt,
                   std::initializer_list<io::In> items) {
  std::string rec;
  const io::IoStat st = ch.try_read_line(kParUnit, rec);
  if (st == io::IoStat::End) {
    ch.fail(kParUnit, "end of file before line " + std::to_string(line) + " (" + what + ")");
  }
  if (st != io::IoStat::Ok) ch.fail(kParUnit, "line " + std::to_string(line) + " cannot be read");
  if (io::read_formatted(rec, fmt, items) != io::IoStat::Ok) {
    ch.fail(kParUnit,
            "line " + std::to_string(line) + ": " + what + " cannot be read from \"" + rec + "\"");
  }
}

// The next line of the subcatchment data file; false at its end. A line that cannot be read
// ends the run.
bool next_sub_line(io::Channels& ch, std::string& rec) {
  const io::IoStat st = ch.try_read_line(kSubUnit, rec);
  if (st == io::IoStat::End) return false;
  if (st != io::IoStat::Ok) {
    ch.fail(kSubUnit,
            "line " + std::to_string(ch.text(kSubUnit).line_number()) + " cannot be read");
  }
  return true;
}

// Passes over the header of the subcatchment data file: lines up to and including the first
// whose first six characters are blank.
void pass_header(io::Channels& ch) {
  std::string rec;
  do {
    if (!next_sub_line(ch, rec)) {
      ch.fail(kSubUnit, "end of file in the header (no line begins with six blanks)");
    }
  } while (!Chars<6>(rec).blank());
}

// Why day, month and year are no calendar date; empty when they are one.
std::string date_fault(int32_t day, int32_t month, int32_t year) {
  if (month < 1 || month > 12) return "has no month " + std::to_string(month);
  if (year < 1 || year > 9999) {
    return "has the year " + std::to_string(year) + ", outside 1 to 9999";
  }
  if (!is_calendar_date(day, month, year)) {
    return "has no day " + std::to_string(day) + " in its month";
  }
  return "";
}

}  // namespace

void read_catchment_name(RainBuild& b, io::Channels& ch, const CommandLine& cl) {
  if (NARG(cl) == 1) {
    b.CATCHMENTNAME = COMMARG(cl, 1).full();
  } else {
    ch.write(kCon, "(/,/,'ERROR:  You must specify a catchment name on the command line',/,/,/)",
             {});
    ch.write(kCon, "(1X,A)", {"Name of the catchment"});
    ch.read(io::kConsoleIn, "(A16)", {b.CATCHMENTNAME});
  }
  b.CATDIR = "..\\catchments\\" + b.CATCHMENTNAME.str() + "\\";
  ch.write(kCon, "(1X,A,A)", {"quillap", b.CATDIR});
  const Chars<50> rai(output_paths(b).rai);
  ch.write(kCon, "(A30,A50)", {"Mean annual rainfall parameter", rai});
}

void read_rainfile(RainBuild& b, io::Channels& ch) {
  const std::string dir(b.CATDIR.trimmed());
  const std::string par = dir + "rainfile.par";
  ch.open(kParUnit, par, io::OpenStatus::Old);
  read_par_line(ch, 1, "the number of gauges per quadrant", "(I6)", {b.NPERDIR});
  read_par_line(ch, 2, "the map-zone number", "(I6)", {b.NZONE});
  read_par_line(ch, 3, "the name of the subcatchment data file", "(A16)", {b.SUBFILENAME});
  int32_t sd = 0, sm = 0, sy = 0, ed = 0, em = 0, ey = 0;
  read_par_line(ch, 4, "the starting date", "(I2,1X,I2,1X,I4)", {sd, sm, sy});
  read_par_line(ch, 5, "the ending date", "(I2,1X,I2,1X,I4)", {ed, em, ey});
  ch.open(kSubUnit, dir + b.SUBFILENAME.str(), io::OpenStatus::Old);

  // The daily selection reads the first slot of every quadrant.
  if (b.NPERDIR < 1) {
    input_error(ch, {"The number of gauges per quadrant on " + line_ref(1, par) + " is " +
                     std::to_string(b.NPERDIR) + "; it must be at least 1."});
  }
  // A date that is not a calendar date would be carried on by DATE2JUL (31 April as 1 May,
  // year 0 as a period of some 700,000 days): both dates are checked first.
  std::vector<std::string> faults;
  for (const auto& [label, line, d, m, y] :
       {std::tuple{"Starting", 4, sd, sm, sy}, std::tuple{"Ending", 5, ed, em, ey}}) {
    const std::string why = date_fault(d, m, y);
    if (!why.empty()) {
      faults.push_back(std::string(label) + " date (" + date_text(d, m, y) + ") on " +
                       line_ref(line, par) + " " + why + ".");
    }
  }
  if (!faults.empty()) input_error(ch, faults);
  DATE2JUL(sd, sm, sy, b.JSTART);
  DATE2JUL(ed, em, ey, b.JEND);
  if (b.JEND < b.JSTART) {
    input_error(ch, {"Ending date (" + date_text(ed, em, ey) + ") on " + line_ref(5, par) +
                     " occurs before starting date (" + date_text(sd, sm, sy) + ")."});
  }
  b.NDAY = b.JEND - b.JSTART + 1;

  // The gauge list: one name a line up to a line beginning with "0" or the end of the file;
  // the line beginning with "r" separates the primary from the reserve gauges.
  std::vector<Chars<12>> names;
  std::vector<int64_t> lines;
  int64_t marker_line = 0;
  int32_t listed_prim = 0;
  std::string rec;
  for (int64_t line = 6;; ++line) {
    const io::IoStat st = ch.try_read_line(kParUnit, rec);
    if (st == io::IoStat::End) break;
    if (st != io::IoStat::Ok) ch.fail(kParUnit, "line " + std::to_string(line) + " cannot be read");
    const char first = rec.empty() ? ' ' : rec[0];
    if (first == '0') break;
    if (first == 'r') {
      if (marker_line != 0) {
        input_error(
            ch, {"A second reserve marker (a line beginning with \"r\") on " + line_ref(line, par) +
                     "; the first is on line " + std::to_string(marker_line) + ".",
                 "The gauge list holds at most one such line."});
      }
      marker_line = line;
      listed_prim = static_cast<int32_t>(names.size());
      continue;
    }
    names.emplace_back(rec);
    lines.push_back(line);
  }
  ch.close(kParUnit);

  // The subcatchment rainfall file has the path of the series of a gauge named like the
  // catchment, and would replace it.
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i].trimmed() == b.CATCHMENTNAME.trimmed()) {
      input_error(ch, {"Gauge " + names[i].str() + " on " + line_ref(lines[i], par) +
                       " has the name of the catchment: its series " + gauge_path(names[i]) +
                       " would be replaced by the subcatchment "
                       "rainfall file."});
    }
  }

  b.NGAUGE = static_cast<int32_t>(names.size());
  b.NPRIM = marker_line != 0 ? listed_prim : b.NGAUGE;
  b.NRES = b.NGAUGE - b.NPRIM;
  b.GAUGE.alloc(b.NGAUGE);
  for (int32_t g = 1; g <= b.NGAUGE; ++g) b.GAUGE(g) = names[static_cast<std::size_t>(g - 1)];
}

void create_arrays(RainBuild& b) {
  b.NORTHR.alloc(b.NGAUGE);
  b.EASTR.alloc(b.NGAUGE);
  b.IDK.alloc(b.NGAUGE);
  b.NORTHS.alloc(b.NSUB);
  b.EASTS.alloc(b.NSUB);
  b.X.alloc(b.NGAUGE, b.NDAY, io::kMissing);
  b.WGT.alloc(b.NGAUGE, b.NSUB);
  b.DIR.alloc(b.NGAUGE, b.NSUB);
  b.NUMUSED.alloc(b.NGAUGE, b.NSUB);
  b.AVRAIN.alloc(b.NSUB, 0.0);
  b.R.alloc(b.NSUB);
  b.order_start.alloc(5, b.NSUB);
  b.order.clear();
}

void read_subcatchments(RainBuild& b, io::Channels& ch) {
  const std::string sub(ch.name(kSubUnit));

  // NSUB is the largest number in columns 1 to 4 of the lines after the header; a line whose
  // columns 1 to 4 are not a whole number adds none (should it be a data line, the reading of
  // the coordinates below stops at it).
  pass_header(ch);
  b.NSUB = 0;
  for (std::string rec; next_sub_line(ch, rec);) {
    int32_t id = 0;
    if (io::read_formatted(rec, "(I4)", {id}) == io::IoStat::Ok) b.NSUB = std::max(b.NSUB, id);
  }

  create_arrays(b);

  ch.rewind(kSubUnit);
  pass_header(ch);
  std::vector<int64_t> given_on(static_cast<std::size_t>(b.NSUB) + 1, 0);
  for (int32_t n = 1; n <= b.NSUB; ++n) {
    int32_t s = 0, next = 0, north = 0, east = 0;
    float dist = 0.0f, upstream = 0.0f, area = 0.0f, dd = 0.0f;
    const io::IoStat st =
        ch.try_read_list(kSubUnit, {s, next, dist, upstream, area, dd, north, east});
    const int64_t line = ch.text(kSubUnit).line_number();
    if (st == io::IoStat::End) {
      ch.fail(kSubUnit, "end of file after " + std::to_string(n - 1) + " of the " +
                            std::to_string(b.NSUB) + " subcatchment lines");
    }
    if (st != io::IoStat::Ok) {
      ch.fail(kSubUnit, "line " + std::to_string(line) +
                            ": a value of the subcatchment line "
                            "cannot be read");
    }
    if (s < 1 || s > b.NSUB) {
      input_error(ch, {"Subcatchment number " + std::to_string(s) + " on " + line_ref(line, sub) +
                       " lies outside 1 to " + std::to_string(b.NSUB) + " (NORTHS)."});
    }
    int64_t& seen = given_on[static_cast<std::size_t>(s)];
    if (seen != 0) {
      input_error(ch, {"Subcatchment " + std::to_string(s) + " is given twice, on lines " +
                       std::to_string(seen) + " and " + std::to_string(line) + " of " + sub + "."});
    }
    seen = line;
    b.NORTHS(s) = north;
    // Only a subcatchment easting below 1000000 lacks the zone; gauge eastings carry it.
    int64_t e = east;
    if (e < kZoneUnit) e += static_cast<int64_t>(b.NZONE) * kZoneUnit;
    b.EASTS(s) = e;
  }
  ch.close(kSubUnit);
}

void read_gauges(RainBuild& b, io::Channels& ch) {
  ch.write(kCon, "(/,/,'Beginning to read raingauge data...')", {});
  const int32_t p0 = b.NPRIM, r0 = b.NRES;
  int32_t k = 0;
  for (int32_t g = 1; g <= p0 + r0; ++g) {
    ch.open(kGaugeUnit, gauge_path(b.GAUGE(g)), io::OpenStatus::Old, io::Access::Direct,
            io::kSeriesRecordBytes / 4);
    int32_t head[4] = {0, 0, 0, 0};
    for (int32_t r = 1; r <= 4; ++r) {
      if (ch.try_read_rec(kGaugeUnit, r, {head[r - 1]}) != io::IoStat::Ok) {
        ch.fail(kGaugeUnit, "record " + std::to_string(r) +
                                " cannot be read: the file lacks the four header records of "
                                "a series");
      }
    }
    const int32_t first = head[2], last = head[3];
    // A record that is absent is no missing day: a file cut short is damaged.
    const io::SeriesHeader h{head[0], head[1], first, last};
    const int64_t records = ch.record(kGaugeUnit).record_count();
    if (!io::holds_announced_values(h, records)) {
      input_error(ch, {"The rain-gauge series " + gauge_path(b.GAUGE(g)) + " is cut short:",
                       "its header gives the period " + day_text(first) + " to " + day_text(last) +
                           ", but the file holds " +
                           days_held_text(first, io::last_day_held(h, records)) + "."});
    }
    if (first > b.JEND || last < b.JSTART) {
      if (g <= p0) {
        --b.NPRIM;
      } else {
        --b.NRES;
      }
      b.rejected.push_back(g);
      ch.close(kGaugeUnit);
      continue;
    }
    ++k;
    b.NORTHR(k) = head[0];
    b.EASTR(k) = head[1];
    b.IDK(k) = g;
    // Days of the period outside the gauge's own stay missing (X is created so); so does a
    // day whose record cannot be read or holds no finite number.
    const int64_t lo = std::max(b.JSTART, first), hi = std::min(b.JEND, last);
    for (int64_t dn = lo; dn <= hi; ++dn) {
      const int64_t rec = dn - first + 1 + io::kSeriesHeaderRecords;
      if (rec > INT32_MAX) break;
      float v = 0.0f;
      if (ch.try_read_rec(kGaugeUnit, static_cast<int32_t>(rec), {v}) == io::IoStat::Ok &&
          std::isfinite(v)) {
        b.X(k, static_cast<int32_t>(dn - b.JSTART + 1)) = v;
      }
    }
    if (k == 20) {
      ch.write(kCon, "(/,'  Reading gauge:',I4,' of',I4,'...')", {k, b.NPRIM + b.NRES});
    } else if (k % 20 == 0) {
      ch.write(kCon, "(16X,I4,' of',I4,'...')", {k, b.NPRIM + b.NRES});
    }
    ch.close(kGaugeUnit);
  }

  ch.write(kCon, "(/,'Finished reading rainfall gauges...',/)", {});
  ch.write(kCon, "('  There were',I4,' primary gauges')", {b.NPRIM});
  ch.write(kCon, "(A,'    and',I4,' reserve gauges')", {"\t", b.NRES});
  ch.write(kCon, "('  with usable data.')", {});
  ch.write(kCon, "(/,'  A total of',I4,' gauges were rejected')", {p0 + r0 - b.NPRIM - b.NRES});
}

void compute_weights(RainBuild& b) {
  const int32_t n = b.NPRIM + b.NRES;
  for (int32_t s = 1; s <= b.NSUB; ++s) {
    const int32_t ns = b.NORTHS(s);
    const int64_t es = b.EASTS(s);
    for (int32_t k = 1; k <= n; ++k) {
      const double dn = static_cast<double>(b.NORTHR(k)) - static_cast<double>(ns);
      const double de = static_cast<double>(b.EASTR(k)) - static_cast<double>(es);
      double d2 = dn * dn + de * de;
      if (d2 < 1.0) d2 = 1.0;
      b.WGT(k, s) = 1.0 / std::sqrt(d2);
      b.NUMUSED(k, s) = 0;
      const bool west = b.EASTR(k) < es;
      b.DIR(k, s) = b.NORTHR(k) < ns ? (west ? 3 : 2) : (west ? 4 : 1);
    }
  }

  // The daily selection keeps, per quadrant, the reporting primaries of largest weight, the
  // earlier listed first among equals: the order of a stable sort by weight.
  const auto nprim = static_cast<std::size_t>(b.NPRIM);
  b.order.assign(nprim * static_cast<std::size_t>(b.NSUB), 0);
  for (int32_t s = 1; s <= b.NSUB; ++s) {
    const auto base = static_cast<std::size_t>(s - 1) * nprim;
    auto it = b.order.begin() + static_cast<std::ptrdiff_t>(base);
    for (int32_t k = 1; k <= b.NPRIM; ++k) it[k - 1] = k;
    std::stable_sort(it, it + static_cast<std::ptrdiff_t>(nprim), [&](int32_t a, int32_t c) {
      if (b.DIR(a, s) != b.DIR(c, s)) return b.DIR(a, s) < b.DIR(c, s);
      return b.WGT(a, s) > b.WGT(c, s);
    });
    std::size_t i = base;
    for (int32_t q = 1; q <= 4; ++q) {
      b.order_start(q, s) = static_cast<int32_t>(i);
      while (i < base + nprim && b.DIR(b.order[i], s) == q) ++i;
    }
    b.order_start(5, s) = static_cast<int32_t>(i);
  }
}

}  // namespace brimot::quillap
