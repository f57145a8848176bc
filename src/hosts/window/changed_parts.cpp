#include "hosts/window/changed_parts.h"

#include <algorithm>
#include <array>
#include <utility>

namespace spin {
namespace {

// Unmarked blocks between two marked ones in a row that are drawn rather
// than split into two rectangles: each rectangle costs the window system
// a request of its own.
constexpr int kLongestGap = 2;
// More than one block in this many changed: each row of blocks is drawn
// from its first changed block to its last (sliding colours change about
// a quarter of the blocks of a full trail, a grid of rings nearly all).
constexpr std::size_t kDenseBeyond = 2;
// More than one block in this many written: the whole picture is drawn.
constexpr std::size_t kWrittenBeyond = 4;

constexpr int kMostColumns = 128;

constexpr std::size_t kMostBlocks =
    static_cast<std::size_t>(EmulatedDisplay::kBlockColumns) * 480 / EmulatedDisplay::kBlockSize;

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
    const int top = by * blockSize, h = std::min(blockSize, height - top);
    std::size_t hereCount = 0, next = 0;
    for (int bx = 0; bx < columns;) {
      if (row[bx] == 0) {
        ++bx;
        continue;
      }
      int end = bx + 1;
      for (int look = end; look < columns && look <= end + longestGap; ++look) {
        if (row[look] != 0) end = look + 1;
      }
      const FitRect run{bx * blockSize, top, (end - bx) * blockSize, h};
      while (next < aboveCount && rects[above[next]].x < run.x) ++next;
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

ChangedParts::ChangedParts() {
  blocks_.reserve(kMostBlocks);
  rects_.reserve(kMostBlocks);
}

bool ChangedParts::collect(const EmulatedDisplay& display,
                           const std::array<std::uint32_t, 16>& colours, bool all) {
  const std::uint64_t since = drawnChange_;
  const bool comparable =
      known_ && !all && drawnHeight_ == display.height() && !display.wholeChangedSince(since);
  std::uint16_t changedIndices = 0;
  for (std::size_t i = 0; i < colours.size(); ++i) {
    if (colours[i] != drawnColours_[i]) changedIndices |= static_cast<std::uint16_t>(1u << i);
  }
  known_ = true;
  drawnChange_ = display.changeCount();
  drawnHeight_ = display.height();
  drawnColours_ = colours;
  rects_.clear();
  whole_ = !comparable;
  if (whole_) return true;
  if (display.changeCount() == since && changedIndices == 0) return false;
  const auto markedBlocks = [this] {
    return static_cast<std::size_t>(
        std::count_if(blocks_.begin(), blocks_.end(), [](std::uint8_t b) { return b != 0; }));
  };
  // Written all over the picture (a full grid of rings): all of it in one
  // sweep, without asking which colours the other blocks hold.
  display.markChangedBlocks(since, 0, blocks_);
  if (markedBlocks() * kWrittenBeyond > blocks_.size()) {
    whole_ = true;
    return true;
  }
  if (changedIndices != 0) display.markChangedBlocks(since, changedIndices, blocks_);
  // Past a share of the picture, writing rows in one sweep is cheaper than
  // looking for what changed.
  sparse_ = markedBlocks() * kDenseBeyond <= blocks_.size();
  rectsOfBlocks(blocks_, EmulatedDisplay::kBlockColumns, display.blockRows(),
                EmulatedDisplay::kBlockSize, display.height(),
                sparse_ ? kLongestGap : EmulatedDisplay::kBlockColumns, rects_);
  return !rects_.empty();
}

}  // namespace spin
