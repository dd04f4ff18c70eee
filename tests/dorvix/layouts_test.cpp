// What the converter takes from an input name, and the quality-code sets of the layouts.
#include "dorvix_fixture.h"

namespace brimot::testing {
namespace {

using dorvix::Layout;

TEST(DorvixNames, LayoutFromTheFirstSuffixFoundAnywhere) {
  struct Case {
    const char* name;
    // Empty when no suffix matches; the dot is part of the suffix, so "s612014csv" has no layout.
    std::optional<Layout> want;
  };
  const Case cases[] = {
      {"s612014.swr", Layout::Swr},
      {"s612014.hyd", Layout::Hyd},
      {"s612014.waw", Layout::Waw},
      {"s612014.wml", Layout::Wml},
      {"s612014.wcm", Layout::Wcm},
      {"s612014.raw", Layout::Raw},
      {"s612014.csv", Layout::Csv},
      {"s612014.csv.waw", Layout::Waw},  // .waw is tried before .csv
      {"s612014.waw.raw", Layout::Waw},
      {"s612014.swr.old", Layout::Swr},  // anywhere in the name
      {"s612014.CSV", std::nullopt},     // letters are case-sensitive
      {"s612014.txt", std::nullopt},
      {"s612014csv", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(dorvix::find_layout(c.name), c.want);
  }
}

TEST(DorvixNames, QuantityFromTheFirstCharacter) {
  struct Case {
    char first;
    // An empty string means that the character names no quantity. The match is case-sensitive: 's'
    // gives flow, 'S' gives nothing.
    const char* want;
  };
  const Case cases[] = {{'m', "rain"}, {'s', "flow"}, {'t', "salt"}, {'d', "seds"}, {'n', "nitr"},
                        {'p', "phos"}, {'S', ""},     {'f', ""},     {'1', ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    EXPECT_EQ(dorvix::flux_type(c.first), c.want);
  }
}

TEST(DorvixNames, FractionFromTheFirstLetterGroupOfTheQuantity) {
  struct Case {
    // The quantity picks which letter groups are looked for, so the same letters can differ in
    // meaning: "coa" is >63um for seds but NH3 for nitr, and "fin" means nothing for phos.
    const char* flux;
    const char* name;
    const char* want;
  };
  const Case cases[] = {
      {"seds", "d612tot.csv", "total"},
      {"seds", "d612fin.csv", "<63um"},
      {"seds", "d612coa.csv", ">63um"},
      {"seds", "d61finto.totcsv", "total"},  // "tot" is tried before "fin"
      {"seds", "d612014.csv", ""},
      {"nitr", "n612tn.csv", "total"},
      {"nitr", "n612no.csv", "NO3"},
      {"nitr", "nno2014.csv", "NO3"},   // in the site part too
      {"nitr", "nno2tn.csv", "total"},  // "tn" before "no"
      {"nitr", "n612coa.csv", "NH3"},
      {"phos", "p612tp.csv", "total"},
      {"phos", "p612frp.csv", "FRP"},
      {"phos", "p612fin.csv", ""},
      {"flow", "stot014.csv", ""},  // other quantities have no fraction
      {"rain", "mtp2014.csv", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // full() is compared at the whole width of five, padding included, so "NO3" has to come back
    // padded and a name without a fraction gives five padding characters.
    EXPECT_EQ(dorvix::fraction_label(c.flux, c.name).full(), pad(c.want, 5));
  }
}

TEST(DorvixQuality, CodeSetsOfCsvAndTheOtherLayouts) {
  // starts: first line of the series; open: keeps it open; kept: the value is kept.
  struct Case {
    // The three answers are independent of each other. Outside csv, code 10 can start a series
    // although its own value is dropped, which leaves a missing first value; code -1 keeps its
    // value but can neither start a series nor keep it open.
    int32_t code;
    bool starts, open, kept;  // layouts other than csv
    // Csv differs in both directions: it also accepts 5 and 6 and keeps the values of 10, 21, 22
    // and 26, but 82 only starts a series there and its value is dropped.
    bool csv_starts, csv_open, csv_kept;
  };
  const Case cases[] = {
      {-5, false, false, true, false, false, true},
      {-1, false, false, true, false, false, true},
      {0, false, false, false, false, false, false},
      {1, true, true, true, true, true, true},
      {4, true, true, true, true, true, true},
      {5, false, false, false, true, true, true},
      {6, false, false, false, true, true, true},
      {7, false, false, false, false, false, false},
      {8, false, false, false, false, false, false},
      {10, true, false, false, true, true, true},
      {21, true, false, false, true, true, true},
      {22, true, false, false, true, true, true},
      {26, true, false, false, true, true, true},
      {82, true, true, true, true, false, false},
      {151, false, false, false, false, false, false},
      {255, false, false, false, false, false, false},
  };
  // These six layouts share one code set, so each is checked against the same expected columns;
  // csv is checked on its own after the inner loop.
  const Layout others[] = {Layout::Swr, Layout::Hyd, Layout::Waw,
                           Layout::Wml, Layout::Wcm, Layout::Raw};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    for (Layout l : others) {
      SCOPED_TRACE(std::string(dorvix::layout_name(l)));
      EXPECT_EQ(dorvix::starts_series(l, c.code), c.starts);
      EXPECT_EQ(dorvix::keeps_open(l, c.code), c.open);
      EXPECT_EQ(dorvix::value_kept(l, c.code), c.kept);
    }
    EXPECT_EQ(dorvix::starts_series(Layout::Csv, c.code), c.csv_starts);
    EXPECT_EQ(dorvix::keeps_open(Layout::Csv, c.code), c.csv_open);
    EXPECT_EQ(dorvix::value_kept(Layout::Csv, c.code), c.csv_kept);
  }
}

// The first character decides: a capital letter outside csv, a double quote in csv. So
// "Date,Total" is data for csv, a leading blank makes " Station" data, and an empty line is no
// header.
TEST(DorvixNames, HeaderLines) {
  struct Case {
    Layout layout;
    const char* line;
    bool header;
  };
  const Case cases[] = {
      {Layout::Swr, "H 2 024:00:00", true},       {Layout::Hyd, "Zzz", true},
      {Layout::Waw, "a lower-case start", false}, {Layout::Wml, "", false},
      {Layout::Raw, " Station", false},           {Layout::Csv, "\"Date\",\"Total\"", true},
      {Layout::Csv, "Date,Total", false},         {Layout::Swr, "\"Date\"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(dorvix::is_header_line(c.layout, c.line), c.header);
  }
}

TEST(DorvixNames, SampleBlocksOfTheLayoutHelp) {
  // An empty block means that the layout has no sample for this quantity.
  EXPECT_TRUE(dorvix::sample_lines(Layout::Swr, "salt").empty());
  const auto rain = dorvix::sample_lines(Layout::Swr, "rain");
  // The size is asserted before indexing, so a shorter block ends the test instead of being read
  // past its end.
  ASSERT_EQ(rain.size(), 6u);
  EXPECT_EQ(rain[0], " .swr data, the raindata format is given by");
  EXPECT_EQ(rain[2].substr(0, 9), "M509124  ");
  // The trailing tabs and blanks are part of the expected text; an editor that strips them would
  // break the match.
  EXPECT_EQ(rain[4], "    39  24:00:00 14/09/1972      6.6  1\t\t\t\t\t\t\t\t\t   ");
  const auto flow = dorvix::sample_lines(Layout::Swr, "flow");
  ASSERT_EQ(flow.size(), 6u);
  // The site line is the fourth here but the third in the rain block, and its letter changes from
  // M to S with the quantity.
  EXPECT_EQ(flow[3].substr(0, 7), "S509124");
  const auto csv = dorvix::sample_lines(Layout::Csv, "flow");
  ASSERT_EQ(csv.size(), 6u);
  // Only the lengths of these csv lines are pinned, so a lost or added blank shows up while other
  // text changes of equal length do not.
  EXPECT_EQ(csv[1].size(), 18u);
  EXPECT_EQ(csv[2].size(), 22u);
  EXPECT_EQ(csv[3].size(), 20u);
  const auto wml = dorvix::sample_lines(Layout::Wml, "flow");
  ASSERT_EQ(wml.size(), 3u);
  EXPECT_EQ(wml[2], "615011    151 19920802000000     303.241   1\t\t\t\t\t\t\t\t  ");
  // The second line has to be 15 + 15 + 3 = 33 characters long.
  EXPECT_EQ(dorvix::sample_lines(Layout::Raw, "rain")[1].size(), 15u + 15 + 3);
}

}  // namespace
}  // namespace brimot::testing
