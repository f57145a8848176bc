/*
 * Compares the display's change count, height and colours with those kept from the last call, then
 * replaces them, so each call sets the baseline for the next. Without a comparable baseline the
 * picture counts as whole; otherwise the display marks its blocks and the marks are counted.
 */
#include "hosts/screen/change_tracker.h"

namespace spin {

ChangeTracker::ChangeTracker() {
  blocks_.reserve(EmulatedDisplay::kMaxBlocks);
}

bool ChangeTracker::collect(const EmulatedDisplay& display,
                            const std::array<std::uint32_t, 16>& colours, bool all) {
  // Read before drawnChange_ is overwritten below, because markChangedBlocks needs the old count.
  const std::uint64_t since = drawnChange_;
  const bool comparable =
      known_ && !all && height_ == display.height() && !display.wholeChangedSince(since);
  changedIndices_ = 0;
  for (std::size_t i = 0; i < colours.size(); ++i) {
    if (colours[i] != drawnColours_[i]) changedIndices_ |= static_cast<std::uint16_t>(1u << i);
  }
  known_ = true;
  drawnChange_ = display.changeCount();
  height_ = display.height();
  blockRows_ = display.blockRows();
  drawnColours_ = colours;
  marked_ = written_ = 0;
  whole_ = !comparable;
  // blocks_ keeps its earlier marks here, while both counts are already 0.
  if (whole_) return true;
  if (display.changeCount() == since && changedIndices_ == 0) return false;
  // Which colours the blocks hold is asked only when a colour changed.
  display.markChangedBlocks(since, changedIndices_, blocks_);
  for (const std::uint8_t block : blocks_) {
    written_ += block == EmulatedDisplay::kPixelsWritten ? 1 : 0;
    marked_ += block != 0 ? 1 : 0;
  }
  // With no block marked this is false even if changedIndices_ has bits set, and the new colours
  // stay the baseline.
  return marked_ != 0;
}

std::array<std::uint32_t, 16> packedColours(const std::array<Rgb, 16>& palette) {
  std::array<std::uint32_t, 16> packed{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    packed[i] = static_cast<std::uint32_t>(palette[i].r) << 16 |
                static_cast<std::uint32_t>(palette[i].g) << 8 | palette[i].b;
  }
  return packed;
}

}  // namespace spin
