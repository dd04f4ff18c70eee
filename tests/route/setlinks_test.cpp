// The sub-link network built from the links.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/model_counts.h"
#include "model/route/route.h"
#include "route/route_fixture.h"

namespace brimot {
namespace {

using test::elements;

// Links with their downstream links, sub-link counts and lengths; lakes on the links given.
struct Network {
  std::vector<int32_t> next;
  std::vector<int32_t> newlinks;
  std::vector<float> len = {};
  std::vector<int32_t> idlak = {};
  int32_t nsublk = -1;  // the sum of newlinks unless set
};

struct Built : test::ModelOnStrings {
  explicit Built(const Network& n) {
    DECLAR& d = m.d;
    d.NSUB = static_cast<int32_t>(n.next.size());
    d.NLAK = static_cast<int32_t>(n.idlak.size());
    int32_t total = 0;
    for (int32_t c : n.newlinks) total += c > 0 ? c : 0;
    d.NSUBLK = n.nsublk >= 0 ? n.nsublk : total;
    d.NEXT.alloc(d.NSUB);
    d.NEWLINKS.alloc(d.NSUB);
    d.LINKLEN.alloc(d.NSUB, 1.0f);
    d.MAXLN.alloc(d.NSUB, -7);
    d.IDLAK.alloc(d.NLAK);
    for (int32_t j = 1; j <= d.NSUB; ++j) {
      d.NEXT(j) = n.next[j - 1];
      d.NEWLINKS(j) = n.newlinks[j - 1];
      if (!n.len.empty()) d.LINKLEN(j) = n.len[j - 1];
    }
    for (int32_t k = 1; k <= d.NLAK; ++k) d.IDLAK(k) = n.idlak[k - 1];
    // Stale values, as a repeated set-up might leave them, must all be overwritten.
    d.OLDLINK.alloc(d.NSUBLK, -7);
    d.SUBLKNEXT.alloc(d.NSUBLK, -7);
    d.SUBLKLEN.alloc(d.NSUBLK, -7.0f);
    d.LAKLINK.alloc(d.NSUBLK, -7);
    SETLINKS(m);
  }
  const DECLAR& d() const { return m.d; }
};

TEST(SetLinks, WorkedExampleOfThreeLinksAndALake) {
  Built b({.next = {0, 1, 1}, .newlinks = {2, 1, 3}, .len = {4.0f, 1.5f, 1.0f}, .idlak = {3}});
  EXPECT_EQ(elements(b.d().MAXLN), (std::vector<int32_t>{2, 3, 6}));
  EXPECT_EQ(elements(b.d().OLDLINK), (std::vector<int32_t>{1, 1, 2, 3, 3, 3}));
  EXPECT_EQ(elements(b.d().SUBLKNEXT), (std::vector<int32_t>{0, 1, 2, 2, 4, 5}));
  EXPECT_EQ(elements(b.d().LAKLINK), (std::vector<int32_t>{0, 0, 0, 1, 0, 0}));
  EXPECT_EQ(elements(b.d().SUBLKLEN),
            (std::vector<float>{2.0f, 2.0f, 1.5f, 1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f}));
  // Water entering sub-link 6 passes 5, 4, 2 and 1 and leaves the catchment.
  std::vector<int32_t> path;
  for (int32_t l = 6; l != 0; l = b.d().SUBLKNEXT(l)) path.push_back(l);
  EXPECT_EQ(path, (std::vector<int32_t>{6, 5, 4, 2, 1}));
}

TEST(SetLinks, OneLinkIsAChainOfEqualSubLinks) {
  Built b({.next = {0}, .newlinks = {4}, .len = {10.0f}});
  EXPECT_EQ(elements(b.d().MAXLN), (std::vector<int32_t>{4}));
  EXPECT_EQ(elements(b.d().SUBLKNEXT), (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(elements(b.d().OLDLINK), (std::vector<int32_t>{1, 1, 1, 1}));
  EXPECT_EQ(elements(b.d().SUBLKLEN), (std::vector<float>(4, 10.0f / 4.0f)));
  EXPECT_EQ(elements(b.d().LAKLINK), (std::vector<int32_t>(4, 0)));
}

TEST(SetLinks, ALinkWithoutSubLinksKeepsTheNumberingAndEndsTheLinksAboveIt) {
  // Link 2 has no sub-links; link 3 drains into it, link 4 into link 1.
  Built b({.next = {0, 1, 2, 1}, .newlinks = {1, 0, 2, 1}});
  EXPECT_EQ(elements(b.d().MAXLN), (std::vector<int32_t>{1, 0, 3, 4}));
  EXPECT_EQ(elements(b.d().OLDLINK), (std::vector<int32_t>{1, 3, 3, 4}));
  EXPECT_EQ(elements(b.d().SUBLKNEXT), (std::vector<int32_t>{0, 0, 2, 1}));
}

TEST(SetLinks, LakesOnTheOutletSubLinkTheHigherNumberWinning) {
  // Lakes 1 and 3 on link 2, lake 2 on no link, lake 4 on the link without sub-links,
  // lake 5 beyond the links.
  Built b({.next = {0, 1, 2}, .newlinks = {2, 3, 0}, .idlak = {2, 0, 2, 3, 9}});
  EXPECT_EQ(elements(b.d().LAKLINK), (std::vector<int32_t>{0, 0, 3, 0, 0}));
}

TEST(SetLinks, ANetworkOutOfOrderStillEndsEveryPathDownstream) {
  // Link 1 names link 2 and link 2 itself: refused at set-up; built here they drain out.
  Built b({.next = {2, 2, 1, 7}, .newlinks = {1, 2, 1, 1}});
  EXPECT_EQ(elements(b.d().SUBLKNEXT), (std::vector<int32_t>{0, 0, 2, 1, 0}));
  for (int32_t l = 1; l <= b.d().NSUBLK; ++l) EXPECT_LT(b.d().SUBLKNEXT(l), l);
}

TEST(SetLinks, CountsThatDoNotFitTheArraysGiveNoSubLinks) {
  // A negative count is no count; sub-links beyond the arrays created are not handed out.
  Built b({.next = {0, 1, 2}, .newlinks = {2, -3, 4}, .nsublk = 3});
  EXPECT_EQ(elements(b.d().MAXLN), (std::vector<int32_t>{2, 0, 0}));
  EXPECT_EQ(elements(b.d().SUBLKNEXT), (std::vector<int32_t>{0, 1, 0}));
}

}  // namespace
}  // namespace brimot
