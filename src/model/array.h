#pragma once
// The model's owning arrays: 1-based by default, or with the lower bound of a range 0:n;
// column-major in two dimensions (the first index varies fastest), as the daily loops walk them.
// Bounds are checked when BRIMOT_BOUNDS_CHECK is set (debug and sanitizer builds).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace brimot {

#if BRIMOT_BOUNDS_CHECK
[[noreturn]] inline void array_bounds_fail(long i, long lo, long hi) {
  std::fprintf(stderr, "array index %ld outside %ld:%ld\n", i, lo, hi);
  std::abort();
}
#define BRIMOT_CHECK_INDEX(i, lo, hi)                                           \
  do {                                                                          \
    if ((i) < (lo) || (i) > (hi)) ::brimot::array_bounds_fail((i), (lo), (hi)); \
  } while (0)
#else
#define BRIMOT_CHECK_INDEX(i, lo, hi) ((void)0)
#endif

// Number of elements of the range lo:hi, 0 when hi < lo; a range of more than 2^31 - 1
// elements cannot be indexed by a 32-bit integer and is refused.
inline int32_t array_extent(int32_t lo, int32_t hi) {
  const int64_t n = static_cast<int64_t>(hi) - static_cast<int64_t>(lo) + 1;
  if (n > INT32_MAX) throw std::length_error("array range wider than 32-bit indices");
  return n > 0 ? static_cast<int32_t>(n) : 0;
}

template <class T>
class Array {
 public:
  // Extent n: elements 1..n, none when n <= 0.
  void alloc(int32_t n, const T& init = T()) { alloc_range(1, n, init); }
  // Range lo:hi; none when hi < lo.
  // A failed creation (std::bad_alloc, std::length_error) leaves the array as it was.
  void alloc_range(int32_t lo, int32_t hi, const T& init = T()) {
    const int32_t n = array_extent(lo, hi);
    std::vector<T> fresh(static_cast<std::size_t>(n), init);
    v_.swap(fresh);
    lo_ = lo;
    n_ = n;
    created_ = true;
    ++creations_;
  }
  void release() {
    std::vector<T>().swap(v_);
    n_ = 0;
    created_ = false;
    ++releases_;
  }
  bool allocated() const { return created_; }
  int32_t size() const { return n_; }
  std::size_t bytes() const { return v_.capacity() * sizeof(T); }  // storage held
  // How often the array has been created and released since it was constructed.
  uint32_t creations() const { return creations_; }
  uint32_t releases() const { return releases_; }
  bool empty() const { return n_ == 0; }
  int32_t lo() const { return lo_; }
  int32_t hi() const { return lo_ + n_ - 1; }
  void fill(const T& x) { std::fill(v_.begin(), v_.end(), x); }
  T& operator()(int32_t i) {
    BRIMOT_CHECK_INDEX(i, lo_, hi());
    return v_[static_cast<std::size_t>(i - lo_)];
  }
  const T& operator()(int32_t i) const {
    BRIMOT_CHECK_INDEX(i, lo_, hi());
    return v_[static_cast<std::size_t>(i - lo_)];
  }
  T* data() { return v_.data(); }
  const T* data() const { return v_.data(); }
  auto begin() { return v_.begin(); }
  auto end() { return v_.end(); }
  auto begin() const { return v_.begin(); }
  auto end() const { return v_.end(); }

 private:
  std::vector<T> v_;
  int32_t lo_ = 1;
  int32_t n_ = 0;
  bool created_ = false;
  uint32_t creations_ = 0, releases_ = 0;
};

template <class T>
class Array2 {
 public:
  // Extents n1 x n2, both 1-based.
  void alloc(int32_t n1, int32_t n2, const T& init = T()) { alloc_range(1, n1, 1, n2, init); }
  void alloc_range(int32_t lo1, int32_t hi1, int32_t lo2, int32_t hi2, const T& init = T()) {
    const int32_t n1 = array_extent(lo1, hi1);
    const int32_t n2 = array_extent(lo2, hi2);
    std::vector<T> fresh(static_cast<std::size_t>(n1) * static_cast<std::size_t>(n2), init);
    v_.swap(fresh);
    lo1_ = lo1;
    lo2_ = lo2;
    n1_ = n1;
    n2_ = n2;
    created_ = true;
    ++creations_;
  }
  void release() {
    std::vector<T>().swap(v_);
    n1_ = n2_ = 0;
    created_ = false;
    ++releases_;
  }
  bool allocated() const { return created_; }
  std::size_t bytes() const { return v_.capacity() * sizeof(T); }
  uint32_t creations() const { return creations_; }
  uint32_t releases() const { return releases_; }
  int32_t size1() const { return n1_; }
  int32_t size2() const { return n2_; }
  std::size_t size() const { return v_.size(); }
  bool empty() const { return v_.empty(); }
  int32_t lo1() const { return lo1_; }
  int32_t lo2() const { return lo2_; }
  int32_t hi1() const { return lo1_ + n1_ - 1; }
  int32_t hi2() const { return lo2_ + n2_ - 1; }
  void fill(const T& x) { std::fill(v_.begin(), v_.end(), x); }
  T& operator()(int32_t i, int32_t j) {
    BRIMOT_CHECK_INDEX(i, lo1_, hi1());
    BRIMOT_CHECK_INDEX(j, lo2_, hi2());
    return v_[index(i, j)];
  }
  const T& operator()(int32_t i, int32_t j) const {
    BRIMOT_CHECK_INDEX(i, lo1_, hi1());
    BRIMOT_CHECK_INDEX(j, lo2_, hi2());
    return v_[index(i, j)];
  }
  T* data() { return v_.data(); }
  const T* data() const { return v_.data(); }
  auto begin() { return v_.begin(); }
  auto end() { return v_.end(); }
  auto begin() const { return v_.begin(); }
  auto end() const { return v_.end(); }

 private:
  std::size_t index(int32_t i, int32_t j) const {
    return static_cast<std::size_t>(i - lo1_) +
           static_cast<std::size_t>(n1_) * static_cast<std::size_t>(j - lo2_);
  }
  std::vector<T> v_;
  int32_t lo1_ = 1, lo2_ = 1, n1_ = 0, n2_ = 0;
  bool created_ = false;
  uint32_t creations_ = 0, releases_ = 0;
};

// A table of fixed size N, 1-based, zero at construction and never released.
template <class T, int32_t N>
class FixedArray {
 public:
  static constexpr int32_t extent = N;
  T& operator()(int32_t i) {
    BRIMOT_CHECK_INDEX(i, 1, N);
    return v_[static_cast<std::size_t>(i - 1)];
  }
  const T& operator()(int32_t i) const {
    BRIMOT_CHECK_INDEX(i, 1, N);
    return v_[static_cast<std::size_t>(i - 1)];
  }
  int32_t size() const { return N; }
  void fill(const T& x) { v_.fill(x); }
  T* data() { return v_.data(); }
  const T* data() const { return v_.data(); }
  auto begin() { return v_.begin(); }
  auto end() { return v_.end(); }
  auto begin() const { return v_.begin(); }
  auto end() const { return v_.end(); }

 private:
  std::array<T, N> v_{};
};

}  // namespace brimot
