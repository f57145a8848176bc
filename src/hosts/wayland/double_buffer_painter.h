// Paints the emulated screen into the two buffers a Wayland surface takes
// in turn, in a scale mode, at any buffer size: the picture in its area
// (the palette scaler's), black margins. One change tracker and one scaler
// follow the pictures handed on; a buffer taken again is first brought up
// to the picture handed on last by copying from the other buffer what was
// damaged since it was painted, so the scaler then works out only what
// changed since that picture, and the compositor is told only that.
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

  explicit DoubleBufferPainter(ScaleMode mode);

  // Buffer which (0 or 1) has new memory.
  void forget(int which);
  // Brings buffer which up to date with the display for the next picture
  // handed on; other is the other buffer (which may hold the picture handed
  // on last). damage: the rectangles where it differs from that picture
  // (the whole buffer after a new size). False when nothing changed since
  // that picture (nothing to hand on).
  bool paint(const EmulatedDisplay& display, int which, const PixelBuffer& buffer,
             const PixelBuffer& other, std::vector<FitRect>& damage);
  // The last picture painted was painted whole.
  bool paintedWhole() const { return paintedWhole_; }

 private:
  struct Held {
    bool fresh = true;
    // Where the picture handed on last may differ from this buffer: what
    // was damaged since it was painted.
    std::vector<FitRect> missed;
  };
  // Copies into buffer what it missed; false when it must be painted whole.
  bool catchUp(int which, const PixelBuffer& buffer, const PixelBuffer& other);

  ScaleMode mode_;
  std::array<Held, 2> held_;
  int lastPainted_ = -1;
  ChangeTracker changes_;
  PaletteScaler scaler_;
  int handedWidth_ = 0, handedHeight_ = 0;
  bool paintedWhole_ = false;
  std::vector<std::uint8_t> indices_;
};

}  // namespace spin
