// Marked blocks of the display as few rectangles, each of which costs the
// output a request of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "hosts/screen/screen_fit.h"

namespace spin {

// Rectangles, in source pixels, over the marked blocks (columns x rows
// blocks of blockSize, the picture height tall): a row's marked blocks with
// at most longestGap unmarked ones between them make one rectangle, and
// rectangles of equal columns in consecutive rows make one.
void rectsOfBlocks(const std::vector<std::uint8_t>& blocks, int columns, int rows, int blockSize,
                   int height, int longestGap, std::vector<FitRect>& rects);

// The end of the band of parts that starts at parts[first]: the parts
// after it, in their order, while each shares rows with the band so far.
// Parts given row of blocks by row of blocks fall into one band a row (or
// a few, where rows of output are shared), so a window that tracks what
// was drawn on it can take a band as one request.
std::size_t bandEnd(std::span<const FitRect> parts, std::size_t first);

}  // namespace spin
