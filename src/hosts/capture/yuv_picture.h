// The screen's indices as the 4:2:0 YUV of ordinary video (limited-range
// BT.601): one luma sample a pixel, one chroma pair for each 2 x 2 pixels,
// their average.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "machine/display/emulated_display.h"

namespace spin {

struct ConstPlane {
  const std::uint8_t* data;
  std::ptrdiff_t stride;
};
struct Plane {
  std::uint8_t* data;
  std::ptrdiff_t stride;
};
struct YuvPlanes {
  Plane y, u, v;
};

// width a multiple of 8, height even; indices 0..15 (higher bits ignored).
void indicesToYuv420(const std::array<Rgb, 16>& palette, ConstPlane indices, int width, int height,
                     const YuvPlanes& yuv);

}  // namespace spin
