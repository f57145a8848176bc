#include "hosts/capture/video_recorder.h"

#include <algorithm>
#include <cmath>

namespace spin {

std::int64_t videoFrameAt(double seconds, int framesPerSecond) {
  // The moment of frame k is k / fps, computed as that quotient, so that a
  // screenshot at the same number of seconds sees the same screen.
  auto frame = static_cast<std::int64_t>(std::floor(seconds * framesPerSecond));
  while (static_cast<double>(frame + 1) / framesPerSecond <= seconds) ++frame;
  while (frame > 0 && static_cast<double>(frame) / framesPerSecond > seconds) --frame;
  return frame;
}

bool VideoSoundFeed::feedUntil(double seconds, const std::vector<PlayedTone>& tones) {
  if (!encoder_.hasSound()) return true;
  const std::int64_t target = samples_.sampleAt(seconds);
  while (samples_.position() < target) {
    const auto count = static_cast<int>(std::min<std::int64_t>(
        target - samples_.position(), static_cast<std::int64_t>(buffer_.size())));
    samples_.read(tones, buffer_.data(), count);
    if (!encoder_.addSound(buffer_.data(), count)) return false;
  }
  return true;
}

VideoRecorder::VideoRecorder(const EmulatedDisplay& display, VideoSettings settings)
    : display_(display), encoder_(std::move(settings)), sound_(encoder_) {}

void VideoRecorder::timeReached(double now, const std::vector<PlayedTone>& tones) {
  const int fps = encoder_.settings().framesPerSecond;
  if (failed_ || videoFrameAt(now, fps) < nextFrame_) return;
  picture_.takeFrom(display_);
  for (const std::int64_t last = videoFrameAt(now, fps); nextFrame_ <= last; ++nextFrame_) {
    failed_ = failed_ || !encoder_.addPicture(picture_, nextFrame_);
  }
  // Tones queued from now on start at now or later.
  failed_ = failed_ || !sound_.feedUntil(now, tones);
}

bool VideoRecorder::finish(double end, const std::vector<PlayedTone>& tones, std::string& error) {
  timeReached(end, tones);
  if (nextFrame_ == 0 || display_.changeCount() != picture_.changeCount) {
    picture_.takeFrom(display_);
    failed_ = failed_ || !encoder_.addPicture(picture_, nextFrame_++);
  }
  const double videoEnd = static_cast<double>(nextFrame_) / encoder_.settings().framesPerSecond;
  failed_ = failed_ || !sound_.feedUntil(videoEnd, tones);
  return encoder_.finish(error) && !failed_;
}

}  // namespace spin
