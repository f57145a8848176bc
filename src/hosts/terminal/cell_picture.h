// Fitting the 640-pixel-wide picture into a grid of terminal cells and
// bringing it down to that lower resolution without losing single points.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "machine/display/emulated_display.h"

namespace spin {

// The order in which palette indices win a block: 0 (the background)
// below every other, the others by the brightness of their shown colour.
std::array<std::uint8_t, 16> brightnessRanks(const std::array<Rgb, 16>& palette);

// The source block of each destination pixel, worked out once per size:
// column x of width reads source columns [left[x], right[x]), and so on.
struct PictureSpans {
  std::vector<int> left, right, top, bottom;
  // Every column reads four source columns, column x from 4 x (the usual
  // terminal sizes, 160 or 200 pixels across).
  bool fourWide = false;
  void prepare(int sourceWidth, int sourceHeight, int width, int height);
};

// Destination pixels (x, y) with x in [fromX, toX) and y in [fromY, toY).
struct PictureRange {
  int fromX = 0, toX = 0, fromY = 0, toY = 0;
};

// Sets held[y * heldStride + x], for each destination pixel of range, to
// the palette indices among the source pixels of its block, bit i for
// index i. They depend on the pixels alone, so they are kept while the
// colours change; the winner follows from them. Each pair of indices is
// brought into one byte and looked up, with no test for the background:
// lit points fall anywhere, and a branch on them is mispredicted as often
// as not.
void heldIndices(const std::uint8_t* source, int sourceWidth, const PictureSpans& spans,
                 const PictureRange& range, std::uint16_t* held, std::size_t heldStride);

// The index of highest rank in a set of held indices, looked up in two
// tables (indices 0 to 7 and 8 to 15) made once for each order.
class BrightestIndex {
 public:
  BrightestIndex() { prepare(brightnessRanks({})); }
  void prepare(const std::array<std::uint8_t, 16>& ranks);
  std::uint8_t of(std::uint16_t held) const {
    const std::uint8_t low = low_[held & 0xff], high = high_[held >> 8];
    return ranks_[high] > ranks_[low] ? high : low;
  }

 private:
  std::array<std::uint8_t, 16> ranks_{};
  std::array<std::uint8_t, 256> low_{}, high_{};
};

// Whether a block holding these indices could be won by another of them
// in another order: it holds more than one besides the background.
inline bool holdsSeveral(std::uint16_t held) {
  const unsigned lit = held & ~1u;
  return (lit & (lit - 1)) != 0;
}

}  // namespace spin
