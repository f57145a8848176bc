// What changed on the display since a screen last presented it: everything
// (a mode change, a clear, the text mode, a first picture, or the screen
// asked for all), or the blocks whose pixels were written or whose colours
// changed, and which palette indices changed colour.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "machine/display/emulated_display.h"

namespace spin {

class ChangeTracker {
 public:
  ChangeTracker();

  // Works out what changed since the last picture presented, drawn with
  // colours then and now drawn with these (one value per attribute, in any
  // pixel layout or as packed RGB), and takes this one as presented. all:
  // everything, whatever changed. False when nothing changed.
  bool collect(const EmulatedDisplay& display, const std::array<std::uint32_t, 16>& colours,
               bool all);
  // Everything must be drawn again; the rest below is then meaningless.
  bool whole() const { return whole_; }
  // Bit i: index i shows another colour than in the last picture.
  std::uint16_t changedIndices() const { return changedIndices_; }
  // kBlockColumns x blockRows() blocks, marked as
  // EmulatedDisplay::markChangedBlocks does, and how many are marked and
  // how many of those had pixels written.
  const std::vector<std::uint8_t>& blocks() const { return blocks_; }
  std::size_t markedBlocks() const { return marked_; }
  std::size_t writtenBlocks() const { return written_; }
  int blockRows() const { return blockRows_; }
  int height() const { return height_; }
  // The picture collected last was not presented: the next is whole.
  void forget() { known_ = false; }

 private:
  bool known_ = false;
  bool whole_ = true;
  std::uint16_t changedIndices_ = 0;
  std::size_t marked_ = 0, written_ = 0;
  int blockRows_ = 0, height_ = 0;
  std::uint64_t drawnChange_ = 0;
  std::array<std::uint32_t, 16> drawnColours_{};
  std::vector<std::uint8_t> blocks_;
};

// The colours of a palette as one packed value each, for screens that keep
// the palette's colours rather than pixels of their own layout.
std::array<std::uint32_t, 16> packedColours(const std::array<Rgb, 16>& palette);

}  // namespace spin
