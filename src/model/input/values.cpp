// Per-subcatchment value files, the fertiliser files and the recession weighting file.
#include <array>
#include <limits>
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

constexpr int kPhosFertUnit = 14;
constexpr int kNitrFertUnit = 15;
// The same number as kPrimaryBase, but the rainfall files begin one above it, on 22, so the two do
// not meet.
constexpr int kRecUnit = 21;

// The dates of a fertiliser file's applications and its amounts per subcatchment, (TR4,99F7.2)
// per subcatchment, more than 99 amounts going on in the next line.
void read_fertiliser(Model& m, int unit, int32_t count, Array<int32_t>& day, Array<int32_t>& month,
                     Array2<float>& amounts) {
  // Without applications the unit is left as it is, not even closed; otherwise the file must
  // already be open and standing at its count.
  if (count <= 0) return;
  int32_t again = 0;  // the count once more; FINDDIMS took it
  std::vector<io::In> items;
  items.reserve(1 + 2 * static_cast<std::size_t>(count));
  items.emplace_back(again);
  for (int32_t j = 1; j <= count; ++j) {
    items.emplace_back(day(j));
    items.emplace_back(month(j));
  }
  read_values(m, unit, items);
  std::vector<float> row(static_cast<std::size_t>(count), 0.0f);
  // The fields refer to the elements of row, which is filled anew for each subcatchment and must
  // not be resized while they are in use.
  std::vector<io::In> fields(row.begin(), row.end());
  for (int32_t i = 1; i <= m.d.NSUB; ++i) {
    if (io::read_formatted(m.ch.text(unit), "(TR4,99F7.2)", fields) != io::IoStat::Ok) {
      m.ch.fail(unit, "line " + std::to_string(current_line(m, unit)) +
                          ": the amounts of subcatchment " + std::to_string(i) + " cannot be read");
    }
    for (int32_t j = 1; j <= count; ++j) amounts(i, j) = row[static_cast<std::size_t>(j - 1)];
  }
  m.ch.close(unit);
}

}  // namespace

namespace input_detail {

// Fills the items from the unit or ends in fail. An empty list is allowed and passes over a line,
// as OPENREC does with the first line of its file.
void read_values(Model& m, int unit, std::span<const io::In> items) {
  const io::IoStat st = m.ch.try_read_list(unit, items);
  if (st == io::IoStat::Ok) return;
  if (st == io::IoStat::End) m.ch.fail(unit, "end of file");
  m.ch.fail(unit, "line " + std::to_string(current_line(m, unit)) + ": a value cannot be read");
}

}  // namespace input_detail

// Joins the parts as they are: dir has to bring its own closing backslash and suffix its own dot,
// as "raindata\" and ".bin" do.
std::string archive_file(const Model& m, std::string_view dir, std::string_view suffix) {
  return std::string(m.d.ARCHDIR.trimmed()) + std::string(dir) + m.d.CATCHMENTNAME.str() +
         std::string(suffix);
}

// Fills one of the two arrays, chosen by TYPE (i4 for ivalues, r4 for rvalues), and leaves the
// other alone. Line i after the count belongs to subcatchment i by position: its first four
// columns are skipped, not compared with i.
void OPENANNF(Model& m, int unit, std::string_view path, std::string_view label,
              Array<int32_t>& ivalues, Array<float>& rvalues, std::string_view TYPE) {
  DECLAR& d = m.d;
  m.ch.open(unit, path, io::OpenStatus::Old);
  int32_t n = 0;
  read_values(m, unit, std::array<io::In, 1>{n});
  if (n != d.NSUB) {
    std::string form = "(/,a,' data file, ',a,', does not contain ',i1,' subcatchments.')";
    PRFORM(m, d.NSUB, true, false, form, "1", d.FITMODE);
    m.ch.write(d.LUOUT, form, {rtrim(label), rtrim(path), d.NSUB});
    d.INPUTOK = false;
    // Records of another catchment are not read: they would not line up with its subcatchments.
    m.ch.close(unit);
    return;
  }
  for (int32_t i = 1; i <= d.NSUB; ++i) {
    if (same_text(TYPE, "i4")) {
      m.ch.read(unit, "(TR4,I6)", {ivalues(i)});
    } else if (same_text(TYPE, "r4")) {
      m.ch.read(unit, "(TR4,F7.3)", {rvalues(i)});
    }
  }
  m.ch.close(unit);
}

void read_fertiliser_files(Model& m) {
  DECLAR& d = m.d;
  read_fertiliser(m, kPhosFertUnit, d.NFERP, d.DFERP, d.MFERP, d.PHOSFERT);
  read_fertiliser(m, kNitrFertUnit, d.NFERN, d.DFERN, d.MFERN, d.NITRFERT);
}

// Reads the lines up to the one numbered 0 in any run, so a broken line is found even when the
// weights are not kept; only an optimisation run stores them.
void OPENREC(Model& m) {
  DECLAR& d = m.d;
  const std::string path = std::string(d.CATDIR.trimmed()) + "\\" + d.CATCHMENTNAME.str() + ".rec";
  L4 present = true;
  EXISTF(m, present, path, "Recession weigthing factor");
  if (!present) {
    // Reported; the pass is invalid and repeats once the file is there.
    d.INPUTOK = false;
    return;
  }
  m.ch.open(kRecUnit, path, io::OpenStatus::Old);
  read_values(m, kRecUnit, {});
  // The j-th weight of a line goes to the j-th array, at the row of its site.
  Array<float>* const weights[8] = {&d.IWGT1, &d.IWGT2, &d.IWGT3, &d.IWGT4,
                                    &d.IWGT5, &d.IWGT6, &d.IWGT7, &d.IWGT8};
  int32_t k = 0;
  bool refused = false;
  for (;;) {
    // A line numbered 0 ends the contents, whatever (if anything) follows its number.
    int32_t number = std::numeric_limits<int32_t>::min();
    std::array<float, 8> w{};
    const io::IoStat st =
        m.ch.try_read_list(kRecUnit, {number, w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7]});
    // Tested before the status, since a bare 0 gives no weights and the read need not be Ok. The
    // starting value of number keeps a line whose number could not be read from passing for this
    // 0.
    if (number == 0) break;
    if (st == io::IoStat::End) m.ch.fail(kRecUnit, "end of file before the line numbered 0");
    if (st != io::IoStat::Ok) {
      m.ch.fail(kRecUnit,
                "line " + std::to_string(current_line(m, kRecUnit)) + ": a value cannot be read");
    }
    // The number only switches a line on or off; the site is k, the line's place among those not
    // negative. Lines numbered 1, -2 and 3 give the weights of sites 1 and 2.
    if (number < 0) continue;
    ++k;
    if (!d.FITMODE) continue;
    if (k > d.NOF) {
      if (!refused) {
        input_error(m, {"Line " + std::to_string(current_line(m, kRecUnit)) +
                            " of the recession weighting file, " + path + ",",
                        "gives the weights of water output site " + std::to_string(k) +
                            ", but the run has " + std::to_string(d.NOF) + "."});
        refused = true;
      }
      continue;
    }
    for (std::size_t j = 0; j < 8; ++j) (*weights[j])(k) = w[j];
  }
}

}  // namespace brimot
