// Paints the emulated screen into the two buffers a Wayland surface takes
// in turn, in a scale mode, at any buffer size: the picture in its area
// (the palette scaler's), black margins. Each buffer holds a picture of its
// own age, so each has its own change tracker and scaler and is brought up
// to date by what changed since it was last painted. The compositor is
// told the rectangles that may differ from the picture handed on before:
// those, and what the pictures in the other buffer changed meanwhile.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "hosts/screen/change_tracker.h"
#include "hosts/screen/palette_scaler.h"
#include "hosts/screen/scale_mode.h"
#include "hosts/screen/screen_fit.h"
#include "machine/display/emulated_display.h"

namespace spin {

// 32-bit XRGB pixels, stride pixels from row to row.
struct PixelBuffer {
  std::uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  int stride = 0;
};

class DoubleBufferPainter {
 public:
  // A compositor spends more on many small rectangles than on the area
  // around them (sway's software renderer: about half again as much for the
  // few hundred of sliding rings): past this many, one rectangle bounds them.
  static constexpr std::size_t kMostDamageRects = 16;

  explicit DoubleBufferPainter(ScaleMode mode) : mode_(mode) {}

  // Buffer which (0 or 1) has new memory: it is painted whole next.
  void forget(int which);
  // Brings buffer which up to date with the display for the next picture
  // handed on. damage: the rectangles where it may differ from the picture
  // handed on before (the whole buffer after a new size). False, with
  // nothing painted, when nothing changed since that picture.
  bool paint(const EmulatedDisplay& display, int which, const PixelBuffer& buffer,
             std::vector<FitRect>& damage);
  // The last picture painted was painted whole.
  bool paintedWhole() const { return paintedWhole_; }

 private:
  struct Painter {
    bool fresh = true;
    // Where the picture handed on last may differ from this buffer: what
    // was damaged since it was painted.
    std::vector<FitRect> missed;
    ChangeTracker changes;
    PaletteScaler scaler;
  };

  ScaleMode mode_;
  std::array<Painter, 2> painters_;
  // The picture last handed on, and its buffer's size.
  ChangeTracker handedOn_;
  int handedWidth_ = 0, handedHeight_ = 0;
  bool paintedWhole_ = false;
  std::vector<std::uint8_t> indices_;
};

}  // namespace spin
