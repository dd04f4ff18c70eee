// The owning arrays: extents, lower bounds, storage order and bounds checks.
#include "model/array.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

namespace brimot {
namespace {

TEST(Array, ExtentsAndLowerBounds) {
  // Both bounds are inclusive, so size is hi - lo + 1, cut off at zero: 0:3 gives 4 and 1:-4 gives
  // 0.
  struct Case {
    int32_t lo, hi;
    int32_t size;
  };
  const Case cases[] = {
      {1, 5, 5}, {1, 1, 1}, {1, 0, 0},  {1, -4, 0},  // extent n: n elements, none for n <= 0
      {0, 3, 4}, {0, 0, 1}, {0, -1, 0}, {0, -7, 0},  // range 0:n: n + 1 elements, none for n < 0
  };
  for (const Case& c : cases) {
    Array<float> a;
    a.alloc_range(c.lo, c.hi);
    EXPECT_TRUE(a.allocated());
    EXPECT_EQ(a.size(), c.size) << c.lo << ":" << c.hi;
    EXPECT_EQ(a.empty(), c.size == 0);
    EXPECT_EQ(a.lo(), c.lo);
    // An empty range reports lo - 1 as its upper bound, not the bound it was given: 1:-4 reads
    // back as 1:0, so a loop from lo to hi runs zero times.
    EXPECT_EQ(a.hi(), c.lo + c.size - 1);
    EXPECT_EQ(a.bytes(), static_cast<std::size_t>(c.size) * sizeof(float));
    for (int32_t i = a.lo(); i <= a.hi(); ++i) EXPECT_EQ(a(i), 0.0f);
  }
  Array2<double> t;
  t.alloc(3, 0);
  EXPECT_TRUE(t.empty());
  EXPECT_EQ(t.size1(), 3);
  EXPECT_EQ(t.size2(), 0);
  t.alloc(-2, 4);
  EXPECT_EQ(t.size(), 0u);
}

TEST(Array, TablesKeepTheFirstIndexTogether) {
  // A (site, day) table holds one day's sites side by side.
  Array2<int32_t> t;
  t.alloc(3, 4);
  for (int32_t j = 1; j <= 4; ++j) {
    // The value spells out its own indices, which pins the offset (i - 1) + 3 * (j - 1): t(2, 3) =
    // 23 must sit at 1 + 6 = 7.
    for (int32_t i = 1; i <= 3; ++i) t(i, j) = 10 * i + j;
  }
  const int32_t expected[] = {11, 21, 31, 12, 22, 32, 13, 23, 33, 14, 24, 34};
  for (int32_t k = 0; k < 12; ++k) EXPECT_EQ(t.data()[k], expected[k]);

  Array2<int32_t> r;
  r.alloc_range(0, 2, 1, 2);
  r(0, 1) = 1;
  r(2, 1) = 3;
  r(0, 2) = 4;
  EXPECT_EQ(r.data()[0], 1);
  EXPECT_EQ(r.data()[2], 3);
  EXPECT_EQ(r.data()[3], 4);
}

TEST(Array, ReleaseAndRecreate) {
  Array<int32_t> a;
  EXPECT_FALSE(a.allocated());
  a.alloc(4, 7);
  a(4) = 9;
  a.release();
  EXPECT_FALSE(a.allocated());
  EXPECT_EQ(a.size(), 0);
  EXPECT_EQ(a.bytes(), 0u);
  // With no fill value given, the new elements must read zero even though the released ones held 9
  // and 7.
  a.alloc(2);
  EXPECT_EQ(a(1), 0);
  EXPECT_EQ(a(2), 0);
  EXPECT_EQ(a.creations(), 2u);
  EXPECT_EQ(a.releases(), 1u);
}

TEST(Array, AFailedCreationLeavesTheArrayAsItWas) {
  Array<int32_t> a;
  a.alloc(3, 5);
  // This range spans 2^32 elements, more than int32_t can count, so the length has to be rejected
  // before the existing storage is given up.
  EXPECT_THROW(a.alloc_range(INT32_MIN, INT32_MAX), std::length_error);
  EXPECT_EQ(a.size(), 3);
  EXPECT_EQ(a(3), 5);
  EXPECT_EQ(a.creations(), 1u);
}

TEST(Array, FixedTablesStartAtZero) {
  FixedArray<float, 12> f;
  for (int32_t i = 1; i <= 12; ++i) EXPECT_EQ(f(i), 0.0f);
  EXPECT_EQ(f.size(), 12);
}

#if BRIMOT_BOUNDS_CHECK
TEST(ArrayDeathTest, IndicesOutsideTheExtentsStopTheProgram) {
  // In this style the child process runs the test again from its start, so the arrays above are
  // set up afresh before the fatal access.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Array<float> a;
  a.alloc(3);
  Array<float> r;
  r.alloc_range(0, 2);
  Array<float> none;
  none.alloc(0);
  Array2<float> t;
  t.alloc(2, 5);
  FixedArray<float, 12> f;
  EXPECT_DEATH(a(0), "array index 0 outside 1:3");
  EXPECT_DEATH(a(4), "array index 4 outside 1:3");
  EXPECT_DEATH(r(-1), "array index -1 outside 0:2");
  EXPECT_DEATH(none(1), "array index 1 outside 1:0");
  // Checking the combined offset would not catch this: t(3, 1) lands at offset 2, inside the ten
  // stored elements, yet 3 is outside the first extent.
  EXPECT_DEATH(t(3, 1), "array index 3 outside 1:2");
  EXPECT_DEATH(t(1, 6), "array index 6 outside 1:5");
  EXPECT_DEATH(f(13), "array index 13 outside 1:12");
  EXPECT_EQ(a(3), 0.0f);  // the last element is inside
}
#else
TEST(ArrayDeathTest, IndicesOutsideTheExtentsStopTheProgram) {
  GTEST_SKIP() << "bounds are checked in debug and sanitizer builds only";
}
#endif

}  // namespace
}  // namespace brimot
