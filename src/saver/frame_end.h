// How a frame ends in each program: key test, pacing wait or key read.
#pragma once

#include "saver/saver_run.h"

namespace spin {

// Returns whether the next frame should run.
bool endFrame(SaverRun& run);

// Holds the frame until 0.05 s after run.frameStart, watching for a key.
void waitForFramePace(SaverRun& run);

}  // namespace spin
