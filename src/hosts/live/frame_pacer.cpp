#include "hosts/live/frame_pacer.h"

#include <charconv>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "hosts/capture/capture_settings.h"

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
  if (next_ <= now) next_ = now + period_;
}

bool FramePacer::takeFrameIfDue() {
  const auto now = Clock::now();
  if (now < next_) return false;
  next_ = now + period_;
  return true;
}

bool frameRateFromEnvironment(std::optional<int>& framesPerSecond, std::string& error) {
  const char* setting = std::getenv("SPIN_FPS");
  if (setting == nullptr || *setting == '\0') {
    framesPerSecond.reset();
    return true;
  }
  const std::string_view text = setting;
  int value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || value < 0 ||
      value > 1000) {
    return setting_text::fail(
        error, "SPIN_FPS",
        "expected frames per second from 0 (no cap) to 1000, got " + setting_text::quoted(text));
  }
  framesPerSecond = value;
  return true;
}

}  // namespace spin
