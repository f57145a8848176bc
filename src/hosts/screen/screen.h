// A screen shows the emulated display on something real: a window, a
// window another program owns, a terminal, a canvas, a bitmap. Hosts hand
// it the display once a frame; the screen works out what changed since it
// last presented and hands on only that.
#pragma once

#include <cstddef>
#include <cstdint>

#include "machine/display/emulated_display.h"

namespace spin {

// Counts since the screen opened, for measurements and tests: pictures
// handed on, how many of them were partial (changed parts only), with how
// many rectangles and output pixels together, and how many were drawn as
// filled rectangles, with how many rectangles.
struct ScreenCounts {
  std::uint64_t shown = 0, partial = 0, rectangles = 0, pixels = 0;
  std::uint64_t filled = 0, fills = 0;

  void countWhole() { ++shown; }
  void countPartial() {
    ++shown;
    ++partial;
  }
  // One output rectangle of a partial picture.
  void countPart(int width, int height) {
    ++rectangles;
    pixels += static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
  }
  void countFilled(std::size_t rectanglesFilled) {
    ++shown;
    ++filled;
    fills += rectanglesFilled;
  }
};

class Screen {
 public:
  virtual ~Screen() = default;
  // Shows the display when it or the screen changed since the last time.
  virtual void show(const EmulatedDisplay& display) = 0;
  virtual const ScreenCounts& counts() const = 0;
};

}  // namespace spin
