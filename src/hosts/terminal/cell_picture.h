// Fitting the 640-pixel-wide picture into a grid of terminal cells and
// bringing it down to that lower resolution without losing single points.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "machine/display/emulated_display.h"

namespace spin {

// The order in which palette indices win a block: 0 (the background)
// below every other, the others by the brightness of their shown colour.
std::array<std::uint8_t, 16> brightnessRanks(const std::array<Rgb, 16>& palette);

// The source block of each destination pixel, worked out once per size:
// column x of width reads source columns [left[x], right[x]), and so on.
struct PictureSpans {
  std::vector<int> left, right, top, bottom;
  void prepare(int sourceWidth, int sourceHeight, int width, int height);
};

// The index of highest rank among the source pixels of the block of
// destination pixel (x, y); several (when given) tells whether the block
// holds more than one index besides 0, so that another order could give
// another winner.
std::uint8_t brightestOfBlock(const std::uint8_t* source, int sourceWidth,
                              const PictureSpans& spans, const std::array<std::uint8_t, 16>& ranks,
                              const std::array<std::uint8_t, 16>& indexOfRank, int x, int y,
                              bool* several = nullptr);

// Which index has each rank (the inverse of ranks).
std::array<std::uint8_t, 16> indicesByRank(const std::array<std::uint8_t, 16>& ranks);

}  // namespace spin
