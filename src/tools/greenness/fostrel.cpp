/*
 * Splits a catchment's two packed greenness files into yearly text files, one per subcatchment,
 * the non riparian values first and the riparian ones second. For each quantity, unpack reads and
 * checks the whole packed file before it opens the first output, so a bad file leaves the earlier
 * outputs of that quantity untouched. The riparian pass starts only after the other has succeeded,
 * and a failure in it does not undo the files already written. Fatal reports leave by
 * io::ProgramEnd, which run_fostrel turns into the exit status.
 */
#include "tools/greenness/fostrel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "io/channels.h"
#include "io/format.h"
#include "io/platform.h"
#include "io/program_end.h"
#include "model/array.h"
#include "tools/greenness/greenness_files.h"

namespace brimot {

namespace {

using greenness::Quantity;

constexpr int kSubFileUnit = 3;
constexpr int kPackedUnit = 7;
constexpr int kCon = io::kConsoleOut;

constexpr const char* kAborted = "(/,'Programme aborted.  No output.')";

// The details go out as data under "(A)", so quotes or brackets in a path cannot be taken as
// format text. The throw skips all remaining work up to run_fostrel.
[[noreturn]] void fatal(io::Channels& ch, std::initializer_list<std::string> details) {
  ch.write(kCon, "(/,'FATAL DATA ERROR:')", {});
  for (const std::string& d : details) ch.write(kCon, "(A)", {d});
  ch.write(kCon, kAborted, {});
  throw io::ProgramEnd{1};
}

// Unpacks one packed file into its per-subcatchment files. Returns false when the packed file
// does not exist (after saying so).
bool unpack(io::Channels& ch, std::string_view dir, const Quantity& q, Array2<float>& v) {
  // The extension identifies the quantity and here selects only the wording of the messages.
  const bool grn = q.ext == greenness::kGreenness.ext;
  const std::string PACKFILE = std::string(dir) + "\\" + std::string(q.packed);
  if (grn) {
    ch.write_raw(kCon, "\n\n");
    ch.write_list(kCon, {"Extraction of the non riparian vegetation LAI value from", PACKFILE});
  } else {
    ch.write_list(kCon, {"Extraction of the riparian vegetation LAI value from", PACKFILE});
  }
  ch.write_raw(kCon, "\n");
  if (!io::platform::exists(PACKFILE)) {
    ch.write(kCon,
             grn ? "(/,'Non Riparian Greenness data file, ',A,', does not exist.')"
                 : "(/,'Riparian Greenness data file, ',A,', does not exist.')",
             {PACKFILE});
    ch.write(kCon, kAborted, {});
    return false;
  }

  ch.open(kPackedUnit, PACKFILE, io::OpenStatus::Old);
  // Line 1 in free format: a line with too few values continues on the next.
  int32_t nsub = 0, first = 0, last = 0;
  // The End and Error cases have no break: they rely on fail ending the run.
  switch (ch.try_read_list(kPackedUnit, {nsub, first, last})) {
    case io::IoStat::Ok:
      break;
    case io::IoStat::End:
      ch.fail(kPackedUnit,
              "end of file before the number of subcatchments, the first and the last year");
    case io::IoStat::Error:
      ch.fail(kPackedUnit, "line 1: the number of subcatchments, the first and the last year");
  }
  // Checked before anything is written: a count beyond the numbered file names, or no year,
  // would give misnamed or empty per-subcatchment files in place of good ones.
  const std::string where = "  The packed greenness file, " + PACKFILE + ", line 1: ";
  // The lower bound also protects the code below, which sizes a row by nsub and divides by it.
  if (nsub < 1 || nsub > greenness::kMaxNamedSubcatchments) {
    fatal(ch,
          {where + "the number of subcatchments, " + std::to_string(nsub) +
           ", is not between 1 and " + std::to_string(greenness::kMaxNamedSubcatchments) + "."});
  }
  if (last < first) {
    fatal(ch, {where + "the last year, " + std::to_string(last) + ", is before the first year, " +
               std::to_string(first) + "."});
  }

  // All lines are read before the array is sized, so that a damaged line 1 cannot ask for more
  // memory than the file holds.
  const std::string fmt = greenness::packed_line_format(nsub);
  // The items refer to the elements of this row, so it must not be resized after they are built.
  // Each line is read into the same storage.
  std::vector<float> row(static_cast<std::size_t>(nsub));
  std::vector<io::In> items;
  items.reserve(row.size());
  for (float& x : row) items.emplace_back(x);
  std::vector<float> values;
  const int64_t years = int64_t{last} - first + 1;
  const int64_t first_data_line = ch.text(kPackedUnit).line_number() + 1;
  std::string rec;
  for (int64_t k = 0; k < years; ++k) {
    const std::string line = "line " + std::to_string(first_data_line + k);
    const io::IoStat st = ch.try_read_line(kPackedUnit, rec);
    if (st == io::IoStat::End) {
      ch.fail(kPackedUnit, "end of file at " + line + "; line 1 gives the years " +
                               std::to_string(first) + " to " + std::to_string(last));
    }
    if (st != io::IoStat::Ok) ch.fail(kPackedUnit, "the file cannot be read");
    // Clears the previous year's values, so that none of them can pass for a value of this line.
    std::fill(row.begin(), row.end(), 0.0f);
    io::TextSource src(rec);
    bool ok = io::read_formatted(src, fmt, std::span<const io::In>(items)) == io::IoStat::Ok;
    // A field that reads as infinity or not-a-number is refused like an unreadable one.
    for (float x : row) ok = ok && std::isfinite(x);
    if (!ok) ch.fail(kPackedUnit, line + ": a value does not read as F6.3");
    values.insert(values.end(), row.begin(), row.end());
  }
  ch.close(kPackedUnit);

  // A value too wide for the seven columns of a per-subcatchment file would be written as
  // asterisks, which gelmor cannot read back.
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (greenness::fits_field(greenness::kSubValueField, values[i])) continue;
    // Recovers the place from the flat index, where the subcatchment runs fastest. With nsub 3,
    // index 7 gives k = 2 and s = 2: the third data line, second subcatchment.
    const auto k = static_cast<int64_t>(i) / nsub;
    const auto s = static_cast<int32_t>(static_cast<int64_t>(i) % nsub) + 1;
    fatal(ch,
          {"  The packed greenness file, " + PACKFILE + ", line " +
               std::to_string(first_data_line + k) + ", subcatchment " + std::to_string(s) + ":",
           "  the value does not fit the seven columns (F7.3) of a subcatchment file."});
  }

  v.alloc_range(1, nsub, first, last);
  // Relies on Array2 storing its first index fastest, the order in which the lines were gathered.
  // The sizes agree because every year added exactly nsub values.
  std::copy(values.begin(), values.end(), v.data());

  // Replaces the files numbered 1 to nsub; files with higher numbers from an earlier, larger set
  // are not touched.
  for (int32_t s = 1; s <= nsub; ++s) {
    ch.open(kSubFileUnit, greenness::sub_stem(dir, '/', s) + std::string(q.ext),
            io::OpenStatus::Replace);
    for (int32_t y = first; y <= last; ++y) {
      ch.write(kSubFileUnit, greenness::kSubFileLayout, {y, v(s, y)});
    }
    ch.close(kSubFileUnit);
  }
  return true;
}

int fostrel(io::Channels& ch, const CommandLine& cl) {
  ch.write_list(kCon, {" This program creates the sub-catchment greeness and riparian files"});
  int32_t NARGS = 0;
  Chars<16> CATCHMENTNAME;
  Chars<32> CATDIR;
  // A false return ends the run with status 0, as nothing has failed.
  if (!greenness::ask_catchment(ch, cl, NARGS, CATCHMENTNAME, CATDIR, false)) return 0;
  const std::string dir(CATDIR.trimmed());
  Array2<float> GRN, RIP;
  if (!unpack(ch, dir, greenness::kGreenness, GRN)) return 1;
  if (!unpack(ch, dir, greenness::kRiparian, RIP)) return 1;
  ch.write(kCon, "(/,'Program terminated successfully.',/,/)", {});
  return 0;
}

}  // namespace

// Only ProgramEnd is caught; any other exception passes to the caller. The flush comes after the
// handler, so that messages of a failed run are also sent out before the status is returned.
int run_fostrel(io::Console& console, const CommandLine& cl) {
  io::Channels ch(console);
  int status = 0;
  try {
    status = fostrel(ch, cl);
    ch.close_all();
  } catch (const io::ProgramEnd& e) {
    status = e.status;
  }
  console.flush();
  return status;
}

}  // namespace brimot
