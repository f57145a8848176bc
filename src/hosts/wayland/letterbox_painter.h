// Paints the emulated screen into a buffer of 32-bit pixels (0xAARRGGBB)
// of any size: the largest 4:3 area, centred, every output pixel the
// nearest source pixel, black margins. A buffer remembers what it shows,
// so a buffer used again is brought up to date by the source blocks that
// changed since it was painted, and what changed since the last picture
// handed on is given as rectangles for the compositor.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "hosts/screen/screen_fit.h"
#include "machine/display/emulated_display.h"

namespace spin {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelRect&) const = default;
};

// What a buffer (or the picture last handed on) shows.
struct PaintedPicture {
  bool valid = false;
  std::uint64_t change = 0;  // the display's change count then
  int width = 0, height = 0, sourceHeight = 0;
  std::array<std::uint32_t, 16> colours{};
};

struct PixelBuffer {
  std::uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  int stride = 0;  // in pixels
};

class LetterboxPainter {
 public:
  // Brings buffer, which shows painted, up to date with display, and sets
  // painted to what it shows now. damage: the output rectangles where the
  // new picture differs from handedOn (the picture shown before), or one
  // that bounds them when they are many; empty when nothing changed. False
  // when nothing had to be painted.
  bool paint(const EmulatedDisplay& display, const PixelBuffer& buffer, PaintedPicture& painted,
             const PaintedPicture& handedOn, std::vector<PixelRect>& damage);

  // The colour of each attribute as the buffer shows it.
  static std::array<std::uint32_t, 16> coloursOf(const EmulatedDisplay& display);

 private:
  void prepare(int width, int height, int sourceWidth, int sourceHeight);
  void paintWhole(const std::uint8_t* indices, const PixelBuffer& buffer,
                  const std::array<std::uint32_t, 16>& colours);
  // Source rectangle, in pixels, painted into its output pixels.
  void paintSource(const std::uint8_t* indices, const PixelBuffer& buffer, int sx0, int sy0,
                   int sx1, int sy1, const std::array<std::uint32_t, 16>& colours);
  // Blocks where a picture painted as since differs from now, as source
  // rectangles of blocks: runs of marked blocks along a row, merged down
  // over equal runs of the rows below.
  void changedSourceRects(const EmulatedDisplay& display, const PaintedPicture& since,
                          const std::array<std::uint32_t, 16>& colours);
  PixelRect outputOf(int sx0, int sy0, int sx1, int sy1) const;

  int width_ = 0, height_ = 0, sourceWidth_ = 0, sourceHeight_ = 0;
  FitRect box_;
  std::vector<int> columnStart_, rowStart_;    // first output pixel of a source pixel
  std::vector<int> sourceColumn_, sourceRow_;  // per output pixel of the area
  std::vector<std::uint8_t> blocks_;
  std::vector<std::uint8_t> textIndices_;
  struct BlockRect {
    int x0, y0, x1, y1;  // in blocks, end exclusive
  };
  std::vector<BlockRect> rects_;
};

}  // namespace spin
