// Drawing one ring of points (and, with a grid, its copies).
#pragma once

#include "saver/saver_run.h"

namespace spin {

void drawRing(SaverRun& run, Single divisions, double angle, Int16 radius, Int16 colour,
              Int16 gridDimension);

}  // namespace spin
