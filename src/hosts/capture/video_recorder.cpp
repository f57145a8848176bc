#include "hosts/capture/video_recorder.h"

#include <algorithm>
#include <cmath>

namespace spin {

std::int64_t VideoMoments::lastBy(double seconds) const {
  if (seconds < start_) return -1;
  auto frame = static_cast<std::int64_t>(std::floor((seconds - start_) * fps_));
  while (of(frame + 1) <= seconds) ++frame;
  while (frame >= 0 && of(frame) > seconds) --frame;
  return frame;
}

VideoSoundFeed::VideoSoundFeed(VideoEncoder& encoder, double startSeconds)
    : encoder_(encoder), first_(samples_.sampleAt(startSeconds)) {}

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
    : display_(display),
      encoder_(std::move(settings)),
      moments_(encoder_.settings()),
      sound_(encoder_, moments_.start()) {}

void VideoRecorder::timeReached(double now, const std::vector<PlayedTone>& tones) {
  const std::int64_t last = moments_.lastBy(now);
  if (failed_ || last < nextFrame_) return;
  picture_.takeFrom(display_);
  for (; nextFrame_ <= last; ++nextFrame_) {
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
  failed_ = failed_ || !sound_.feedUntil(moments_.of(nextFrame_), tones);
  return encoder_.finish(error) && !failed_;
}

}  // namespace spin
