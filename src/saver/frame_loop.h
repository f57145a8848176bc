// The trail of rings and the frame loop that animates it.
#pragma once

#include "saver/saver_run.h"

namespace spin {

void initTrail(SaverRun& run);
// Runs one frame; returns whether the loop should go on. On its own for
// measuring and tests.
bool runOneFrame(SaverRun& run);
// Runs frames until a stop is requested.
void runFrameLoop(SaverRun& run);

}  // namespace spin
