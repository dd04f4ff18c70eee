// The inventory line of "dorvix.out" and the read-back counts. The expected lines are gfortran's
// output of the same formats and values.
#include "dorvix_fixture.h"
#include "io/series_file.h"

namespace brimot::testing {
namespace {

constexpr float M = io::kMissing;

// The counts are fixed, so they agree with the days only when last is first + 4: 27029 to 27033
// gives 5 days, 1 missing and 4 present.
dorvix::Inventory five_days(int32_t first, int32_t last) {
  dorvix::Inventory inv;
  inv.h = {6120000, 400000, first, last};
  inv.days = last - first + 1;
  inv.missing = 1;
  inv.present = 4;
  return inv;
}

TEST(DorvixInventory, FourFormsColumnByColumn) {
  // 1 January 1975 is day 27029, 31 December 1974 day 27028.
  struct Case {
    // The quantity selects the form. Rain has no unit, flow prints TCM, and salt prints t(TSS)
    // with its count one column wider. The seds and nitr rows share a form that adds the fraction
    // and the present count.
    const char* flux;
    int32_t hour;
    // An empty fraction still takes up its five columns, so the dates of the nitr row start in the
    // same column as those of the seds row.
    const char* fraction;
    int32_t first;
    const char* want;
  };
  const Case cases[] = {
      {"rain", 9, "", 27028,
       "                509124                    6120000   400000  daily-09:00  "
       "31.12.1974-04.01.1975     1\n"},
      {"flow", 24, "", 27029,
       "                509124                    6120000   400000  daily-24:00  TCM  "
       "01.01.1975-05.01.1975     1\n"},
      {"salt", 24, "", 27029,
       "                509124                    6120000   400000  daily-24:00  t(TSS)  "
       "01.01.1975-05.01.1975      1\n"},
      {"seds", 24, "<63um", 27029,
       "                509124                    6120000   400000  daily-24:00  t  <63um  "
       "01.01.1975-05.01.1975     1      4\n"},
      {"nitr", 24, "", 27029,
       "                509124                    6120000   400000  daily-24:00  t         "
       "01.01.1975-05.01.1975     1      4\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flux);
    const std::string line = dorvix::inventory_line(
        c.flux, Chars<6>("509124"), c.hour, Chars<5>(c.fraction), five_days(c.first, c.first + 4));
    EXPECT_EQ(line, c.want);
    // Columns: the site in 17-22, the northing ends in column 49, the easting in 58.
    EXPECT_EQ(line.substr(16, 6), "509124");
    // substr counts from 0, so offset 42 with length 7 covers columns 43 to 49.
    EXPECT_EQ(line.substr(42, 7), "6120000");
    EXPECT_EQ(line.substr(49, 9), "   400000");
  }
}

TEST(DorvixInventory, ReadBackCounts) {
  struct Case {
    const char* what;
    std::vector<float> values;
    // Counting starts at the second value and takes negative values as missing, while zero is
    // present: {1, -0.5, 0, M} gives 2.
    int32_t missing;
    float first, last;
  };
  const Case cases[] = {
      {"record 5 is never counted missing", {M, 1.f, M, 2.f}, 1, M, 2.f},
      {"negative values count as missing", {1.f, -0.5f, 0.f, M}, 2, 1.f, M},
      {"nothing missing", {1.f, 2.f}, 0, 1.f, 2.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    io::Series s;
    // Both days are inclusive, so four values from day 100 end on day 103.
    s.h = {1, 2, 100, 100 + static_cast<int32_t>(c.values.size()) - 1};
    s.values = c.values;
    const auto inv = dorvix::take_inventory(s);
    ASSERT_TRUE(inv.has_value());
    EXPECT_EQ(inv->days, static_cast<int32_t>(c.values.size()));
    EXPECT_EQ(inv->missing, c.missing);
    // A missing first value therefore lands among the present ones: {M, 1, M, 2} has 4 days, 1
    // counted missing and 3 present.
    EXPECT_EQ(inv->present, inv->days - c.missing);
    // The missing value is an ordinary number, not a NaN, so a missing first value compares equal
    // here.
    EXPECT_EQ(inv->first_value, c.first);
    EXPECT_EQ(inv->last_value, c.last);
  }
  // With equal first and last days the header alone decides: there is no inventory without a
  // value, nor after one is added below.
  io::Series none;
  none.h = {1, 2, 5, 5};
  EXPECT_FALSE(dorvix::take_inventory(none).has_value());
  none.values = {3.f};
  EXPECT_FALSE(dorvix::take_inventory(none).has_value());
}

TEST(DorvixInventory, SedimentRunReportsMissingAndPresent) {
  Workspace w;
  // Code 10 starts the series with a missing first value; code 255 is a missing day inside.
  w.put("sedsdata/d612014fin.waw", join_lines({"612014 00:00 01/01/1975      5.000   10",
                                               "612014 00:00 02/01/1975      6.000    1",
                                               "612014 00:00 03/01/1975      7.000  255",
                                               "612014 00:00 04/01/1975      8.000    1"}));
  w.list("6120000 400000 d612014fin.waw\n");
  const auto r = w.run();
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(w.series("sedsdata/d612014fin.bin").values, (std::vector<float>{M, 6.f, M, 8.f}));
  // Two stored values are -99.99 but the console reports 1 missing, because the first record is
  // left out of the count.
  EXPECT_NE(r.out.find("Completed writing... sedsdata\\d612014fin.bin:      4 records.\n"
                       "   Located at     6120000      400000\n"
                       "  Starts  01-01-1975;  First record:   -99.99000\n"
                       "  Ends    04-01-1975;  Last record:      8.00000\n"
                       " Number of missing data points:            1\n"),
            std::string::npos)
      << r.out;
  // The <63um label comes from "fin" in the input name. The counts follow the console: 1 missing,
  // 4 - 1 = 3 present.
  EXPECT_EQ(read_file(w.at("dorvix.out")),
            "                612014                    6120000   400000  daily-24:00  t  <63um  "
            "01.01.1975-04.01.1975     1      3\n");
}

}  // namespace
}  // namespace brimot::testing
