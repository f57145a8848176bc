// The whole picture brought down at once, block by block, as the tests'
// reference: the terminal itself works out only the cells over changes.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "hosts/terminal/cell_picture.h"

namespace spin::test {

// Each destination pixel takes the index of highest rank among the source
// pixels of its block, so a lone lit point anywhere in a block shows.
inline void downsampleBrightest(const std::vector<std::uint8_t>& source, int sourceWidth,
                                int sourceHeight, const std::array<std::uint8_t, 16>& ranks,
                                std::vector<std::uint8_t>& destination, int width, int height) {
  destination.assign(static_cast<std::size_t>(std::max(0, width)) * std::max(0, height), 0);
  if (width <= 0 || height <= 0) return;
  PictureSpans spans;
  spans.prepare(sourceWidth, sourceHeight, width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t best = 0;
      for (int sy = spans.top[y]; sy < spans.bottom[y]; ++sy) {
        for (int sx = spans.left[x]; sx < spans.right[x]; ++sx) {
          const std::uint8_t index = source[static_cast<std::size_t>(sy) * sourceWidth + sx] & 15;
          if (ranks[index] > ranks[best]) best = index;
        }
      }
      destination[static_cast<std::size_t>(y) * width + x] = best;
    }
  }
}

}  // namespace spin::test
