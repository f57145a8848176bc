// Two output pixels (8-bit channels in the low three bytes) mixed by
// 256 - share and share 256ths, each channel rounded: red and blue side by
// side in one multiply, green in another. The top byte comes out 0. Every
// writer of the scaler mixes two neighbours with these same sums, so the
// parts and the whole conversions agree bit for bit.
#pragma once

#include <cstdint>

namespace spin {

inline std::uint32_t mixTwoColours(std::uint32_t a, std::uint32_t b, std::uint32_t share) {
  const std::uint32_t keep = 256 - share;
  const std::uint32_t redBlue =
      (((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * share + 0x800080u) >> 8) & 0xFF00FFu;
  const std::uint32_t green =
      (((a & 0xFF00u) * keep + (b & 0xFF00u) * share + 0x8000u) >> 8) & 0xFF00u;
  return redBlue | green;
}

}  // namespace spin
