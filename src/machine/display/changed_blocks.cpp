#include <algorithm>

#include "machine/display/emulated_display.h"

namespace spin {

bool EmulatedDisplay::wholeChangedSince(std::uint64_t since) const {
  return isTextMode() ? changes_ > since : wholeChanged_ > since;
}

void EmulatedDisplay::stampWholePage(int page) {
  pageWholeWritten_[page] = changes_ + 1;
  if (page == visiblePage_) wholeChanged_ = changes_ + 1;
}

// On the shown page only blocks where the pages differed change.
void EmulatedDisplay::stampCopy(int fromPage, int toPage) {
  if (toPage != visiblePage_) return;
  if (pageWholeWritten_[fromPage] > pagesEqualAt_ || pageWholeWritten_[toPage] > pagesEqualAt_) {
    wholeChanged_ = changes_ + 1;
    return;
  }
  const auto& from = blockWritten_[fromPage];
  auto& to = blockWritten_[toPage];
  for (std::size_t block = 0; block < to.size(); ++block) {
    if (from[block] > pagesEqualAt_ || to[block] > pagesEqualAt_) to[block] = changes_ + 1;
  }
}

std::uint16_t EmulatedDisplay::indicesOfBlock(std::size_t block) const {
  const std::uint64_t known = indicesAt_[block];
  if (blockWritten_[visiblePage_][block] <= known && wholeChanged_ <= known) {
    return blockIndices_[block];
  }
  const auto row = static_cast<int>(block / kBlockColumns);
  const auto column = static_cast<int>(block % kBlockColumns);
  const int top = row * kBlockSize, bottom = std::min(top + kBlockSize, height());
  const std::uint8_t* pixels = shownPixels() + column * kBlockSize;
  unsigned held = 0;
  for (int y = top; y < bottom; ++y) {
    const std::uint8_t* line = pixels + static_cast<std::size_t>(y) * 640;
    for (int x = 0; x < kBlockSize; ++x) held |= 1u << (line[x] & 15);
  }
  blockIndices_[block] = static_cast<std::uint16_t>(held);
  indicesAt_[block] = changes_;
  return blockIndices_[block];
}

void EmulatedDisplay::markChangedBlocks(std::uint64_t since, std::uint16_t changedIndices,
                                        std::vector<std::uint8_t>& blocks) const {
  const auto count = static_cast<std::size_t>(kBlockColumns) * blockRows();
  blocks.resize(count);
  if (wholeChangedSince(since) || isTextMode()) {
    std::fill(blocks.begin(), blocks.end(), kPixelsWritten);
    return;
  }
  const auto& written = blockWritten_[visiblePage_];
  for (std::size_t block = 0; block < count; ++block) {
    if (written[block] > since) {
      blocks[block] = kPixelsWritten;
    } else {
      const bool held = changedIndices != 0 && (indicesOfBlock(block) & changedIndices) != 0;
      blocks[block] = held ? kColoursChanged : 0;
    }
  }
}

}  // namespace spin
