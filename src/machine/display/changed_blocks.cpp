/*
 * Tracks which blocks of a page changed, so that page copies and redraws can leave the others
 * alone. Writes are stamped one above the change count changes_, which makes them newer than
 * anything noted at the present count. A second record keeps the set of colour indices in each
 * block of the shown page, dated with the count at which it was worked out. markChangedBlocks
 * combines both into one mark per block, for new pixels or for new colours only.
 */
#include <algorithm>
#include <cstring>

#include "machine/display/emulated_display.h"

namespace spin {

bool EmulatedDisplay::wholeChangedSince(std::uint64_t since) const {
  // In text mode the block stamps are not consulted: any change counts as a change of the whole
  // screen.
  return isTextMode() ? changes_ > since : wholeChanged_ > since;
}

void EmulatedDisplay::stampWholePage(int page) {
  // With changes_ at 41 the stamp is 42, so a reader who last looked at 41 finds the page newer.
  pageWholeWritten_[page] = changes_ + 1;
  if (page == visiblePage_) wholeChanged_ = changes_ + 1;
}

// Relies on both pages having been equal at count pagesEqualAt_, which is read here but not moved
// on. Writes to either page since then matter, because the target's own changes must be
// overwritten too.
void EmulatedDisplay::copyChangedBlocks(int fromPage, int toPage) {
  const bool shownPage = toPage == visiblePage_;
  if (pageWholeWritten_[fromPage] > pagesEqualAt_ || pageWholeWritten_[toPage] > pagesEqualAt_) {
    std::memcpy(pages_[toPage].data(), pages_[fromPage].data(),
                static_cast<std::size_t>(kScreenWidth) * pageHeight());
    // One stamp for the whole screen stands in for stamping each block.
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
      // With pagesEqualAt_ at 50, stamps of 48 and 50 skip the block, while a 51 on either side
      // copies it.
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

namespace {

// The low four bits of each of eight pixels, the same part that & 15 takes from a single pixel.
constexpr std::uint64_t kIndexBits = 0x0F0F0F0F0F0F0F0Full;

}  // namespace

bool EmulatedDisplay::indicesKnown(std::size_t block) const {
  const std::uint64_t known = indicesAt_[block];
  // A pixel written after the set was noted at count 41 is stamped 42 even before the count moves
  // on, so the old set is no longer used.
  return blockWritten_[visiblePage_][block] <= known && wholeChanged_ <= known;
}

std::uint16_t EmulatedDisplay::indicesOfBlock(std::size_t block) const {
  if (indicesKnown(block)) return blockIndices_[block];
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
    // A row of the background alone is common; any other row is looked up
    // pixel by pixel without a branch (a dense block has many colours).
    if ((eight & kIndexBits) == 0) {
      held |= 1u;
      continue;
    }
    // Each index sets its own bit: a block showing 0, 3 and 15 gives 0x8009.
    for (int x = 0; x < kBlockSize; ++x) held |= 1u << (line[x] & 15);
  }
  blockIndices_[block] = static_cast<std::uint16_t>(held);
  // Dated with the present count, not one above it, so that any later stamp outdates the set.
  indicesAt_[block] = changes_;
  return blockIndices_[block];
}

bool EmulatedDisplay::blockLit(std::size_t block) const {
  const auto row = static_cast<int>(block / kBlockColumns);
  const auto column = static_cast<int>(block % kBlockColumns);
  const int top = row * kBlockSize, bottom = std::min(top + kBlockSize, height());
  const std::uint8_t* pixels = shownPixels() + column * kBlockSize;
  std::uint64_t lit = 0;
  for (int y = top; y < bottom; ++y) {
    std::uint64_t eight = 0;
    std::memcpy(&eight, pixels + static_cast<std::size_t>(y) * kScreenWidth, sizeof eight);
    // Gathers every line before one test at the end; unlike indicesOfBlock it stores nothing, so
    // the block's indices stay unknown.
    lit |= eight & kIndexBits;
  }
  return lit != 0;
}

void EmulatedDisplay::markChangedBlocks(std::uint64_t since, std::uint16_t changedIndices,
                                        std::vector<std::uint8_t>& blocks) const {
  const auto count = static_cast<std::size_t>(kBlockColumns) * blockRows();
  // Old contents do not matter, as every entry is set below.
  blocks.resize(count);
  if (wholeChangedSince(since) || isTextMode()) {
    std::fill(blocks.begin(), blocks.end(), kPixelsWritten);
    return;
  }
  const auto& written = blockWritten_[visiblePage_];
  // Where every index but perhaps the background's changed (the sliding
  // palette, most frames), a block holds a changed one when it shows
  // anything but the background, or the background changed too: a block
  // whose indices are not known is only looked at for that.
  constexpr std::uint16_t kAllButBackground = 0xFFFE;
  // 0xFFFE marks just the blocks that show something lit; 0xFFFF marks every block, without
  // reading pixels where the indices are unknown.
  const bool allLitChanged = (changedIndices & kAllButBackground) == kAllButBackground;
  const bool backgroundChanged = (changedIndices & 1u) != 0;
  for (std::size_t block = 0; block < count; ++block) {
    // Tested first, since new pixels must be drawn again whatever the palette did.
    if (written[block] > since) {
      blocks[block] = kPixelsWritten;
    } else if (changedIndices == 0) {
      blocks[block] = 0;
    } else if (allLitChanged && !indicesKnown(block)) {
      blocks[block] = backgroundChanged || blockLit(block) ? kColoursChanged : 0;
    } else {
      // For a few changed indices the exact set is needed: 0x0008 meets a block holding 0x8009,
      // but not one holding 0x8001.
      blocks[block] = (indicesOfBlock(block) & changedIndices) != 0 ? kColoursChanged : 0;
    }
  }
}

}  // namespace spin
