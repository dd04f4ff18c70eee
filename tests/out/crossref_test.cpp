// The cross maps between water sites and the sites of another quantity.
#include "model/out/crossref.h"

#include <gtest/gtest.h>

#include <vector>

#include "out/out_fixture.h"

namespace brimot::testing {
namespace {

// Copies the whole array, so a comparison checks the length as well as the entries.
std::vector<int32_t> values(const Array<int32_t>& a) { return {a.begin(), a.end()}; }

struct Case {
  const char* what;
  std::vector<int32_t> water, quantity;
  // Entries are 1-based positions in the other list, 0 for no partner: water {2, 4, 6} against
  // quantity {6, 5, 2} gives {3, 0, 1} both ways.
  std::vector<int32_t> forward, reverse;
};

class CrossrefCases : public ::testing::TestWithParam<Case> {};

TEST_P(CrossrefCases, Maps) {
  const Case& c = GetParam();
  test::Counts counts;
  counts.nsub = 20;
  counts.nday = 2;
  // The counts must be set before OutModel is built, since its constructor allocates from them.
  counts.nof = static_cast<int32_t>(c.water.size());
  counts.nos = static_cast<int32_t>(c.quantity.size());
  OutModel w(counts);
  DECLAR& d = w.m.d;
  for (int32_t j = 1; j <= d.NOF; ++j) d.OFSUB(j) = c.water[static_cast<std::size_t>(j - 1)];
  for (int32_t i = 1; i <= d.NOS; ++i) d.OSSUB(i) = c.quantity[static_cast<std::size_t>(i - 1)];
  // Stale values of an earlier set-up never survive.
  d.FXSSUB.fill(7);
  // No expected map holds a 7, so an entry left unwritten fails the comparison.
  d.SXFSUB.fill(7);
  CROSSREF(w.m, d.OSSUB, d.FXSSUB, d.SXFSUB);
  EXPECT_EQ(values(d.FXSSUB), c.forward) << c.what;
  EXPECT_EQ(values(d.SXFSUB), c.reverse) << c.what;
  // A second call gives the same maps.
  CROSSREF(w.m, d.OSSUB, d.FXSSUB, d.SXFSUB);
  EXPECT_EQ(values(d.FXSSUB), c.forward) << c.what;
  EXPECT_EQ(values(d.SXFSUB), c.reverse) << c.what;
}

// Duplicates resolve differently: of water {5, 9, 5} only the first 5 gets a forward entry, while
// quantity {7, 7} both point back to water site 2, which keeps the later one.
INSTANTIATE_TEST_SUITE_P(
    Sites, CrossrefCases,
    ::testing::Values(
        Case{"no water site", {}, {3, 4}, {}, {0, 0}},
        Case{"no site in common", {1, 2}, {3, 4}, {0, 0}, {0, 0}},
        Case{"co-located in another order", {3, 8, 1}, {1, 8, 3}, {3, 2, 1}, {3, 2, 1}},
        Case{"a water subcatchment listed twice", {5, 9, 5}, {9, 5}, {2, 1, 0}, {2, 1}},
        Case{"a quantity subcatchment listed twice", {4, 7}, {7, 7}, {0, 2}, {2, 2}},
        Case{"some missing", {2, 4, 6}, {6, 5, 2}, {3, 0, 1}, {3, 0, 1}}));

}  // namespace
}  // namespace brimot::testing
