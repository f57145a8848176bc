#include "saver/frame_end.h"

#include "saver/feature.h"
#include "services/text.h"

namespace spin {
namespace {

constexpr Single kPacingOffset = -0.05f;
constexpr int kEscape = 27;

// Any key stops at once, before the melody step; a key the slide step took
// ends the loop after it.
bool endWithKeyTestAndMelody(SaverRun& run) {
  if (!run.platform.keyboard.pollKey().empty()) {
    run.stopRequest = "x";
    return false;
  }
  if (run.options.melody == 1) run.variant.melodyStep(run);
  return run.stopRequest.empty();
}

// The key stays in frameKey for the next frame's key effects.
bool endWithKeyRead(SaverRun& run) {
  run.frameKey.clear();
  run.frameKey = lowerCase(run.platform.keyboard.pollKey());
  return run.frameKey != character(kEscape);
}

}  // namespace

void waitForFramePace(SaverRun& run) {
  Platform& platform = run.platform;
  bool waited = false;
  while (true) {
    // Both readings are fresh and both are taken on every pass; the second
    // ends the wait in the first second after midnight, where the first
    // would hold for a whole day.
    const bool tooEarly = platform.clock.clock() + kPacingOffset < run.frameStart;
    const bool pastFirstSecond = platform.clock.clock() > 1.0;
    if (!(tooEarly && pastFirstSecond)) break;
    waited = true;
    if (!platform.keyboard.pollKey().empty()) {
      run.stopRequest = "x";
      return;
    }
    platform.presenter.idle();
  }
  // A frame that used up its time already (or runs just after midnight)
  // still looks for a key, so a slow machine can always be stopped.
  if (!waited && !platform.keyboard.pollKey().empty()) run.stopRequest = "x";
}

bool endFrame(SaverRun& run) {
  switch (run.traits.frameEnd) {
    case FrameEnd::PollKeyThenMelody:
      return endWithKeyTestAndMelody(run);
    case FrameEnd::PacingWait:
      waitForFramePace(run);
      return run.stopRequest.empty();
    case FrameEnd::KeyRead:
      return endWithKeyRead(run);
  }
  return false;
}

}  // namespace spin
