// Drawing one ring of points (and, with a grid, its copies).
#pragma once

#include "saver/saver_run.h"

namespace spin {

// Rings are drawn in a logical window from -kWindowEdge to kWindowEdge on
// both axes, set at the show's start and again before every point.
inline constexpr Single kWindowEdge = 410.0f;
inline void defineRingWindow(Display& display) {
  display.defineWindow(-kWindowEdge, -kWindowEdge, kWindowEdge, kWindowEdge);
}

void drawRing(SaverRun& run, Single divisions, double angle, Int16 radius, Int16 colour,
              Int16 gridDimension);

}  // namespace spin
