// The seven input layouts: names, readings, quality codes, header lines and help samples.
#include <array>

#include "tools/dorvix/dorvix.h"

namespace brimot::dorvix {

namespace {

struct Suffix {
  std::string_view text;
  Layout layout;
};
// Row order is search order: "a.raw.swr" is taken as swr because that row comes first. Both
// find_layout and layout_name read this table, so a new layout needs a row here or its name comes
// back empty.
constexpr std::array<Suffix, 7> kSuffixes = {{{".swr", Layout::Swr},
                                              {".hyd", Layout::Hyd},
                                              {".waw", Layout::Waw},
                                              {".wml", Layout::Wml},
                                              {".wcm", Layout::Wcm},
                                              {".raw", Layout::Raw},
                                              {".csv", Layout::Csv}}};

bool contains(std::string_view s, std::string_view part) {
  return s.find(part) != std::string_view::npos;
}

// Appends the tabs first, then the blanks, so that a sample line ends in the given trailing white
// space.
std::string tail(std::string_view line, int tabs, int blanks) {
  std::string s(line);
  s.append(static_cast<std::size_t>(tabs), '\t');
  s.append(static_cast<std::size_t>(blanks), ' ');
  return s;
}

}  // namespace

// The comparison is case-sensitive, so "s1.SWR" matches nothing.
std::optional<Layout> find_layout(std::string_view name) {
  for (const Suffix& s : kSuffixes) {
    if (contains(name, s.text)) return s.layout;
  }
  return std::nullopt;
}

std::string_view layout_name(Layout layout) {
  for (const Suffix& s : kSuffixes) {
    // Drops the dot. The view points into a string literal, so it stays valid after the return.
    if (s.layout == layout) return s.text.substr(1);
  }
  return {};
}

// These words are compared literally in fraction_label, sample_lines and inventory_line, so a
// changed spelling must be changed there too. Only lower-case letters match.
std::string_view flux_type(char first) {
  switch (first) {
    case 'm':
      return "rain";
    case 's':
      return "flow";
    case 't':
      return "salt";
    case 'd':
      return "seds";
    case 'n':
      return "nitr";
    case 'p':
      return "phos";
    default:
      return {};
  }
}

// The whole name is searched, and the first matching row of the right flux wins. A "nitr" name
// holding both "tn" and "no" is therefore labelled "total".
Chars<5> fraction_label(std::string_view flux, std::string_view name) {
  struct Group {
    std::string_view flux, letters, label;
  };
  // Tried in this order; "coa" names coarse sediment and, for nitrogen, ammonium.
  static constexpr std::array<Group, 8> kGroups = {{{"seds", "tot", "total"},
                                                    {"seds", "fin", "<63um"},
                                                    {"seds", "coa", ">63um"},
                                                    {"nitr", "tn", "total"},
                                                    {"nitr", "no", "NO3"},
                                                    {"nitr", "coa", "NH3"},
                                                    {"phos", "tp", "total"},
                                                    {"phos", "frp", "FRP"}}};
  for (const Group& g : kGroups) {
    // The flux test is what separates the two "coa" rows: ">63um" for "seds", "NH3" for "nitr".
    if (g.flux == flux && contains(name, g.letters)) return Chars<5>(g.label);
  }
  return Chars<5>();
}

// For the layouts other than csv and raw, the later format skips the date and starts at the column
// where the first format ends it. For swr, 16 skipped columns, two fields of 3 and a year of 4
// make the 26 of "26X". A shift in one format therefore needs the same shift in the other. The
// rain flag matters only for swr.
Reading reading_of(Layout layout, bool rain) {
  switch (layout) {
    case Layout::Swr:
      if (rain) return {"(16X,2(I2,1X),I4,F9.1,I3)", "(26X,F9.1,I3)", "(5X,I2)"};
      return {"(16X,2(I2,1X),I4,F12.2,I3)", "(26X,F12.2,I3)", "(5X,I2)"};
    case Layout::Hyd:
      // Here the quality code comes before the value, the reverse of the other formats, so a
      // caller must order its items by layout. In the first hyd sample line, 255 stands in columns
      // 65 to 67 and 0.000 ends in column 77.
      return {"(28X,2(I2,1X),I4,26X,I3,F10.3)", "(64X,I3,F10.3)", "(19X,I2)"};
    case Layout::Waw:
      return {"(13X,2(I2,1X),I4,F11.3,I5)", "(23X,F11.3,I5)", "(7X,I2)"};
    case Layout::Wml:
    case Layout::Wcm:
      // The date runs year, month, day without separators: "19920801000000" gives 1992, 08 and 01,
      // and the hour follows in columns 23 and 24.
      return {"(14X,I4,2I2,6X,F12.3,I4)", "(28X,F12.3,I4)", "(22X,I2)"};
    case Layout::Raw:
      return {};
    case Layout::Csv:
      // Both formats are the same, so the date is read again on every csv line.
      return {"(9X,2(I2,1X),I4,1X,F12.3,1X,I7)", "(9X,2(I2,1X),I4,1X,F12.3,1X,I7)", {}};
  }
  return {};
}

// This set differs from that of keeps_open and the two cannot be merged. Outside csv, codes 10,
// 21, 22 and 26 start a series but do not keep it open; in csv that holds for 82. kUnreadable
// (255) is in none of the three sets.
bool starts_series(Layout layout, int32_t code) {
  const int32_t top = layout == Layout::Csv ? 6 : 4;
  return (code >= 1 && code <= top) || code == 10 || code == 21 || code == 22 || code == 26 ||
         code == 82;
}

bool keeps_open(Layout layout, int32_t code) {
  if (layout == Layout::Csv) {
    return (code >= 1 && code <= 6) || code == 10 || code == 21 || code == 22 || code == 26;
  }
  return (code >= 1 && code <= 4) || code == 82;
}

// Unlike the other two tests, this one has no lower bound: a negative code passes and zero does
// not.
bool value_kept(Layout layout, int32_t code) {
  if (layout == Layout::Csv) {
    return (code <= 6 && code != 0) || code == 10 || code == 21 || code == 22 || code == 26;
  }
  return (code <= 4 && code != 0) || code == 82;
}

// An empty line counts as starting with a blank, so it is no header and front() is never called on
// it.
bool is_header_line(Layout layout, std::string_view line) {
  const char c = line.empty() ? ' ' : line.front();
  if (layout == Layout::Csv) return c == '"';
  return c >= 'A' && c <= 'Z';
}

// The first string is a caption and the rest are sample lines. Only swr looks at the flux, and it
// returns an empty list for anything but rain and flow.
std::vector<std::string> sample_lines(Layout layout, std::string_view flux) {
  // Initials of whoever made the sample data.
  constexpr std::string_view kBy = "JM";
  switch (layout) {
    case Layout::Swr: {
      if (flux != "rain" && flux != "flow") return {};
      const bool rain = flux == "rain";
      const std::string station = rain ? "M509124" : "S509124";
      const std::string first = rain ? "    39" : "    3";
      const std::string second = rain ? "    40" : "    4";
      return {rain ? " .swr data, the raindata format is given by"
                   : " .swr data, the streamdata format is given by",
              "H 2 024:00:00 08/08/197224:00:00 03/12/198214 1",
              station + "  WQTIME  0  03:20:26 07/11/1992                    DP190CREATED BY" +
                  std::string(kBy),
              station + "  S010005 0  03:20:26 07/11/1992                    FP101CREATED BY" +
                  std::string(kBy),
              tail(first + "  24:00:00 14/09/1972      6.6  1", 9, 3),
              tail(second + "  24:00:00 15/09/1972      1.3  1", 9, 3)};
    }
    case Layout::Hyd:
      return {" .hyd data, the format is given by :",
              "509247      1    1 00:00:00_05/04/1974 00:00:00_06/04/1974 TOT  255     0.000",
              "509247      1    1 00:00:00_06/04/1974 00:00:00_07/04/1974 TOT    1     0.000"};
    case Layout::Csv:
      return {" .csv data, the format is given by :",
              "\"Time\",\"616189  \"\t",
              "\"And\",\"Discharge (ML)\"",
              "\"Date\",\"Total\",\"Qual",
              tail("00:00:00_01/01/1975,      12.000,    151", 9, 3),
              tail("00:00:00_02/01/1975,     -99.000,    255", 9, 3)};
    case Layout::Waw:
      return {" .waw data, the format is given by :",
              tail("612014 00:00 27/03/1975      0.000  255", 9, 3),
              tail("612014 00:00 28/03/1975      0.000    1", 9, 3)};
    case Layout::Wml:
      return {" .wml data, the format is given by :",
              tail("615011    151 19920801000000     191.100   1", 8, 3),
              tail("615011    151 19920802000000     303.241   1", 8, 2)};
    case Layout::Wcm:
      return {" .wcm data, the format is given by :",
              tail("615013    150 19750619000000       0.000 255", 8, 3),
              tail("615013    150 19750620000000   19169.007   1", 8, 3)};
    case Layout::Raw:
      return {" .raw data, the format is given by :", tail("29788     9.642", 15, 3),
              tail("29789    12.705", 15, 3)};
  }
  return {};
}

}  // namespace brimot::dorvix
