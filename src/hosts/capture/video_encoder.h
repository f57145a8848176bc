// The encoder of a recording: the pictures as one video stream and, where
// the format has one, the sound as another, written beside the target and
// given its name only when complete. FFmpeg's libraries sit in a module of
// their own (libspin_video.so beside the programs), loaded only when a run
// records video, so that every other run starts without them.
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
  virtual ~VideoEncoder() = default;  // an unfinished file is removed

  // Appends a picture as frame number frame (counted from 0, rising; a gap
  // lets the frame before last longer). The first picture fixes the frame's
  // rows where the format keeps the mode's own rows.
  virtual bool addPicture(const ScreenPicture& picture, std::int64_t frame) = 0;
  // Appends mono samples at kVideoSoundRate (ignored without sound), after
  // the first picture.
  virtual bool addSound(const std::int16_t* samples, int count) = 0;
  // Ends the streams and puts the file in place; false with a one-line
  // message, the partial file removed.
  virtual bool finish(std::string& error) = 0;
};

// Loads the encoder and creates the file beside the target; nullptr with a
// one-line message when the file cannot be created or this build cannot
// record video.
std::unique_ptr<VideoEncoder> openVideoEncoder(const VideoSettings& settings, std::string& error);
using VideoEncoderOpener = std::unique_ptr<VideoEncoder> (*)(const VideoSettings& settings,
                                                             std::string& error);

}  // namespace spin
