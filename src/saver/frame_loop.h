// The trail of rings and the frame loop that animates it.
#pragma once

#include "saver/saver_run.h"

namespace spin {

void initTrail(SaverRun& run);
// Runs frames until a stop is requested.
void runFrameLoop(SaverRun& run);

}  // namespace spin
