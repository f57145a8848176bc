#include "saver/feature.h"

#include "saver/saver_run.h"

namespace spin {

bool keyStopsTheShow(SaverRun& run) {
  if (run.platform.keyboard.pollKey().empty()) return false;
  run.stopRequested = true;
  return true;
}

// A key stops at once; one the slide step took ends the show after the frame.
bool Feature::atFrameEnd(SaverRun& run) {
  return !keyStopsTheShow(run) && !run.stopRequested;
}

}  // namespace spin
