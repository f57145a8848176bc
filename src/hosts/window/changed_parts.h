// What a picture of the display drawn before must draw again: everything
// (a mode change, a clear, the text mode, a first picture), or the source
// rectangles over the blocks whose pixels were written or whose colours
// changed since.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "hosts/window/window_fit.h"
#include "machine/display/emulated_display.h"

namespace spin {

// Rectangles, in source pixels, over the marked blocks (columns x rows
// blocks of blockSize, the picture height tall): a row's marked blocks with
// at most longestGap unmarked ones between them make one rectangle, and
// rectangles of equal columns in consecutive rows make one.
void rectsOfBlocks(const std::vector<std::uint8_t>& blocks, int columns, int rows, int blockSize,
                   int height, int longestGap, std::vector<FitRect>& rects);

class ChangedParts {
 public:
  ChangedParts();

  // Works out what changed since the last picture, drawn with colours then
  // and now drawn with these (one per attribute, in any pixel layout), and
  // takes this one as drawn. all: draw everything, whatever changed.
  // False when nothing changed.
  bool collect(const EmulatedDisplay& display, const std::array<std::uint32_t, 16>& colours,
               bool all);
  bool whole() const { return whole_; }
  // Whether the pixels of the rectangles that are as they were are best
  // left alone (few changed), or all written in one sweep (most changed).
  bool sparse() const { return sparse_; }
  // In source pixels; meaningful when not whole().
  const std::vector<FitRect>& rects() const { return rects_; }
  // The picture collected last was not drawn: the next is drawn whole.
  void forget() { known_ = false; }

 private:
  bool known_ = false;
  bool whole_ = true;
  bool sparse_ = false;
  std::uint64_t drawnChange_ = 0;
  int drawnHeight_ = 0;
  std::array<std::uint32_t, 16> drawnColours_{};
  std::vector<std::uint8_t> blocks_;
  std::vector<FitRect> rects_;
};

}  // namespace spin
