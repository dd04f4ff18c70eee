// The run set-up dialogue and the dimensions of a catchment: FINDDIMS, VERSION, GAUGEDIM.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "io/channels.h"
#include "io/platform.h"
#include "io/program_end.h"
#include "io/text_file.h"
#include "model/calendar.h"
#include "model/dos.h"
#include "model/setup/digits.h"
#include "model/setup/setup.h"
#include "model/state.h"

namespace brimot {
namespace {

constexpr int kParUnit = 1;
constexpr int kSubUnit = 2;
constexpr int kSoilUnit = 12;
constexpr int kPhosFertUnit = 14;
constexpr int kNitrFertUnit = 15;
constexpr int kConsoleIn = io::kConsoleIn;
constexpr int kConsole = io::kConsoleOut;
constexpr int kLongestPath = 4096;

// A name is missing when its first character sorts below "A" (blank, digit, punctuation).
template <std::size_t N>
bool name_missing(const Chars<N>& name) {
  return static_cast<unsigned char>(name[0]) < static_cast<unsigned char>('A');
}

bool is_simplex(std::string_view word) {
  return same_text(word, "simplex") || same_text(word, "Simplex");
}

[[noreturn]] void terminate_unsuccessfully(Model& m) {
  m.ch.write(kConsole, "(/,A,/,/)", {io::kTerminatedNoOutput});
  throw io::ProgramEnd{1};
}

// What the pass over a numbered file (subcatchment or soil data) finds after its header.
struct NumberedRecords {
  int32_t count = 0;             // records read, an unreadable first value included
  int32_t largest = 0;           // largest number read
  std::vector<int32_t> numbers;  // the numbers that could be read, in file order
  int64_t first_unreadable = 0;  // line of the first record without a number, 0 for none
};

// Counts the records after the header of `file`: one free-format read of a whole number each.
// A record whose first value is no number counts and is passed over whole.
NumberedRecords count_numbered(io::TextFile& file) {
  NumberedRecords r;
  for (;;) {
    int32_t n = 0;
    const int64_t before = file.line_number();
    const io::IoStat st = io::read_list(file, {n});
    if (st == io::IoStat::End) break;
    ++r.count;
    if (st == io::IoStat::Ok) {
      r.numbers.push_back(n);
      r.largest = std::max(r.largest, n);
      continue;
    }
    if (file.line_number() == before) {
      // The failed read left its record unread: pass over it, or the count never ends.
      std::string_view skipped;
      if (file.next(skipped) != io::IoStat::Ok) break;
    }
    if (r.first_unreadable == 0) r.first_unreadable = file.line_number();
  }
  return r;
}

// Header lines up to and including the first whose first 16 columns are blank.
void pass_header(Model& m, int unit) {
  Chars<16> line;
  do {
    m.ch.read(unit, "(A)", {line});
  } while (!line.blank());
}

NumberedRecords read_numbered_file(Model& m, int unit) {
  pass_header(m, unit);
  return count_numbered(m.ch.text(unit));
}

// The line of a numbering fault: "number (largest) is greater than the total number (count)",
// each number in a width fitted to it.
void write_greater_line(Model& m, int32_t largest, int32_t count) {
  std::string head = "('  subcatchment whose ID number (',i1,') is greater";
  std::string tail = " than the total number'/'  of subcatchments (',i1,').')";
  PRFORM(m, largest, false, false, head, "1", m.d.FITMODE);
  PRFORM(m, count, false, false, tail, "1", m.d.FITMODE);
  const std::string form = std::string(rtrim(head)) + std::string(rtrim(tail));
  m.ch.write(m.d.LUOUT, form, {largest, count});
}

// Each number 1..NSUB must stand on exactly one line: the count test alone passes 1, 2, 2, 4,
// which would leave subcatchment 3 unset. Reports the first duplicate, the first missing
// number and the first line without a number, then ends the run.
void check_each_number_once(Model& m, const NumberedRecords& r, const std::string& subfile) {
  const int32_t nsub = m.d.NSUB;
  std::vector<int32_t> seen(static_cast<std::size_t>(nsub) + 1, 0);
  int32_t duplicate = 0;
  for (int32_t n : r.numbers) {
    if (n < 1 || n > nsub) continue;
    if (++seen[static_cast<std::size_t>(n)] == 2 && duplicate == 0) duplicate = n;
  }
  int32_t missing = 0;
  for (int32_t n = 1; n <= nsub && missing == 0; ++n) {
    if (seen[static_cast<std::size_t>(n)] == 0) missing = n;
  }
  if (duplicate == 0 && missing == 0) return;
  m.ch.write(m.d.LUOUT,
             "(/,'FATAL DATA ERROR:',/,'  The subcatchment data file, ',A,"
             "', must give each subcatchment number from 1 to '," +
                 setup_detail::int_descriptor(nsub) + ",' once.')",
             {subfile, nsub});
  if (duplicate > 0) {
    std::string form = "('  Subcatchment ',i1,' is given more than once.')";
    PRFORM(m, duplicate, false, true, form, "1", m.d.FITMODE);
  }
  if (missing > 0) {
    std::string form = "('  Subcatchment ',i1,' is missing.')";
    PRFORM(m, missing, false, true, form, "1", m.d.FITMODE);
  }
  if (r.first_unreadable > 0) {
    std::string form = "('  Line ',i1,' does not begin with a subcatchment number.')";
    PRFORM(m, static_cast<int32_t>(r.first_unreadable), false, true, form, "1", m.d.FITMODE);
  }
  terminate_unsuccessfully(m);
}

// The fatal report of a line of `unit` that cannot be read.
[[noreturn]] void fail_on_line(Model& m, int unit, const std::string& what) {
  m.ch.fail(unit, "line " + std::to_string(m.ch.text(unit).line_number()) + ": " + what);
}

// The fertiliser count: the first value of "<archive><dir><name>.fer".
void read_fertiliser_count(Model& m, int unit, std::string_view dir, int32_t& count) {
  const std::string path = std::string(m.d.ARCHDIR.trimmed()) + std::string(dir) +
                           std::string(m.d.CATCHMENTNAME.trimmed()) + ".fer";
  m.ch.open(unit, path, io::OpenStatus::Old);
  m.ch.read_list(unit, {count});
  // The amounts take a line for each 99 applications (per subcatchment) after the count's line.
  // A count that the file cannot hold would size the amount tables far beyond the file (a
  // typing slip can ask for more memory than the machine has): refuse it before they are made.
  if (count > 0) {
    const int64_t needed = (int64_t{count} + 98) / 99;
    io::TextFile& file = m.ch.text(unit);
    const int64_t count_line = file.line_number();
    int64_t held = 0;
    std::string_view line;
    while (held < needed && file.next(line) == io::IoStat::Ok) ++held;
    if (held < needed) {
      m.ch.fail(unit, "line " + std::to_string(count_line) + ": the count of applications (" +
                          std::to_string(count) + ") needs " + std::to_string(needed) +
                          " or more lines of amounts after it; the file holds " +
                          std::to_string(held));
    }
  }
  m.ch.rewind(unit);
}

// The dialogue: the catchment name and the run mode, until the catchment directory exists.
void dialogue(Model& m) {
  DECLAR& d = m.d;
  d.FITMODE = false;
  d.INPUTOK = false;
  while (!d.INPUTOK) {
    if (name_missing(d.CATCHMENTNAME)) {
      if (d.NARGS == 1) {
        d.CATCHMENTNAME = COMMARG(m.cl, 1).full();
        if (is_simplex(d.CATCHMENTNAME.full())) {
          d.FITMODE = true;
          d.CATCHMENTNAME = "";
        }
      } else if (d.NARGS == 2 || d.NARGS == 3) {
        // Catchment name, then the run mode word; a third argument is ignored.
        d.CATCHMENTNAME = COMMARG(m.cl, 1).full();
        const Chars<16> RUNMODE = COMMARG(m.cl, 2).full();
        if (is_simplex(RUNMODE.full())) d.FITMODE = true;
      }
      VERSION(m);
      if (name_missing(d.CATCHMENTNAME)) {
        m.ch.write(d.LUOUT, "(/,/,'Print name of catchment (<return> to exit):  ',$)", {});
        m.ch.read(kConsoleIn, "(A)", {d.CATCHMENTNAME});
        if (name_missing(d.CATCHMENTNAME)) {
          m.ch.write(kConsole, "(/,'Programme terminated by user.  No output.',/,/)", {});
          m.ch.console().pause_after_cancel();
          throw io::ProgramEnd{0};
        }
      }
    }
    d.CATDIR = std::string(d.CATCHROOT.trimmed()) + std::string(d.CATCHMENTNAME.full());
    d.INPUTOK = io::platform::exists(d.CATDIR.trimmed());
    if (!d.INPUTOK) {
      m.ch.write(d.LUOUT, "(/,'The directory, ',A,', does not exist.')", {d.CATDIR.trimmed()});
      m.ch.write(d.LUOUT, "(/,'  Please create a subdirectory named:  ',A)", {d.CATCHMENTNAME});
      m.ch.write(d.LUOUT, "('  in the directory:  ',A)", {d.CATCHROOT});
      m.ch.write_list(kConsole, {"  or enter the name of a directory that exists."});
      d.NARGS = 0;
      d.CATCHMENTNAME = "";
    }
  }
}

}  // namespace

void VERSION(Model& m) {
  const std::string_view mode = m.d.FITMODE ? "Simplex optmisation" : "Simulation";
  m.ch.write(m.d.LUOUT, "(/,/,A,' (',A,' mode)     ',A)", {m.d.BANNER, mode, m.d.VERDATE});
}

void GAUGEDIM(Model& m, int32_t& files, int32_t& sites) {
  files = 0;
  sites = 0;
  for (;;) {
    Chars<11> SUBLINE;
    Chars<20> obsfile;
    m.ch.read(kParUnit, "(A11,A20)", {SUBLINE, obsfile});
    const std::size_t colon = SUBLINE.full().find(':');
    int32_t first = 0;
    int32_t last = 0;
    if (colon == std::string_view::npos) {
      float weight = 0.0f;
      if (io::read_formatted(SUBLINE.full(), "(I4,F5.2)", {first, weight}) != io::IoStat::Ok)
        fail_on_line(m, kParUnit, "the site field '" + SUBLINE.str() + "' cannot be read");
      if (first == 0) return;
      if (m.d.FITMODE && !(weight > 0.0f)) continue;
      last = first;
    } else {
      if (m.d.FITMODE) continue;
      // The last number is read from the four characters after the colon, within the field.
      const std::string_view field = SUBLINE.full();
      const std::string_view head = field.substr(0, colon);
      const std::string_view tail = field.substr(colon + 1, 4);
      if (io::read_list(head, {first}) != io::IoStat::Ok ||
          io::read_list(tail, {last}) != io::IoStat::Ok)
        fail_on_line(m, kParUnit, "the site range '" + SUBLINE.str() + "' cannot be read");
      if (first > last) continue;
      if (first == 0) return;
    }
    if (first < 0) continue;
    if (!obsfile.blank()) ++files;
    sites += last - first + 1;
  }
}

void FINDDIMS(Model& m) {
  DECLAR& d = m.d;
  if (d.RESTART != 120) dialogue(m);

  // The parameter file, asked for until one exists. Paths are built uncut.
  const std::string catdir(d.CATDIR.trimmed());
  std::string PARFILE = catdir + "\\" + std::string(d.MODELNAME.trimmed()) + ".par";
  d.INPUTOK = false;
  while (!d.INPUTOK) {
    d.INPUTOK = io::platform::exists(PARFILE);
    if (!d.INPUTOK) {
      m.ch.write(d.LUOUT, "(/,'Parameter file, ',A,', does not exist.')", {PARFILE});
      m.ch.write_list(kConsole, {"  Please enter a filename that exists."});
      m.ch.write(d.LUOUT, "('Print name of parameter file:  ',A,'/',$)", {catdir});
      // As long as the longest path the platform opens, so that a typed name is never cut.
      std::string FILENAME;
      m.ch.read_list(kConsoleIn, {io::In(FILENAME, kLongestPath)});
      PARFILE = catdir + "/" + std::string(rtrim(FILENAME));
    }
  }
  m.ch.open(kParUnit, PARFILE, io::OpenStatus::Old);

  // The head of the parameter file.
  Chars<25> FILENAME;
  m.ch.read(kParUnit, "(A25)", {FILENAME});
  const std::string SUBFILE = catdir + "\\" + FILENAME.str();
  EXISTF(m, d.INPUTOK, SUBFILE, "Subcatchment");
  m.ch.read_list(kParUnit, {});
  m.ch.read_list(kParUnit, {});
  const std::string SOILFILE = std::string(d.ARCHDIR.trimmed()) + std::string(d.SOILDIR.trimmed()) +
                               d.CATCHMENTNAME.str() + ".scp";
  EXISTF(m, d.INPUTOK, SOILFILE, "Soil");

  // Rainfall list: primary files, an "r" line, reserve files, then "0". Lines beginning with
  // "-" are left out.
  d.NRAINP = 0;
  d.NRAINR = 0;
  bool reserve = false;
  do {
    m.ch.read(kParUnit, "(A25)", {FILENAME});
    if (FILENAME == "r") {
      reserve = true;
    } else if (!(FILENAME == "0") && FILENAME[0] != '-') {
      ++(reserve ? d.NRAINR : d.NRAINP);
    }
  } while (!(FILENAME == "0"));

  GAUGEDIM(m, d.NQM, d.NOF);
  GAUGEDIM(m, d.NSQM, d.NOS);
  GAUGEDIM(m, d.NDQM, d.NOD);
  GAUGEDIM(m, d.NPSQM, d.NOPS);
  GAUGEDIM(m, d.NPTQM, d.NOPT);
  GAUGEDIM(m, d.NNO3QM, d.NONO);
  GAUGEDIM(m, d.NNH4QM, d.NONH);
  GAUGEDIM(m, d.NNTQM, d.NONT);

  d.NLAK = 0;
  for (;;) {
    int32_t lake = 0;
    m.ch.read_list(kParUnit, {lake});
    if (lake == 0) break;
    ++d.NLAK;
  }
  d.NOL = d.NLAK;

  // Transfer line, four switches, evaporation line, fit line.
  for (int i = 0; i < 7; ++i) m.ch.read_list(kParUnit, {});

  int32_t sday = 0, smonth = 0, eday = 0, emonth = 0;
  m.ch.read_list(kParUnit, {sday, smonth, d.IYSTART});
  m.ch.read_list(kParUnit, {eday, emonth, d.IYEND});
  const bool start_ok = is_calendar_date(sday, smonth, d.IYSTART);
  const bool end_ok = is_calendar_date(eday, emonth, d.IYEND);
  if (!start_ok) {
    m.ch.write(d.LUOUT,
               "(/,'INPUT ERROR:',/,'  Starting date (',2(I2.2,'-'),I4,') is not a valid "
               "date.')",
               {sday, smonth, d.IYSTART});
  }
  if (!end_ok) {
    m.ch.write(d.LUOUT,
               "(/,'INPUT ERROR:',/,'  Ending date (',2(I2.2,'-'),I4,') is not a valid date.')",
               {eday, emonth, d.IYEND});
  }
  if (start_ok && end_ok) {
    DATE2JUL(sday, smonth, d.IYSTART, d.JSTART);
    DATE2JUL(eday, emonth, d.IYEND, d.JEND);
    if (d.JSTART >= d.JEND) {
      m.ch.write(d.LUOUT,
                 "(/,'INPUT ERROR:',/,'  Ending date (',2(I2.2,'-'),I4,') occurs before "
                 "starting date (',2(I2.2,'-'),I4,').')",
                 {eday, emonth, d.IYEND, sday, smonth, d.IYSTART});
      d.INPUTOK = false;
    }
  } else {
    // A date that is not a date sizes nothing: this pass is sized as a one-day run on the
    // valid date (or 1 January 1901), and the retry follows.
    d.INPUTOK = false;
    if (!start_ok && !end_ok) {
      sday = eday = 1;
      smonth = emonth = 1;
      d.IYSTART = d.IYEND = 1901;
    } else if (!start_ok) {
      sday = eday;
      smonth = emonth;
      d.IYSTART = d.IYEND;
    } else {
      eday = sday;
      emonth = smonth;
      d.IYEND = d.IYSTART;
    }
    DATE2JUL(sday, smonth, d.IYSTART, d.JSTART);
    d.JEND = d.JSTART;
  }
  d.NYEARS = d.IYEND - d.IYSTART + 1;
  d.NMONTHS = (d.IYEND - d.IYSTART) * 12 + emonth - smonth + 1;

  // The subcatchment data file: NSUB from its records.
  m.ch.open(kSubUnit, SUBFILE, io::OpenStatus::Old);
  const NumberedRecords sub = read_numbered_file(m, kSubUnit);
  d.NSUB = sub.count;
  if (sub.largest != d.NSUB) {
    m.ch.write(d.LUOUT,
               "(/,'FATAL DATA ERROR:',/,'  The subcatchment data file, ',A,' includes a ')",
               {SUBFILE});
    write_greater_line(m, sub.largest, d.NSUB);
    terminate_unsuccessfully(m);
  }
  check_each_number_once(m, sub, SUBFILE);
  m.ch.rewind(kParUnit);
  m.ch.rewind(kSubUnit);

  // The soil file: only its largest number must match.
  m.ch.open(kSoilUnit, SOILFILE, io::OpenStatus::Old);
  const NumberedRecords soil = read_numbered_file(m, kSoilUnit);
  if (soil.largest != d.NSUB) {
    m.ch.write(d.LUOUT,
               "(/,'FATAL DATA ERROR:',/,'  The subcatchment soil data file, ',A,' includes "
               "a ')",
               {SOILFILE});
    write_greater_line(m, soil.largest, d.NSUB);
    terminate_unsuccessfully(m);
  }
  m.ch.rewind(kSoilUnit);

  // A count left from an earlier pass would size fertiliser tables for a quantity that is now
  // switched off, whose stores are empty.
  d.NFERP = 0;
  d.NFERN = 0;
  if (d.NOPS + d.NOPT > 0) read_fertiliser_count(m, kPhosFertUnit, "/phosdata\\", d.NFERP);
  if (d.NONO + d.NONH + d.NONT > 0) read_fertiliser_count(m, kNitrFertUnit, "/nitrdata\\", d.NFERN);
}

io::IoStat count_subcatchments(std::string_view path, int32_t& nsub) {
  io::TextFile file;
  if (!file.open(io::platform::native_path(path), false, false)) return io::IoStat::Error;
  Chars<16> line;
  do {
    const io::IoStat st = io::read_formatted(file, "(A)", {line});
    if (st != io::IoStat::Ok) return st;
  } while (!line.blank());
  nsub = count_numbered(file).count;
  return io::IoStat::Ok;
}

}  // namespace brimot
