#include "rings/ring_engine.h"

namespace spin {

void initTrail(SaverRun& run) { run.trail.entries.assign(run.traits.trailLength, TrailEntry{}); }

// Not built yet: returns at once, so a run goes straight to the exit screen.
void runFrameLoop(SaverRun&) {}

}  // namespace spin
