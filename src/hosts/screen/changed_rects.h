// Marked blocks of the display as few rectangles, each of which costs the
// output a request of its own.
#pragma once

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

// The parts as fewer, larger boxes, for an output whose requests cost more
// than their pixels (whose image holds every pixel of the picture up to
// date, so a box may take in unchanged ones): each part, in order, joins
// the box before it while their bounding box adds at most mostAdded pixels
// to the two apart.
void joinParts(std::span<const FitRect> parts, std::int64_t mostAdded, std::vector<FitRect>& boxes);

}  // namespace spin
