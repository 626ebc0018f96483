/*
 * The text overload copies its characters into a byte vector and calls the byte overload, so equal
 * bytes and level take the same path through zlib.
 */
#ifndef VZ_TESTS_SUPPORT_DEFLATE_H
#define VZ_TESTS_SUPPORT_DEFLATE_H

// The tests' one Deflate: zlib's compress2 over bytes or text, for making
// FlateDecode data.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vz_test {

inline std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data,
                                    int level = Z_DEFAULT_COMPRESSION) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::vector<uint8_t> out(size);
  EXPECT_EQ(compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), level), Z_OK);
  // compress2 has replaced the worst-case bound in size with the length written, so this cuts the
  // unused tail.
  out.resize(size);
  return out;
}

inline std::string Deflate(const std::string& text, int level = Z_DEFAULT_COMPRESSION) {
  const std::vector<uint8_t> out = Deflate(std::vector<uint8_t>(text.begin(), text.end()), level);
  return std::string(out.begin(), out.end());
}

}  // namespace vz_test

#endif
