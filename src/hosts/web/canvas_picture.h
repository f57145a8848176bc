// The emulated screen as the canvas takes it: RGBA bytes at the screen's
// own size, rewritten only in the rows whose pixels or colours changed
// since the last frame, so the page copies just that band.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "machine/display/emulated_display.h"

namespace spin {

class CanvasPicture {
 public:
  CanvasPicture();

  // Rows [top, bottom) that the last update rewrote; empty when nothing
  // changed.
  struct Band {
    int top = 0, bottom = 0;
    bool empty() const { return top >= bottom; }
  };

  // Reads the display; a new size rewrites every row.
  Band update(const EmulatedDisplay& display);
  // The next update rewrites every row (the canvas was made anew).
  void forget() { lastHeight_ = 0; }

  static constexpr int kWidth = 640;
  int width() const { return kWidth; }
  int height() const { return lastHeight_; }
  // width() * height() pixels of red, green, blue, alpha.
  const std::uint8_t* rgba() const { return reinterpret_cast<const std::uint8_t*>(rgba_.data()); }

 private:
  std::vector<std::uint8_t> indices_;
  std::vector<std::uint8_t> lastIndices_;
  std::vector<std::uint32_t> rgba_;  // each pixel's four bytes in that order
  std::array<std::uint32_t, 16> colours_{};  // as stored: r, g, b, a bytes
  int lastHeight_ = 0;
};

}  // namespace spin
