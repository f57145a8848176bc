// The recording written through FFmpeg's libraries: the pictures as one
// video stream and, where the format has one, the sound as another. The
// file is written beside the target and takes its name only when complete.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "hosts/capture/video_picture.h"
#include "hosts/capture/video_settings.h"

namespace spin {

inline constexpr int kVideoSoundRate = 48000;

class VideoEncoder {
 public:
  explicit VideoEncoder(VideoSettings settings);
  ~VideoEncoder();  // an unfinished file is removed
  VideoEncoder(const VideoEncoder&) = delete;
  VideoEncoder& operator=(const VideoEncoder&) = delete;

  // Creates the file beside the target and finds the codecs; false with a
  // one-line message. Nothing is encoded yet.
  bool open(std::string& error);
  // Appends a picture as frame number frame (counted from 0 at the start,
  // rising; a gap lets the frame before last longer). The first picture
  // fixes the frame's rows where the format keeps the mode's own rows.
  bool addPicture(const ScreenPicture& picture, std::int64_t frame);
  // Appends mono samples at kVideoSoundRate (ignored without sound).
  bool addSound(const std::int16_t* samples, int count);
  // Ends the streams and puts the file in place; false with a message, the
  // partial file removed.
  bool finish(std::string& error);

  bool hasSound() const { return videoHasSound(settings_.format); }
  const VideoSettings& settings() const { return settings_; }

 private:
  struct Impl;
  VideoSettings settings_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace spin
