// The output-site sections of the parameter file and the observed series files they name.
#include <string>
#include <string_view>

#include "io/channels.h"
#include "model/input/input.h"
#include "model/input/messages.h"
#include "model/setup/setup.h"
#include "model/state.h"

namespace brimot {
namespace {

using input_detail::current_line;
using input_detail::input_error;
using input_detail::kParUnit;
using input_detail::par_line;

constexpr int kSeriesWords = 4;  // 16-byte records

std::string_view kind_word(std::string_view tag) {
  if (tag == "salt") return "saltload";
  if (tag == "seds") return "sediment";
  if (tag == "phos") return "phosphorus";
  if (tag == "nitr") return "nitrogen";
  if (tag == "lake") return "lake";
  return "streamflow";
}

// The lists of one section as they fill; nothing is stored beyond their extents, and a
// subcatchment outside the catchment is stored as 0 so that no later step indexes with it.
struct SiteLists {
  Model& m;
  Array<int32_t>& OSUB;
  Array<int32_t>& ISUB;
  SiteCounts c;

  // Takes the next row and returns its number; column is the site's observed file within the
  // section, 0 for none. With NSUB = 20, add(22, 0) uses up a row but stores 0 in it. The count
  // goes on past the extents, so that read_site_sections can compare it.
  int32_t add(int32_t sub, int32_t column) {
    const int32_t i = ++c.sites;
    if (i <= OSUB.size()) OSUB(i) = (sub >= 1 && sub <= m.d.NSUB) ? sub : 0;
    if (i <= ISUB.size()) ISUB(i) = column;
    return i;
  }
  // Reports the line just read but adds no site: a caller whose line the sizing pass counted must
  // also call add, or the two counts drift apart.
  void refuse(std::string_view why) {
    ++c.faults;
    input_error(m, {"At " + par_line(m) + ":", why});
  }
};

std::string beyond_catchment(const Model& m) {
  return "the catchment has " + std::to_string(m.d.NSUB) + " subcatchments.";
}

}  // namespace

// Reads one section up to the line numbered 0 and returns what it counted. The file number c kept
// in ISUB is also the distance of the file's channel from base: file 2 is on channel base + 2.
SiteCounts OPENINF(Model& m, std::string_view tag, int32_t base, Array<int32_t>& OSUB,
                   Array<int32_t>& ISUB, Array<float>& IWGT) {
  DECLAR& d = m.d;
  const std::string dir = std::string(d.ARCHDIR.trimmed()) + std::string(tag) + "data\\";
  const std::string label = "The " + std::string(kind_word(tag));
  const bool lake = tag == "lake";
  const bool fit = d.FITMODE;
  const int32_t nsub = d.NSUB;
  SiteLists lists{m, OSUB, ISUB, {}};

  for (;;) {
    Chars<11> SUBLINE;
    Chars<20> file;
    m.ch.read(kParUnit, "(A11,A20)", {SUBLINE, file});
    const std::string_view field = SUBLINE.full();
    const std::size_t colon = field.find(':');
    int32_t a = 0;
    int32_t b = 0;
    float w = 0.0f;
    if (colon == std::string_view::npos) {
      if (io::read_formatted(field, "(I4,F5.2)", {a, w}) != io::IoStat::Ok)
        m.ch.fail(kParUnit, "site field '" + std::string(field) + "' at line " +
                                std::to_string(current_line(m, kParUnit)));
      if (a == 0) return lists.c;
      // A single site goes on as a range of one, so both forms share the loop over blank file
      // fields.
      b = a;
    } else {
      if (lake) {
        // The sizing pass takes the line as one lake.
        lists.add(0, 0);
        lists.refuse("a lake line holds one subcatchment number in columns 1-4, not a range.");
        continue;
      }
      // A range has no weight field, and an optimisation run takes only sites with a weight above
      // 0.
      if (fit) continue;
      // Up to four characters after the colon are read: "  12:  15" gives a = 12 and b = 15. A
      // colon in the last column leaves an empty string there, not a position out of range.
      if (io::read_list(field.substr(0, colon), {a}) != io::IoStat::Ok ||
          io::read_list(field.substr(colon + 1, 4), {b}) != io::IoStat::Ok)
        m.ch.fail(kParUnit, "site range '" + std::string(field) + "' at line " +
                                std::to_string(current_line(m, kParUnit)));
      if (a == 0) return lists.c;
    }

    if (lake) {
      // The sizing pass counts every lake line before the "0": each must give one lake here.
      lists.add(a, 0);
      if (a < 0) {
        lists.refuse("a lake line needs a positive subcatchment number in columns 1-4, not " +
                     std::to_string(a) + ".");
      } else if (fit && !(w > 0.0f)) {
        lists.refuse("in an optimisation run a lake line needs a weight above 0 in columns 5-9.");
      } else if (!file.blank()) {
        lists.refuse("a lake line has a blank file field; this one names " + file.str() + ".");
      } else if (a > nsub) {
        lists.refuse("lake site " + std::to_string(a) + " lies outside the catchment; " +
                     beyond_catchment(m));
      }
      continue;
    }

    if (fit && colon == std::string_view::npos && !(w > 0.0f)) continue;
    // A negative number switches the line off: it adds neither a site nor a file.
    if (a < 0) continue;

    if (colon != std::string_view::npos && !file.blank()) {
      // Counted as the sizing pass counts it: the whole range and one file, no file opened.
      if (a <= b) {
        for (int32_t j = a; j <= b; ++j) lists.add(j, 0);
        ++lists.c.files;
      }
      lists.refuse("the range " + std::string(rtrim(field)) + " names an observed file, " +
                   file.str() + "; a range of sites has a blank file field.");
      continue;
    }

    if (file.blank()) {
      // With NSUB = 20 the range 18:22 adds five rows holding 18, 19, 20, 0 and 0, and a single
      // message names 22. A range that runs backwards adds none.
      for (int32_t j = a; j <= b; ++j) lists.add(j, 0);
      if (b > nsub && a <= b) {
        lists.refuse("site " + std::to_string(b) + " lies outside the catchment; " +
                     beyond_catchment(m));
      }
      continue;
    }

    // Counted before the site is checked, so a site outside the catchment still uses up its
    // channel number and the files after it keep theirs.
    const int32_t c = ++lists.c.files;
    if (a > nsub) {
      lists.add(a, 0);
      lists.refuse("site " + std::to_string(a) + " lies outside the catchment; " +
                   beyond_catchment(m));
      continue;
    }
    const int32_t i = lists.add(a, c);
    if (fit && i <= IWGT.size()) IWGT(i) = w;
    const std::string path = dir + file.str();
    EXISTF(m, d.INPUTOK, path, label);
    // Files are opened only while the inputs are valid; the lines are read and counted either way.
    // The length check reaches the file through its channel, so it has to follow the open.
    if (d.INPUTOK) {
      m.ch.open(base + c, path, io::OpenStatus::Old, io::Access::Direct, kSeriesWords);
      check_series_length(m, base + c, label);
    }
  }
}

void read_site_sections(Model& m) {
  DECLAR& d = m.d;
  struct Section {
    const char* kind;
    const char* tag;
    int32_t& base;
    int32_t files;  // as the sizing pass counted them
    int32_t sites;
    Array<int32_t>& OSUB;
    Array<int32_t>& ISUB;
    Array<float>& IWGT;
  };
  // Each base follows from the one before once that section is read.
  d.UQOBS = d.URAINR + d.NRAINR;
  // The order is that of the sections in the parameter file, and it also sets the channels. With
  // UQOBS = 26 and NQM = 3 the flow files are on 27 to 29 and USOBS becomes 29. The lake section
  // opens no file; its base, UFLOW, comes after the channels of the observed files, and the
  // rainfall log is written on UFLOW + 1.
  Section sections[] = {
      {"water", "flow", d.UQOBS, d.NQM, d.NOF, d.OFSUB, d.IFSUB, d.IWGTF},
      {"salt", "salt", d.USOBS, d.NSQM, d.NOS, d.OSSUB, d.ISSUB, d.IWGTS},
      {"sediment", "seds", d.UDOBS, d.NDQM, d.NOD, d.ODSUB, d.IDSUB, d.IWGTD},
      {"soluble phosphorus", "phos", d.UPSOBS, d.NPSQM, d.NOPS, d.OPSSUB, d.IPSSUB, d.IWGTPS},
      {"total phosphorus", "phos", d.UPTOBS, d.NPTQM, d.NOPT, d.OPTSUB, d.IPTSUB, d.IWGTPT},
      {"nitrate", "nitr", d.UNOOBS, d.NNO3QM, d.NONO, d.ONOSUB, d.INOSUB, d.IWGTNO},
      {"ammonium", "nitr", d.UNHOBS, d.NNH4QM, d.NONH, d.ONHSUB, d.INHSUB, d.IWGTNH},
      {"total nitrogen", "nitr", d.UNTOBS, d.NNTQM, d.NONT, d.ONTSUB, d.INTSUB, d.IWGTNT},
      {"lake", "lake", d.UFLOW, 0, d.NOL, d.OLSUB, d.ILSUB, d.IWGTL},
  };
  const Section* previous = nullptr;
  for (Section& s : sections) {
    // Takes the set-up's file count, not the one OPENINF returned, so a faulty section does not
    // shift the channels of the next.
    if (previous != nullptr) s.base = previous->base + previous->files;
    const SiteCounts c = OPENINF(m, s.tag, s.base, s.OSUB, s.ISUB, s.IWGT);
    if (c.sites != s.sites || c.files != s.files) {
      input_error(
          m, {"The " + std::string(s.kind) + " site section, ending at " + par_line(m) + ",",
              "gives " + std::to_string(c.sites) + " sites and " + std::to_string(c.files) +
                  " observed files where the set-up counted " + std::to_string(s.sites) + " and " +
                  std::to_string(s.files) + ".",
              "A line above breaks the rules of the rainfall list or the site lines."});
    }
    // Runs once the water sites and their file numbers are stored, before the next section is
    // read.
    if (&s == &sections[0]) build_site_rows(m);
    previous = &s;
  }
}

}  // namespace brimot
