/*
 * Turns marked blocks into rectangles in one pass down the rows, extending a rectangle when the
 * next row has a run of the same columns, and separately merges a list of parts into bounding
 * boxes. Both functions empty their output vector before filling it.
 */
#include "hosts/screen/changed_rects.h"

#include <algorithm>
#include <array>
#include <utility>

namespace spin {
namespace {

constexpr int kMostColumns = 128;

}  // namespace

void rectsOfBlocks(const std::vector<std::uint8_t>& blocks, int columns, int rows, int blockSize,
                   int height, int longestGap, std::vector<FitRect>& rects) {
  rects.clear();
  // The rectangles that reach down to the row above and to this row, by
  // their place in rects, left to right: a run with the same columns as one
  // above grows it downwards. A row holds at most one run per block.
  std::array<std::size_t, kMostColumns> lists[2]{};
  std::size_t* above = lists[0].data();
  std::size_t* here = lists[1].data();
  std::size_t aboveCount = 0;
  columns = std::min(columns, kMostColumns);
  for (int by = 0; by < rows; ++by) {
    const std::uint8_t* row = blocks.data() + static_cast<std::ptrdiff_t>(by) * columns;
    // The last row may be cut short: with height 350 and blocks of 8, row 43 starts at 344 and h
    // is 6.
    const int top = by * blockSize, h = std::min(blockSize, height - top);
    std::size_t hereCount = 0, next = 0;
    for (int bx = 0; bx < columns;) {
      if (row[bx] == 0) {
        ++bx;
        continue;
      }
      int end = bx + 1;
      // The gap is measured from the latest mark, as end moves: with longestGap 2, marks at 0 and
      // 3 join and end becomes 4.
      for (int look = end; look < columns && look <= end + longestGap; ++look) {
        if (row[look] != 0) end = look + 1;
      }
      const FitRect run{bx * blockSize, top, (end - bx) * blockSize, h};
      while (next < aboveCount && rects[above[next]].x < run.x) ++next;
      // Both lists run left to right, so next never has to go back within a row.
      if (next < aboveCount && rects[above[next]].x == run.x && rects[above[next]].w == run.w) {
        rects[above[next]].h += h;
        here[hereCount++] = above[next++];
      } else {
        here[hereCount++] = rects.size();
        rects.push_back(run);
      }
      bx = end;
    }
    std::swap(above, here);
    aboveCount = hereCount;
  }
}

void joinParts(std::span<const FitRect> parts, std::int64_t mostAdded,
               std::vector<FitRect>& boxes) {
  // parts must not view the storage of boxes, which is emptied before they are read.
  boxes.clear();
  const auto pixels = [](const FitRect& r) { return std::int64_t{r.w} * r.h; };
  for (const FitRect& part : parts) {
    if (part.w <= 0 || part.h <= 0) continue;
    if (!boxes.empty()) {
      FitRect& box = boxes.back();
      const int left = std::min(box.x, part.x), top = std::min(box.y, part.y);
      const int right = std::max(box.x + box.w, part.x + part.w);
      const int bottom = std::max(box.y + box.h, part.y + part.h);
      const FitRect joined{left, top, right - left, bottom - top};
      // Two 8 x 8 parts at x 0 and 16 of the same row make a 24 x 8 box, which adds 192 - 64 - 64
      // = 64 pixels.
      if (pixels(joined) - pixels(box) - pixels(part) <= mostAdded) {
        box = joined;
        continue;
      }
    }
    boxes.push_back(part);
  }
}

}  // namespace spin
