// One frame of the animation on its own, for the loop and for measuring.
#pragma once

#include "saver/saver_run.h"

namespace spin {

// Runs one frame; returns whether the loop should go on.
bool runOneFrame(SaverRun& run);

}  // namespace spin
