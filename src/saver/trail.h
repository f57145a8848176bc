// The trail of drawn rings and the motion carried from frame to frame.
#pragma once

#include <vector>

#include "services/numeric.h"

namespace spin {

struct TrailEntry {
  Int16 divisions = 0;
  Int16 radius = 0;
  double angle = 0.0;
  Int16 gridDimension = 0;  // used only with a grid of cells
};

// Entry 0 is the head; sized once by initTrail, never per frame.
struct Trail {
  std::vector<TrailEntry> entries;
  int lastIndex() const { return static_cast<int>(entries.size()) - 1; }
};

struct RingMotion {
  bool shrinking = false;
  bool reversed = false;  // the angle falls from frame to frame
  Single speed = 0.1f;
  Int16 colour = 7;
  Int16 colourRarity = 50;
  Int16 gridDimension = 2;  // used only with a grid of cells
};

}  // namespace spin
