// Holds shown frames to a rate: screens here present at once, so the host
// paces the program itself, waiting rather than spinning.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace spin {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // framesPerSecond 0: no cap.
  explicit FramePacer(int framesPerSecond);

  // After a frame was shown: sleeps until the next frame may be shown. A
  // program that fell behind is not rushed to catch up.
  void holdFrame();
  // Whether a frame may be shown now (a waiting program shows the screen at
  // most at the frame rate); when so, counts it as shown.
  bool takeFrameIfDue();

  // For hosts that wait in their own way (reading input meanwhile): when the
  // next frame may be shown, and that one was shown at now.
  Clock::time_point nextFrame() const { return next_; }
  void frameShown(Clock::time_point now);

 private:
  Clock::duration period_{};
  Clock::time_point next_;
};

// SPIN_FPS: a whole number of frames per second, 0 for no cap, or nothing
// (nullopt) when it is not set. False with a message when malformed.
bool frameRateFromEnvironment(std::optional<int>& framesPerSecond, std::string& error);

}  // namespace spin
