// The yearly and seasonal vegetation files: the greenness archives, the impervious and
// natural-cover fraction files and the seasonal factors, with the value and fertiliser files
// read between them.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "io/channels.h"
#include "model/input/finddata.h"
#include "model/input/messages.h"
#include "model/setup/setup.h"
#include "model/state.h"

namespace brimot {
namespace {

using input_detail::current_line;
using input_detail::input_error;
using input_detail::read_values;

constexpr int kConsole = io::kConsoleOut;
constexpr int kRainUnit = 3;
constexpr int kEvapUnit = 4;
constexpr int kRipNatUnit = 11;
constexpr int kRipGrnUnit = 12;
constexpr int kSeasUnit = 13;
constexpr int kImpUnit = 16;
constexpr int kPriUnit = 17;
constexpr int kMaxUnit = 18;
constexpr int kGrnUnit = 19;
constexpr int kNatUnit = 20;
constexpr int kHeaderWords = 12;  // enough for the three words of record 1

// The files of the block, in the order of their existence tests.
struct Files {
  // files_of fills these by position, so a name added or moved here needs the same change in its
  // list; a mismatch still compiles, because they are all strings.
  std::string grn, rip, max, rai, sea, evp, nat, ripnat, imp, pri;
};

Files files_of(const Model& m) {
  return {archive_file(m, "grnsdata\\", ".grn"),     archive_file(m, "grnsdata\\", ".rip"),
          archive_file(m, "grnsdata\\", ".max"),     archive_file(m, "climdata\\", ".rai"),
          archive_file(m, "grnsdata\\", ".sea"),     archive_file(m, "climdata\\", ".evp"),
          archive_file(m, "grnsdata\\", "_grn.nat"), archive_file(m, "grnsdata\\", "_rip.nat"),
          archive_file(m, "grnsdata\\", ".imp"),     archive_file(m, "soildata\\", ".pri")};
}

// The count message of a file that does not cover the catchment's subcatchments.
void count_message(Model& m, int unit, std::string form, const std::string& path) {
  // The form is this function's own copy, handled by PRFORM before the write uses it. The number
  // printed is NSUB, the count the run expects, not the count found in the file's header.
  PRFORM(m, m.d.NSUB, true, false, form, "1", m.d.FITMODE);
  m.ch.write(unit, form, {path, m.d.NSUB});
  m.d.INPUTOK = false;
}

void report(Model& m, int unit, std::string_view form, std::initializer_list<io::Out> items) {
  // Clearing INPUTOK does not stop the reading: control returns to the caller, so one run can
  // report problems in several files.
  m.ch.write(unit, form, items);
  m.d.INPUTOK = false;
}

struct Head {
  int32_t n = 0, first = 0, last = 0;
};

// Record 1 of a greenness archive, opened with 12-unit records.
Head archive_head(Model& m, int unit, const std::string& path) {
  m.ch.open(unit, path, io::OpenStatus::Old, io::Access::Direct, kHeaderWords);
  Head h;
  m.ch.read_rec(unit, 1, {h.n, h.first, h.last});
  return h;
}

// Data records of more than three subcatchments are longer than the header record.
void reopen_archive(Model& m, int unit, const std::string& path, int32_t n) {
  // Five subcatchments need a length of 20, so the unit is opened again; two would need only 8 and
  // stay at 12, the length of the header record.
  if (n > 3) m.ch.open(unit, path, io::OpenStatus::Old, io::Access::Direct, 4 * n);
}

// The archive on `unit`, its header tests passed, must hold the record of every year of the
// run: year y lies in record y - first + 2.
void check_archive_years(Model& m, int unit, const std::string& path, const Head& h,
                         std::string_view label) {
  const DECLAR& d = m.d;
  // Record 1 is the header and does not count as a year. The arithmetic is done in 64 bits so that
  // extreme years in a header cannot overflow it.
  const int64_t years = int64_t{m.ch.record(unit).record_count()} - 1;
  // With a first year of 1980 and a run to 1989, ten year records are needed. A file of 9 records
  // holds 8 of them, and the message then gives 1987 as the last year present.
  if (years >= int64_t{d.IYEND} - h.first + 1) return;
  input_detail::cut_short(
      m, label, path,
      "its header gives the years " + std::to_string(h.first) + " to " + std::to_string(h.last) +
          " and the run reads " + std::to_string(d.IYSTART) + " to " + std::to_string(d.IYEND),
      years < 1 ? std::string("no year")
                : "the years up to " + std::to_string(h.first + years - 1) + " only");
}

void read_archives(Model& m, const Files& f) {
  DECLAR& d = m.d;
  // Both headers are read before any test, since the riparian file is also compared with the years
  // of the other one.
  const Head r = archive_head(m, kRipGrnUnit, f.rip);
  const Head g = archive_head(m, kGrnUnit, f.grn);
  d.IGRN1 = g.first;
  // The tests form a chain, so the file gets a message only for the first rule it breaks. The run
  // must lie within the file's years, and both archives must cover the same years.
  if (r.n != d.NSUB) {
    count_message(
        m, kConsole,
        "(/'Riparian Greenness data file, ',a,', does not contain ',i1, ' subcatchments.')", f.rip);
  } else if (d.IYSTART < r.first) {
    report(m, kConsole, "(/,'Riparian Greenness data file, ',A,', does not begin until ',I4)",
           {f.rip, r.first});
  } else if (r.last < d.IYEND) {
    report(m, kConsole, "(/,'Riparian Greenness data file, ',A,', ends in ',I4)", {f.rip, r.last});
  } else if (r.first != d.IGRN1) {
    report(m, kConsole,
           "(/,'Riparian Greenness data file, ',A,', does not begin at the same time that non "
           "riparian greeness ',I4)",
           {f.rip, d.IGRN1});
  } else if (r.last != g.last) {
    report(m, kConsole,
           "(/,'Riparian Greenness data file, ',A,', does not end at the same time that non "
           "riparian greeness ',I4)",
           {f.rip, g.last});
  } else {
    // Reopening comes before the year check, because the record count depends on the record
    // length.
    reopen_archive(m, kRipGrnUnit, f.rip, r.n);
    check_archive_years(m, kRipGrnUnit, f.rip, r, "Riparian Greenness");
  }
  const int32_t lu = d.LUOUT;
  if (g.n != d.NSUB) {
    count_message(m, lu, "(/'Greenness data file, ',a,', does not contain ',i1, ' subcatchments.')",
                  f.grn);
  } else if (d.IYSTART < d.IGRN1) {
    report(m, lu,
           "(/,'Greenness data file, ',A,', does not begin until ',I4,' simulations begin ',I4)",
           {f.grn, d.IGRN1, d.IYSTART});
  } else if (g.last < d.IYEND) {
    report(m, lu, "(/,'Greenness data file, ',A,', ends in ',I4,' simulations end ',I4)",
           {f.grn, g.last, d.IYEND});
  } else {
    reopen_archive(m, kGrnUnit, f.grn, g.n);
    check_archive_years(m, kGrnUnit, f.grn, g, "Greenness");
  }
}

// The header line of a yearly fraction file: the count and the first and last year.
Head fraction_head(Model& m, int unit, const std::string& path) {
  // The file is read in sequence, so the unit is left at the record of the file's first year and
  // later reads go on from there.
  m.ch.open(unit, path, io::OpenStatus::Old);
  Head h;
  read_values(m, unit, std::array<io::In, 3>{h.n, h.first, h.last});
  return h;
}

// The percentages of the run's first year into `out` as fractions. The records of the years
// before it are passed over, so that the file's next record is the run's second year.
void read_first_year(Model& m, int unit, const Head& h, Array<float>& out) {
  const int32_t nsub = m.d.NSUB;
  std::vector<int32_t> v(static_cast<std::size_t>(nsub), 0);
  // The items refer to the elements of v, so v must keep its size while they are in use.
  std::vector<io::In> items(v.begin(), v.end());
  // Each pass overwrites v, so the last year read is the one kept. A file from 1990 and a run from
  // 1993 take four reads. The callers have checked that the file does not begin after IYSTART;
  // otherwise nothing would be read and the fractions would all be 0.
  for (int32_t year = h.first; year <= m.d.IYSTART; ++year) read_values(m, unit, items);
  for (int32_t i = 1; i <= nsub; ++i)
    out(i) = static_cast<float>(v[static_cast<std::size_t>(i - 1)]) / 100.0f;
}

// Impervious fraction (channel 16) and non-riparian natural cover (channel 20): the same three
// tests, each file with its own wording.
struct FractionWords {
  // The count form takes the path and NSUB; the other two take the path, the file's year and the
  // run's year, in that order.
  const char* count;
  const char* begins;
  const char* ends;
};

Head read_fraction_file(Model& m, int unit, const std::string& path, const FractionWords& w,
                        Array<float>& out) {
  DECLAR& d = m.d;
  // The header goes back to the caller even when a test fails, and out is then left as it was.
  const Head h = fraction_head(m, unit, path);
  if (h.n != d.NSUB) {
    count_message(m, kConsole, w.count, path);
  } else if (d.IYSTART < h.first) {
    report(m, kConsole, w.begins, {path, h.first, d.IYSTART});
  } else if (h.last < d.IYEND) {
    report(m, kConsole, w.ends, {path, h.last, d.IYEND});
  } else {
    read_first_year(m, unit, h, out);
  }
  return h;
}

// The riparian file must agree with the non-riparian one on its first and last year, so that file
// has to be read first. nat holds its header even where its own tests failed, so the comparison
// can still be made.
void read_riparian_cover(Model& m, const std::string& path, const Head& nat) {
  DECLAR& d = m.d;
  const Head h = fraction_head(m, kRipNatUnit, path);
  if (h.n != d.NSUB) {
    count_message(m, kConsole,
                  "(/'Deep Riparian Natural Cover data file, ',a,', does not contain ',i1, ' "
                  "subcatchments.')",
                  path);
  } else if (d.IYSTART < h.first) {
    report(m, kConsole, "(/,'Deep Natural cover data file, ',A,', does not begin until ',I4)",
           {path, h.first});
  } else if (h.first != nat.first) {
    report(m, kConsole,
           "(/,'Deep Natural cover data file, ',A,', does not begin at the same time that non "
           "riparian forest cover ',I4)",
           {path, nat.first});
  } else if (h.last < d.IYEND) {
    report(m, kConsole, "(/,'Deep Natural Cover data file, ',A,', ends in ',I4)", {path, h.last});
  } else if (h.last != nat.last) {
    report(m, kConsole,
           "(/,'Deep Natural Cover data file, ',A,', does not end at the same time that non "
           "riparian cover',I4)",
           {path, nat.last});
  } else {
    read_first_year(m, kRipNatUnit, h, d.FORFRACRIP);
  }
}

void read_seasonal_factors(Model& m, const std::string& path) {
  DECLAR& d = m.d;
  m.ch.open(kSeasUnit, path, io::OpenStatus::Old);
  for (int32_t month = 1; month <= 12; ++month) {
    // Read into a local first: only an Ok result is copied, so a failed read leaves SEAS(month) as
    // it was.
    float factor = 0.0f;
    const io::IoStat st = m.ch.try_read_list(kSeasUnit, {factor});
    if (st == io::IoStat::Ok) {
      d.SEAS(month) = factor;
    } else if (st == io::IoStat::End) {
      // The end of the file clears INPUTOK but does not leave the loop, so the later months are
      // tried too.
      m.ch.write(kConsole, "(/,'INPUT ERROR:')", {});
      m.ch.write_list(kConsole, {"  Failed to find sufficient data elements in seasonal LAI file"});
      d.INPUTOK = false;
    } else {
      input_error(m, {"The factor of month " + std::to_string(month) + ", line " +
                          std::to_string(current_line(m, kSeasUnit)) +
                          " of the seasonal data file, " + path + ",",
                      "cannot be read as a number."});
    }
  }
  m.ch.close(kSeasUnit);
}

}  // namespace

void read_vegetation_files(Model& m) {
  DECLAR& d = m.d;
  const Files f = files_of(m);
  // Up to the seasonal file the tests are made without looking at INPUTOK, so several absent files
  // can be named in one run; from the evaporation file on, a test is made only while INPUTOK
  // holds.
  EXISTF(m, d.INPUTOK, f.grn, "Greenness");
  EXISTF(m, d.INPUTOK, f.rip, "Riparian Greenness");
  // Tested under the same condition as the read further down; the two have to change together, as
  // for the phosphorus retention file.
  if (d.NOS > 0) EXISTF(m, d.INPUTOK, f.max, "Maximum greenness");
  EXISTF(m, d.INPUTOK, f.rai, "Mean annual rainfall");
  EXISTF(m, d.INPUTOK, f.sea, "Seasonal pan evaporation");
  if (d.INPUTOK) EXISTF(m, d.INPUTOK, f.evp, "Mean annual pan evaporation");
  if (d.INPUTOK) EXISTF(m, d.INPUTOK, f.nat, "Non riparian Forest fraction");
  if (d.INPUTOK) EXISTF(m, d.INPUTOK, f.ripnat, "Non Riparian Forest fraction");
  if (d.INPUTOK) EXISTF(m, d.INPUTOK, f.imp, "Impervious fraction");
  if (d.INPUTOK && d.NOPT + d.NOPS > 0) EXISTF(m, d.INPUTOK, f.pri, "Phosphorus retention index");
  if (!d.INPUTOK) return;

  // From here on INPUTOK is not consulted again, so the other files are still read after a failed
  // header test.
  read_archives(m, f);

  // Fills the place of the array a call does not use: the i4 calls pass a whole-number array and
  // this one, the r4 calls an empty integer array and a real one.
  Array<float> unused;
  OPENANNF(m, kRainUnit, f.rai, "Mean annual rainfall", d.ANNRAIN, unused, "i4");
  Array<int32_t> evaporation;
  evaporation.alloc(d.NSUB);
  OPENANNF(m, kEvapUnit, f.evp, "Mean annual pan evaporation", evaporation, unused, "i4");
  // A yearly figure becomes a mean daily one: 1461 gives 4.0.
  for (int32_t i = 1; i <= d.NSUB; ++i) d.EPBASE(i) = static_cast<float>(evaporation(i)) / 365.25f;

  read_fraction_file(
      m, kImpUnit, f.imp,
      {"(/'Impervious data file, ',a,', does not contain ',i1, ' subcatchments.')",
       "(/,'Impervious data file, ',A,', does not begin until ',I4,' simulations begin ',I4)",
       "(/,'Impervious data file, ',A,', ends in ',I4,' simulations end ',I4)"},
      d.IMPERV);

  read_seasonal_factors(m, f.sea);

  Array<int32_t> none;
  if (d.NOPT + d.NOPS > 0)
    OPENANNF(m, kPriUnit, f.pri, "Phosphorus retention index", none, d.PRI, "r4");
  if (d.NOS > 0) OPENANNF(m, kMaxUnit, f.max, "Maximum greenness", none, d.GRNMAX, "r4");

  const Head nat = read_fraction_file(
      m, kNatUnit, f.nat,
      {"(/'Deep Non Riparian Natural Cover data file, ',a,', does not contain ',i1, ' "
       "subcatchments.')",
       "(/,'Deep Non riparian Natural cover data file, ',A,', does not begin until ',I4,' "
       "simulations begin ',I4)",
       "(/,'Deep Non riparian Natural Cover data file, ',A,', ends in ',I4,' simulations end ',"
       "I4)"},
      d.FORFRACGRN);
  read_riparian_cover(m, f.ripnat, nat);

  read_fertiliser_files(m);
}

}  // namespace brimot
