// Marked blocks of the display as few rectangles, each of which costs the
// output a request of its own.
#pragma once

#include <cstdint>
#include <vector>

#include "hosts/screen/screen_fit.h"

namespace spin {

// Rectangles, in source pixels, over the marked blocks (columns x rows
// blocks of blockSize, the picture height tall): a row's marked blocks with
// at most longestGap unmarked ones between them make one rectangle, and
// rectangles of equal columns in consecutive rows make one.
void rectsOfBlocks(const std::vector<std::uint8_t>& blocks, int columns, int rows, int blockSize,
                   int height, int longestGap, std::vector<FitRect>& rects);

}  // namespace spin
