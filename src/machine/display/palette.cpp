/*
 * Builds packed colour levels from attribute or colour bits, summing 42 and 21 so that a component
 * never exceeds 63.
 */
#include "machine/display/palette.h"

namespace spin {

std::array<std::int32_t, 16> defaultPalette() {
  std::array<std::int32_t, 16> palette{};
  for (int i = 0; i < 16; ++i) {
    const int bright = (i & 8) != 0 ? 21 : 0;
    const int red = ((i & 4) != 0 ? 42 : 0) + bright;
    int green = ((i & 2) != 0 ? 42 : 0) + bright;
    const int blue = ((i & 1) != 0 ? 42 : 0) + bright;
    // The bits alone would give green 42, a dark yellow.
    if (i == 6) green = 21;
    palette[i] = packLevels(red, green, blue);
  }
  return palette;
}

std::int32_t levelsOfColour64(int colour) {
  const auto level = [colour](int strongBit, int weakBit) {
    return ((colour & strongBit) != 0 ? 42 : 0) + ((colour & weakBit) != 0 ? 21 : 0);
  };
  // Colour 20 has bits 4 and 16: red 42, green 21, blue 0, packed as 5418.
  return packLevels(level(4, 32), level(2, 16), level(1, 8));
}

}  // namespace spin
