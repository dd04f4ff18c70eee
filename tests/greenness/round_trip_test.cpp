// gelmor and fostrel undo each other for values in the packed range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "greenness/greenness_fixture.h"
#include "greenness/run_tools.h"

namespace brimot::greenness_test {
namespace {

// Edge values of the six-column field among ordinary ones.
Series edge_series(int32_t nsub, int32_t years, int32_t first) {
  Series sr = make_series(nsub, years, first, 3);
  // -9.999 and 99.999 fill all six columns, so in a packed line they can touch the value before
  // them with no blank between.
  const std::vector<float> edges = {-9.999f, 99.999f, 0.0f, -0.001f, 0.001f, 12.345f, -5.5f};
  // Runs on across subcatchments: with 5 years each takes three edges, so subcatchment 1 gets the
  // first three and subcatchment 2 starts at -0.001.
  std::size_t e = 0;
  for (auto& v : sr.values) {
    for (float& x : v) {
      // The pointer difference is the year index k; even years take an edge, odd years keep their
      // ordinary value.
      if ((&x - v.data()) % 2 == 0) x = edges[e++ % edges.size()];
    }
  }
  return sr;
}

std::vector<std::string> texts(const std::vector<fs::path>& files) {
  std::vector<std::string> r;
  for (const fs::path& f : files) r.push_back(read_file(f));
  return r;
}

TEST(RoundTrip, FostrelRestoresWhatGelmorPacked) {
  // Starts at 2 because a single subcatchment gets no packed file to restore from; 4 gives 64-byte
  // archive records instead of 48.
  for (int32_t nsub : {2, 4}) {
    SCOPED_TRACE(nsub);
    Catchment c;
    c.write_subcatchments(nsub);
    c.write_sub_files(".grn", edge_series(nsub, 5, 1990));
    c.write_sub_files(".rip", edge_series(nsub, 3, 1990));
    std::vector<fs::path> subs;
    for (const char* ext : {".grn", ".rip"}) {
      for (int32_t s = 1; s <= nsub; ++s) subs.push_back(c.sc(s, ext));
    }
    const std::vector<std::string> before = texts(subs);
    ASSERT_EQ(run_gelmor_in(c, {"creek"}).status, 0);
    // With the originals gone, the comparison below can only read what fostrel wrote.
    for (const fs::path& f : subs) ASSERT_FALSE(fs::exists(f));
    ASSERT_EQ(run_fostrel_in(c, {"creek"}).status, 0);
    EXPECT_EQ(texts(subs), before);
  }
}

TEST(RoundTrip, GelmorRepacksWhatFostrelUnpacked) {
  Catchment c;
  c.write_subcatchments(3);
  c.write_sub_files(".grn", edge_series(3, 4, 1995));
  c.write_sub_files(".rip", edge_series(3, 4, 1995));
  ASSERT_EQ(run_gelmor_in(c, {"creek"}).status, 0);
  const std::vector<fs::path> outputs = {c.archive(".grn"), c.archive(".rip"),
                                         c.dir() / "brimot.grn", c.dir() / "brimot.rip"};
  // Read now, since the second gelmor run writes to these same paths.
  const std::vector<std::string> first = texts(outputs);
  ASSERT_EQ(run_fostrel_in(c, {"creek"}).status, 0);
  ASSERT_EQ(run_gelmor_in(c, {"creek"}).status, 0);
  EXPECT_EQ(texts(outputs), first);
}

}  // namespace
}  // namespace brimot::greenness_test
