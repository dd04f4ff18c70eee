#pragma once
// 32-bit little-endian words of binary files, written and read byte by byte so that the tests
// do not depend on the io layer or on the byte order of the machine.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brimot::test_support {

inline void put_le32(std::string& out, uint32_t v) {
  for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>((v >> (8 * b)) & 0xFFu));
}
inline void put_le_i32(std::string& out, int32_t v) { put_le32(out, static_cast<uint32_t>(v)); }
inline void put_le_f32(std::string& out, float v) { put_le32(out, std::bit_cast<uint32_t>(v)); }

// The word at byte `at`; std::out_of_range when the bytes end before it does.
inline uint32_t le_u32(std::string_view bytes, std::size_t at) {
  uint32_t u = 0;
  for (int b = 3; b >= 0; --b) {
    u = (u << 8) | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(b)));
  }
  return u;
}
inline int32_t le_i32(std::string_view bytes, std::size_t at) {
  return static_cast<int32_t>(le_u32(bytes, at));
}
inline float le_f32(std::string_view bytes, std::size_t at) {
  return std::bit_cast<float>(le_u32(bytes, at));
}

// A daily series file: records of 16 bytes, each word at the start of its record and zeros
// after it; records 1-4 the northing, the easting, the first and the last day number, then one
// value a day.
inline std::string series_file_bytes(int32_t north, int32_t east, int32_t first, int32_t last,
                                     const std::vector<float>& values) {
  std::string out;
  auto record = [&out](uint32_t word) {
    put_le32(out, word);
    out.append(12, '\0');
  };
  for (int32_t word : {north, east, first, last}) record(static_cast<uint32_t>(word));
  for (float v : values) record(std::bit_cast<uint32_t>(v));
  return out;
}

}  // namespace brimot::test_support
