// Colour levels of the display: 6-bit red, green and blue packed as
// red + 256 * green + 65536 * blue.
#pragma once

#include <array>
#include <cstdint>

namespace spin {

// Attribute i: 42 on red, green, blue for its bits 4, 2, 1, plus 21 on each
// for bit 8; attribute 6 is brown (green 21).
std::array<std::int32_t, 16> defaultPalette();

// One of the 64 colours of the 640 x 350 mode (bits rgbRGB: bits 0..2 blue,
// green, red at 2/3, bits 3..5 at 1/3 of full scale) as packed levels.
std::int32_t levelsOfColour64(int colour);

inline std::int32_t packLevels(int red, int green, int blue) {
  return red + 256 * green + 65536 * blue;
}

// A 6-bit level as 8 bits: v * 255 / 63 rounded.
inline std::uint8_t eightBitLevel(int level) {
  return static_cast<std::uint8_t>((level * 255 + 31) / 63);
}

}  // namespace spin
