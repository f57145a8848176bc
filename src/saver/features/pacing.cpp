#include "saver/features/pacing.h"

#include "saver/saver_run.h"

namespace spin {
namespace {

constexpr Single kPacingOffset = -0.05f;

// Holds the frame until 0.05 s after its start, watching for a key.
void waitForFramePace(SaverRun& run, Single frameStart) {
  Platform& platform = run.platform;
  bool waited = false;
  while (true) {
    // Both readings are fresh and both are taken on every pass; the second
    // ends the wait in the first second after midnight, where the first
    // would hold for a whole day.
    const bool tooEarly = platform.clock.clock() + kPacingOffset < frameStart;
    const bool pastFirstSecond = platform.clock.clock() > 1.0;
    if (!(tooEarly && pastFirstSecond)) break;
    waited = true;
    if (keyStopsTheShow(run)) return;
    platform.presenter.idle();
  }
  // A frame that used up its time already (or runs just after midnight)
  // still looks for a key, so a slow machine can always be stopped.
  if (!waited) keyStopsTheShow(run);
}

}  // namespace

void ClockPacing::atFrameStart(SaverRun& run) {
  frameStart = run.platform.clock.clock();
}

bool ClockPacing::atFrameEnd(SaverRun& run) {
  waitForFramePace(run, frameStart);
  return !run.stopRequested;
}

}  // namespace spin
