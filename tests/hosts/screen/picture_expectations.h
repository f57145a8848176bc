// Expected window pixels worked out byte by byte, apart from the writer.
#pragma once

#include <array>
#include <cstdint>

namespace spin::test {

// Byte by byte: weight / 256 of a and the rest of b, rounded down.
inline std::uint32_t expectedMix(std::uint32_t a, std::uint32_t b, int weight) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int ca = static_cast<int>(a >> shift & 0xFF), cb = static_cast<int>(b >> shift & 0xFF);
    out |= static_cast<std::uint32_t>((ca * weight + cb * (256 - weight)) / 256) << shift;
  }
  return out;
}

// Distinct colours with every byte in use, as in a four-byte pixel layout.
inline std::array<std::uint32_t, 16> testColours(std::uint32_t salt = 0) {
  std::array<std::uint32_t, 16> colours{};
  for (std::uint32_t i = 0; i < 16; ++i) {
    colours[i] = (0xFF000000u | (i * 17u) << 16 | (255 - i * 13u) << 8 | (i * 29u % 256)) ^ salt;
  }
  return colours;
}

}  // namespace spin::test
