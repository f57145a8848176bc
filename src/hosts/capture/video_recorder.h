// A recording of the screen on the host's own time line, made as the time
// passes: each frame shows the screen as it stands when the frame's moment
// has come, its sound the tones of the run up to then. The headless host
// calls it whenever virtual time moves on, so the same run gives the same
// file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hosts/capture/tone_samples.h"
#include "hosts/capture/video_encoder.h"
#include "hosts/capture/video_picture.h"
#include "hosts/capture/video_settings.h"
#include "machine/display/emulated_display.h"
#include "machine/sound/tone_timeline.h"

namespace spin {

// Takes what the screen shows into picture, reusing its storage.
void takePicture(const EmulatedDisplay& display, ScreenPicture& picture);

// The moments of a recording's frames: frame k at start + k / fps seconds
// of the run, computed as that sum, so that a screenshot at the same number
// of seconds sees the same screen.
class VideoMoments {
 public:
  explicit VideoMoments(const VideoSettings& settings)
      : start_(settings.startSeconds), fps_(settings.framesPerSecond) {}
  double of(std::int64_t frame) const { return start_ + static_cast<double>(frame) / fps_; }
  // The last frame whose moment is at or before t; -1 before the first.
  std::int64_t lastBy(double seconds) const;
  double start() const { return start_; }

 private:
  double start_;
  int fps_;
};

// The sound of a recording, fed to the encoder from the tones up to a
// moment: the same samples as the run's sound file, from the moment of the
// first frame on.
class VideoSoundFeed {
 public:
  explicit VideoSoundFeed(const VideoSettings& settings);
  // Appends the sound up to t seconds of the run; false once the encoder
  // failed.
  bool feedUntil(double seconds, const std::vector<PlayedTone>& tones, VideoEncoder& encoder);
  std::size_t finishedTones() const { return samples_.finishedTones(); }
  void forgetTones(std::size_t count) { samples_.forgetTones(count); }

 private:
  bool wanted_;  // GIF and APNG have no sound
  ToneSamples samples_{kVideoSoundRate};
  std::int64_t first_;  // the sample of the first frame's moment
  std::vector<std::int16_t> buffer_ = std::vector<std::int16_t>(4096);
};

class VideoRecorder {
 public:
  VideoRecorder(const EmulatedDisplay& display, VideoSettings settings);

  // Creates the file; false with a one-line message.
  bool open(std::string& error);
  // Records the frames whose moment has come by now.
  void timeReached(double now, const std::vector<PlayedTone>& tones);
  // The frames up to end, the screen as the program left it as one frame
  // more when it changed since, then the file; false with a message.
  bool finish(double end, const std::vector<PlayedTone>& tones, std::string& error);
  std::int64_t frames() const { return nextFrame_; }

 private:
  const EmulatedDisplay& display_;
  VideoSettings settings_;
  VideoFile file_;
  VideoMoments moments_;
  VideoSoundFeed sound_;
  ScreenPicture picture_;
  std::int64_t nextFrame_ = 0;
  bool failed_ = false;
};

}  // namespace spin
