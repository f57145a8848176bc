#include <algorithm>
#include <bit>
#include <cstring>

#include "machine/display/emulated_display.h"

namespace spin {

bool EmulatedDisplay::wholeChangedSince(std::uint64_t since) const {
  return isTextMode() ? changes_ > since : wholeChanged_ > since;
}

void EmulatedDisplay::stampWholePage(int page) {
  pageWholeWritten_[page] = changes_ + 1;
  if (page == visiblePage_) wholeChanged_ = changes_ + 1;
}

void EmulatedDisplay::copyChangedBlocks(int fromPage, int toPage) {
  const bool shownPage = toPage == visiblePage_;
  if (pageWholeWritten_[fromPage] > pagesEqualAt_ || pageWholeWritten_[toPage] > pagesEqualAt_) {
    std::memcpy(pages_[toPage].data(), pages_[fromPage].data(),
                static_cast<std::size_t>(kScreenWidth) * pageHeight());
    if (shownPage) wholeChanged_ = changes_ + 1;
    return;
  }
  const auto& fromStamps = blockWritten_[fromPage];
  auto& toStamps = blockWritten_[toPage];
  const std::uint8_t* from = pages_[fromPage].data();
  std::uint8_t* to = pages_[toPage].data();
  const int rows = blockRows(), h = pageHeight();
  for (int by = 0; by < rows; ++by) {
    const int top = by * kBlockSize, bottom = std::min(top + kBlockSize, h);
    for (int bx = 0; bx < kBlockColumns; ++bx) {
      const auto block = static_cast<std::size_t>(by * kBlockColumns + bx);
      if (fromStamps[block] <= pagesEqualAt_ && toStamps[block] <= pagesEqualAt_) continue;
      for (int y = top; y < bottom; ++y) {
        const auto at =
            static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(bx) * kBlockSize;
        std::memcpy(to + at, from + at, kBlockSize);
      }
      if (shownPage) toStamps[block] = changes_ + 1;
    }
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
  static_assert(kBlockSize == 8, "a row of a block is read as one word");
  unsigned held = 0;
  for (int y = top; y < bottom; ++y) {
    const std::uint8_t* line = pixels + static_cast<std::size_t>(y) * kScreenWidth;
    std::uint64_t eight = 0;
    std::memcpy(&eight, line, sizeof eight);
    // Eight pixels at once: the top bit of each byte that is not zero;
    // the others hold the background, and scattered points leave few to
    // look up one by one.
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    std::uint64_t tops = (((eight & kLow7) + kLow7) | eight) & ~kLow7;
    if (tops != ~kLow7) held |= 1u;
    for (; tops != 0; tops &= tops - 1) {
      const int byte = std::countr_zero(tops) / 8;
      held |= 1u << (line[std::endian::native == std::endian::little ? byte : 7 - byte] & 15);
    }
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
