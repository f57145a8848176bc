// Sample-exact tone lengths: a tone of t ticks lasts t * 2048 / 1193182 s.
// The fraction of a sample left over is carried to the next tone, so a
// sequence of tones keeps in step with the tick clock.
#pragma once

#include <cstdint>

namespace spin {

class ToneFrames {
 public:
  explicit ToneFrames(int sampleRate) : sampleRate_(sampleRate) {}

  int sampleRate() const { return sampleRate_; }
  // Frames of the next tone of the given ticks.
  std::int64_t framesFor(std::int32_t ticks) {
    remainder_ += static_cast<std::int64_t>(ticks) * kTickNumerator * sampleRate_;
    const std::int64_t frames = remainder_ / kTickDenominator;
    remainder_ -= frames * kTickDenominator;
    return frames;
  }
  // Starts afresh, e.g. after the music was silenced.
  void reset() { remainder_ = 0; }

 private:
  static constexpr std::int64_t kTickNumerator = 2048;
  static constexpr std::int64_t kTickDenominator = 1193182;
  int sampleRate_;
  std::int64_t remainder_ = 0;  // in 1 / kTickDenominator of a frame
};

}  // namespace spin
