/*
 * Produces the whole shown picture, as palette indices or as RGB pixels, into a vector it resizes
 * for the caller. Graphics modes read the visible page directly; the text mode stores no pixels,
 * so each call draws it from the cells and the font.
 */
#include <cstring>

#include "machine/display/emulated_display.h"
#include "machine/display/font/font.h"

namespace spin {

// Text mode: cells of 8 x 16 pixels; the cells hold colours as shown.
std::uint8_t EmulatedDisplay::shownIndex(int x, int y) const {
  // Pixel x = 17, y = 35 falls in row 3, column 3, at glyph row 3 and the second pixel from the
  // left.
  const TextCell& c = cell(y / 16 + 1, x / 8 + 1);
  const std::uint8_t bits = glyph8x16(static_cast<unsigned char>(c.character))[y % 16];
  const bool lit = ((bits << (x % 8)) & 0x80) != 0;
  return lit ? c.foreground : c.background;
}

void EmulatedDisplay::renderIndices(std::vector<std::uint8_t>& out) const {
  const std::size_t size = static_cast<std::size_t>(width()) * height();
  out.resize(size);
  if (mode_ != 0) {
    // Pages are allocated for 480 rows; mode 9 copies just its first 350.
    std::memcpy(out.data(), pages_[visiblePage_].data(), size);
    return;
  }
  for (int y = 0; y < kTextScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x)
      out[static_cast<std::size_t>(y) * kScreenWidth + x] = shownIndex(x, y);
  }
}

void EmulatedDisplay::renderRgb(std::vector<std::uint32_t>& out) const {
  const std::array<Rgb, 16> palette = shownPalette();
  std::array<std::uint32_t, 16> packed{};
  for (int i = 0; i < 16; ++i) {
    packed[i] = (std::uint32_t{palette[i].r} << 16) | (std::uint32_t{palette[i].g} << 8) |
                std::uint32_t{palette[i].b};
  }
  const int h = height();
  out.resize(static_cast<std::size_t>(kScreenWidth) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * kScreenWidth + x;
      // The mask keeps the lookup inside the 16 entries.
      out[at] = packed[(mode_ == 0 ? shownIndex(x, y) : pages_[visiblePage_][at]) & 15];
    }
  }
}

}  // namespace spin
