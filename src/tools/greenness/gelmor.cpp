#include "tools/greenness/gelmor.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "io/format.h"
#include "io/platform.h"
#include "io/program_end.h"
#include "model/setup/setup.h"
#include "tools/greenness/greenness_files.h"

namespace brimot {

namespace {

using greenness::Quantity;

constexpr int kParUnit = 1;
constexpr int kSubDataUnit = 2;
constexpr int kSubFileUnit = 3;
constexpr int kArchiveUnit = 4;
constexpr int kPackedUnit = 7;
constexpr int kCon = io::kConsoleOut;

constexpr const char* kTerminated = "(/,'Programme terminated.',/,/)";

// The closing line of a fatal data report, a pause for Enter and the end of the run.
[[noreturn]] void end_fatal(Model& m) {
  m.ch.write(kCon, kTerminated, {});
  m.ch.console().pause();
  throw io::ProgramEnd{1};
}

// A fatal data report with its detail lines (indented by the caller), then the end of the run.
[[noreturn]] void fatal(Model& m, std::initializer_list<std::string> details) {
  m.ch.write(kCon, "(/,'FATAL DATA ERROR:')", {});
  for (const std::string& d : details) m.ch.write(kCon, "(A)", {d});
  end_fatal(m);
}

// A value as the messages show it: three decimals, no padding; one too wide for that in
// exponent form, so that the message still shows it.
std::string number(float v) {
  const bool wide = !greenness::fits_field("(F16.3)", v);
  std::string s(rtrim(greenness::record_text(wide ? "(E16.6)" : "(F16.3)", {v})));
  s.erase(0, s.find_first_not_of(' '));
  return s;
}

// Reads the parameter file's first line and the subcatchment data file and returns NSUB.
// Channels 1 and 2 stay open.
int32_t read_subcatchment_count(Model& m) {
  const std::string dir(m.d.CATDIR.trimmed());
  m.ch.open(kParUnit, dir + "\\brimot.par", io::OpenStatus::Old);
  // Columns 1 to 25 of line 1, as "(A25)" reads them.
  std::string line1;
  const io::IoStat head_st = m.ch.try_read_line(kParUnit, line1);
  if (head_st == io::IoStat::End) m.ch.fail(kParUnit, "end of file at line 1");
  if (head_st != io::IoStat::Ok) m.ch.fail(kParUnit, "the file cannot be read");
  const Chars<25> head = line1;
  // The path is never cut to a fixed length: a cut path would name another file.
  const std::string SUBFILE = dir + "\\" + std::string(head.trimmed());
  L4 ok = true;
  EXISTF(m, ok, SUBFILE, "Subcatchment");
  m.ch.open(kSubDataUnit, SUBFILE, io::OpenStatus::Old);
  // The header ends with the first record whose first six characters are blank.
  std::string rec;
  do {
    const io::IoStat st = m.ch.try_read_line(kSubDataUnit, rec);
    if (st == io::IoStat::End) {
      m.ch.fail(kSubDataUnit, "end of file in the header (no line blank in columns 1 to 6)");
    }
    if (st != io::IoStat::Ok) m.ch.fail(kSubDataUnit, "the file cannot be read");
  } while (!Chars<6>(rec).blank());

  // The numbers stand in columns 1-4; a record whose field does not read as a whole number
  // adds nothing to the largest number.
  int32_t largest = 0;
  for (;;) {
    const io::IoStat st = m.ch.try_read_line(kSubDataUnit, rec);
    if (st == io::IoStat::End) break;
    if (st != io::IoStat::Ok) m.ch.fail(kSubDataUnit, "the file cannot be read");
    int32_t id = 0;
    if (io::read_formatted(rec, "(I4)", {id}) == io::IoStat::Ok) largest = std::max(largest, id);
  }

  // The model's own count: blank records after the last subcatchment do not count, so that
  // the archives carry the count the model tests them against.
  int32_t nsub = 0;
  switch (count_subcatchments(SUBFILE, nsub)) {
    case io::IoStat::Ok:
      break;
    case io::IoStat::End:
      m.ch.fail(kSubDataUnit, "end of file in the header (no line blank in columns 1 to 16)");
    case io::IoStat::Error:
      m.ch.fail(kSubDataUnit, "the file cannot be read");
  }

  if (largest > nsub) {
    m.ch.write(kCon, "(/,'FATAL DATA ERROR:')", {});
    // The name keeps its 48-column field; a longer one is written whole.
    m.ch.write_list(kCon, {"  The subcatchment data file, ",
                           pad(SUBFILE, std::max<std::size_t>(48, SUBFILE.size()))});
    std::string f1 = "('  includes a subcatchment whose ID number (',i1,')')";
    PRFORM(m, largest, false, true, f1, "1", m.d.FITMODE);
    std::string f2 = "('  is greater than the total number of subcatchments (',i1,').')";
    PRFORM(m, nsub, false, true, f2, "1", m.d.FITMODE);
    end_fatal(m);
  }
  return nsub;
}

struct Years {
  int32_t first = 0, last = 0;
};

// The years of subcatchment 1's file, one record each from the first to the last. Blank
// records at the end are not records; every other record holds the year after the one before,
// since the values of all files are taken by position.
Years read_years(Model& m, const std::string& path) {
  m.ch.open(kSubFileUnit, path, io::OpenStatus::Old);
  std::vector<std::string> recs;
  std::string rec;
  for (;;) {
    const io::IoStat st = m.ch.try_read_line(kSubFileUnit, rec);
    if (st == io::IoStat::End) break;
    if (st != io::IoStat::Ok) m.ch.fail(kSubFileUnit, "the file cannot be read");
    recs.push_back(rec);
  }
  m.ch.close(kSubFileUnit);
  while (!recs.empty() && rtrim(recs.back()).empty()) recs.pop_back();
  if (recs.empty()) fatal(m, {"  The file, " + path + ", holds no yearly record."});

  Years yrs;
  for (std::size_t k = 0; k < recs.size(); ++k) {
    const std::string where = "  The file, " + path + ", line " + std::to_string(k + 1);
    if (rtrim(recs[k]).empty()) fatal(m, {where + ", is blank."});
    int32_t year = 0;
    if (io::read_formatted(recs[k], "(I4)", {year}) != io::IoStat::Ok) {
      fatal(m, {where + ": the year in columns 1 to 4 is not a whole number."});
    }
    if (k == 0) {
      yrs.first = year;
    } else if (year != yrs.last + 1) {
      fatal(m, {where + ": the year " + std::to_string(year) + " does not follow " +
                    std::to_string(yrs.last) + ";",
                "  the file must hold one record for every year, in ascending order."});
    }
    yrs.last = year;
  }
  return yrs;
}

// One value per record, by position, for the years of subcatchment 1's file.
void read_values(Model& m, const std::string& path, int32_t s, const Years& yrs, Array2<float>& v) {
  m.ch.open(kSubFileUnit, path, io::OpenStatus::Old);
  std::string rec;
  for (int32_t y = yrs.first; y <= yrs.last; ++y) {
    const std::string line = "line " + std::to_string(y - yrs.first + 1);
    const io::IoStat st = m.ch.try_read_line(kSubFileUnit, rec);
    if (st == io::IoStat::End) {
      m.ch.fail(kSubFileUnit, "end of file at " + line + "; the years " +
                                  std::to_string(yrs.first) + " to " + std::to_string(yrs.last) +
                                  " need one line each");
    }
    if (st != io::IoStat::Ok) m.ch.fail(kSubFileUnit, "the file cannot be read");
    float val = 0.0f;
    if (io::read_formatted(rec, greenness::kSubValueLayout, {val}) != io::IoStat::Ok ||
        !std::isfinite(val)) {
      m.ch.fail(kSubFileUnit, line + ": columns 5 to 11 do not hold a value (F7.3)");
    }
    v(s, y) = val;
  }
  m.ch.close(kSubFileUnit);
}

void write_archive(Model& m, const Quantity& q, const Array2<float>& v, int32_t nsub,
                   const Years& yrs, bool console_lines) {
  const std::string path =
      std::string(greenness::kArchiveDir) + m.d.CATCHMENTNAME.str() + std::string(q.ext);
  // A new file, so that no record of an earlier, longer period remains.
  if (io::platform::exists(path) && !io::platform::remove_file(path)) {
    m.ch.console().fail("I/O error on channel " + std::to_string(kArchiveUnit) + ", file " + path +
                        ": the earlier file of this name cannot be deleted");
  }
  m.ch.open(kArchiveUnit, path, io::OpenStatus::New, io::Access::Direct,
            4 * std::max(nsub, int32_t{3}));
  m.ch.write_rec(kArchiveUnit, 1, {nsub, yrs.first, yrs.last});
  if (console_lines) {
    m.ch.write_list(kCon, {"nsub", nsub});
    m.ch.write_list(kCon, {"startYear", yrs.first});
    m.ch.write_list(kCon, {"endYear", yrs.last});
  }
  std::vector<io::Out> rec;
  rec.reserve(static_cast<std::size_t>(nsub));
  for (int32_t y = yrs.first; y <= yrs.last; ++y) {
    rec.clear();
    for (int32_t s = 1; s <= nsub; ++s) rec.emplace_back(v(s, y));
    m.ch.write_rec(kArchiveUnit, y - yrs.first + 2, std::span<const io::Out>(rec));
  }
  m.ch.close(kArchiveUnit);
}

// Line 1: the count and the years; then one line per year, subcatchment 1 first.
void write_packed(Model& m, const std::string& path, const Array2<float>& v, int32_t nsub,
                  const Years& yrs) {
  const std::string fmt = greenness::packed_line_format(nsub);
  m.ch.open(kPackedUnit, path, io::OpenStatus::Replace);
  m.ch.write_list(kPackedUnit, {nsub, yrs.first, yrs.last});
  std::vector<io::Out> all;
  all.reserve(v.size());
  for (int32_t y = yrs.first; y <= yrs.last; ++y) {
    for (int32_t s = 1; s <= nsub; ++s) all.emplace_back(v(s, y));
  }
  m.ch.write(kPackedUnit, fmt, std::span<const io::Out>(all));
  m.ch.close(kPackedUnit);
}

// True when every value fits the six columns of the packed file; otherwise says which does
// not, since such a value is written as asterisks and would be lost with its source file.
bool packed_values_fit(Model& m, const Quantity& q, const std::string& packed,
                       const Array2<float>& v, int32_t nsub, const Years& yrs) {
  int32_t misfits = 0, bad_s = 0, bad_y = 0;
  for (int32_t y = yrs.first; y <= yrs.last; ++y) {
    for (int32_t s = 1; s <= nsub; ++s) {
      if (greenness::fits_field(greenness::kPackedValueField, v(s, y))) continue;
      if (misfits++ == 0) {
        bad_s = s;
        bad_y = y;
      }
    }
  }
  if (misfits == 0) return true;
  const std::string ext(q.ext);
  const auto file_name = [&](int32_t s) {
    return greenness::sub_stem("", '\\', s).substr(1) + ext;
  };
  const std::string count =
      misfits == 1 ? "1 " + std::string(q.label) + " value does not fit"
                   : std::to_string(misfits) + " " + std::string(q.label) + " values do not fit";
  m.ch.write(kCon, "(/,'WARNING:')", {});
  m.ch.write(kCon, "(A)", {"  " + count + " the six columns (F6.3) of " + packed + ";"});
  m.ch.write(kCon, "(A)",
             {"  the first is " + number(v(bad_s, bad_y)) + " in " + file_name(bad_s) + ", line " +
              std::to_string(bad_y - yrs.first + 1) + " (" + std::to_string(bad_y) + ")."});
  m.ch.write(kCon, "(A)",
             {"  The files " + file_name(1) + " to " + file_name(nsub) +
              " are kept; the archive holds every value."});
  return false;
}

// One quantity from its per-subcatchment files to its archive and packed file. Returns false
// when a value did not fit the packed file, so that its per-subcatchment files were kept.
bool pack(Model& m, const Quantity& q, Array2<float>& v, bool first_pass) {
  const std::string dir(m.d.CATDIR.trimmed());
  const std::string ext(q.ext);
  const int32_t nsub = m.d.NSUB;
  const Years yrs = read_years(m, greenness::sub_stem(dir, '\\', 1) + ext);
  v.alloc_range(1, std::max(nsub, int32_t{0}), yrs.first, yrs.last);
  for (int32_t s = 1; s <= nsub; ++s) {
    read_values(m, greenness::sub_stem(dir, '\\', s) + ext, s, yrs, v);
  }

  write_archive(m, q, v, nsub, yrs, first_pass);
  const std::string packed = dir + "\\" + std::string(q.packed);
  if (nsub > 1) write_packed(m, packed, v, nsub, yrs);
  if (first_pass) {
    m.ch.close(kParUnit);
    m.ch.close(kSubDataUnit);
  }
  if (nsub <= 1) return true;
  if (!packed_values_fit(m, q, packed, v, nsub, yrs)) return false;

  // Only the files that were packed: a file of another subcatchment is not in the packed file.
  for (int32_t s = 1; s <= nsub; ++s) {
    io::platform::remove_file(greenness::sub_stem(dir, '\\', s) + ext);
  }
  return true;
}

int gelmor(Model& m) {
  if (!greenness::ask_catchment(m.ch, m.cl, m.d.NARGS, m.d.CATCHMENTNAME, m.d.CATDIR, true)) {
    return 0;
  }
  m.d.NSUB = read_subcatchment_count(m);
  Array2<float> GRN, RIP;
  const bool grn_packed = pack(m, greenness::kGreenness, GRN, true);
  const bool rip_packed = pack(m, greenness::kRiparian, RIP, false);
  return grn_packed && rip_packed ? 0 : 1;
}

}  // namespace

int run_gelmor(Model& m) {
  int status = 0;
  try {
    status = gelmor(m);
    m.ch.close_all();
  } catch (const io::ProgramEnd& e) {
    status = e.status;
  }
  m.ch.console().flush();
  return status;
}

}  // namespace brimot
