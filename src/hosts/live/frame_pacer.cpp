/*
 * Keeps a frame rate through one deadline, next_, which sleeping and polling callers both test and
 * then move on.
 */
#include "hosts/live/frame_pacer.h"

#include <cstdlib>
#include <thread>

#include "hosts/capture/settings_reader.h"

namespace spin {

FramePacer::FramePacer(int framesPerSecond) : next_(Clock::now()) {
  if (framesPerSecond > 0) {
    period_ = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / framesPerSecond));
  }
}

void FramePacer::holdFrame() {
  if (period_ == Clock::duration::zero()) return;
  if (Clock::now() < next_) std::this_thread::sleep_until(next_);
  frameShown(Clock::now());
}

void FramePacer::frameShown(Clock::time_point now) {
  // A late frame starts the count again rather than rushing to catch up.
  next_ += period_;
  // With a 20 ms period and a deadline of 100, a frame at 105 sets 120, but one at 130 sets 150.
  if (next_ <= now) next_ = now + period_;
}

bool FramePacer::takeFrameIfDue() {
  const auto now = Clock::now();
  if (now < next_) return false;
  // Counted from now, not from the old deadline, so a late poll shifts the later ones.
  next_ = now + period_;
  return true;
}

bool frameRateFromEnvironment(std::optional<int>& framesPerSecond, std::string& error) {
  return frameRateSetting(std::getenv("SPIN_FPS"), framesPerSecond, error);
}

}  // namespace spin
