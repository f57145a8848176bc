/*
 * Turns the passing of time into numbered video frames and the sound that belongs to them.
 * timeReached asks VideoMoments which frames are due, takes one picture for them, and then feeds
 * the sound up to the same moment, so pictures reach the encoder before their sound. Once failed_
 * is set, nothing more is encoded.
 */
#include "hosts/capture/video_recorder.h"

#include <algorithm>
#include <cmath>

namespace spin {

// The product is a first guess that rounding may put one frame off, so the loops settle it against
// of() itself. With start 2 and 25 frames per second, 2.1 seconds gives floor(2.5) = frame 2,
// whose moment is 2.08.
std::int64_t VideoMoments::lastBy(double seconds) const {
  if (seconds < start_) return -1;
  auto frame = static_cast<std::int64_t>(std::floor((seconds - start_) * fps_));
  while (of(frame + 1) <= seconds) ++frame;
  while (frame >= 0 && of(frame) > seconds) --frame;
  return frame;
}

void takePicture(const EmulatedDisplay& display, ScreenPicture& picture) {
  display.renderIndices(picture.indices);
  picture.height = display.height();
  picture.palette = display.shownPalette();
  picture.changeCount = display.changeCount();
}

VideoSoundFeed::VideoSoundFeed(const VideoSettings& settings)
    : wanted_(videoHasSound(settings.format)), first_(samples_.sampleAt(settings.startSeconds)) {}

bool VideoSoundFeed::feedUntil(double seconds, const std::vector<PlayedTone>& tones,
                               VideoEncoder& encoder) {
  if (!wanted_) return true;
  const std::int64_t target = samples_.sampleAt(seconds);
  while (samples_.position() < target) {
    // The samples before the first frame are read and left out.
    const bool kept = samples_.position() >= first_;
    // With first_ at 48000 and a later target, reading from position 0 stops exactly at 48000,
    // after 11 full buffers of 4096 and one of 2944, so no buffer mixes dropped and kept samples.
    const std::int64_t stop = kept ? target : std::min(first_, target);
    const auto count = static_cast<int>(std::min<std::int64_t>(
        stop - samples_.position(), static_cast<std::int64_t>(buffer_.size())));
    samples_.read(tones, buffer_.data(), count);
    if (kept && !encoder.addSound(buffer_.data(), count)) return false;
  }
  return true;
}

// moments_ and sound_ read settings_, which must stay declared before them.
VideoRecorder::VideoRecorder(const EmulatedDisplay& display, VideoSettings settings)
    : display_(display), settings_(std::move(settings)), moments_(settings_), sound_(settings_) {}

bool VideoRecorder::open(std::string& error) {
  return file_.open(settings_, openVideoEncoder, error);
}

void VideoRecorder::timeReached(double now, const std::vector<PlayedTone>& tones) {
  const std::int64_t last = moments_.lastBy(now);
  if (failed_ || last < nextFrame_) return;
  takePicture(display_, picture_);
  // Frames that fell due together share this one picture.
  for (; nextFrame_ <= last; ++nextFrame_) {
    failed_ = failed_ || !file_.encoder().addPicture(picture_, nextFrame_);
  }
  // Tones queued from now on start at now or later.
  failed_ = failed_ || !sound_.feedUntil(now, tones, file_.encoder());
}

bool VideoRecorder::finish(double end, const std::vector<PlayedTone>& tones, std::string& error) {
  timeReached(end, tones);
  // A run that ends before the first frame's moment still gets one picture.
  if (nextFrame_ == 0 || display_.changeCount() != picture_.changeCount) {
    takePicture(display_, picture_);
    failed_ = failed_ || !file_.encoder().addPicture(picture_, nextFrame_++);
  }
  // nextFrame_ is now one past the last frame, so the sound runs to that frame's end: three frames
  // at 30 per second from 0 give 0.1 seconds.
  failed_ = failed_ || !sound_.feedUntil(moments_.of(nextFrame_), tones, file_.encoder());
  return file_.finish(error) && !failed_;
}

}  // namespace spin
