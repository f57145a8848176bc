// The encoder of a recording: the pictures as one video stream and, where
// the format has one, the sound as another; VideoFile writes it beside the
// target and gives it the target's name only when complete. FFmpeg's
// libraries sit in a module of their own (libspin_video.so beside the
// programs), loaded only when a run records video, so that every other run
// starts without them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "hosts/capture/output_file.h"
#include "hosts/capture/video_picture.h"
#include "hosts/capture/video_settings.h"

namespace spin {

inline constexpr int kVideoSoundRate = 48000;

class VideoEncoder {
 public:
  virtual ~VideoEncoder() = default;

  // Appends a picture as frame number frame (counted from 0, rising; a gap
  // lets the frame before last longer). The first picture fixes the frame's
  // rows where the format keeps the mode's own rows.
  virtual bool addPicture(const ScreenPicture& picture, std::int64_t frame) = 0;
  // Appends mono samples at kVideoSoundRate (ignored without sound), after
  // the first picture.
  virtual bool addSound(const std::int16_t* samples, int count) = 0;
  // Ends the streams and closes the file; false with a one-line message.
  virtual bool finish(std::string& error) = 0;
};

// Loads the encoder and opens writePath for the recording of
// settings.path; nullptr with a one-line message when the file cannot be
// written or this build cannot record video.
std::unique_ptr<VideoEncoder> openVideoEncoder(const VideoSettings& settings,
                                               const std::string& writePath, std::string& error);
using VideoEncoderOpener = std::unique_ptr<VideoEncoder> (*)(const VideoSettings& settings,
                                                             const std::string& writePath,
                                                             std::string& error);

// The encoder with the file it writes: beside the target until complete,
// in the target's place once finished, and gone when it fails or is left
// unfinished (devices and pipes are written in place).
class VideoFile {
 public:
  // False with a one-line message.
  bool open(const VideoSettings& settings, VideoEncoderOpener openEncoder, std::string& error);
  VideoEncoder& encoder() { return *encoder_; }
  // Finishes the encoder and puts the file in place; false with a message.
  bool finish(std::string& error);

 private:
  std::string target_;
  std::optional<OutputFile> output_;  // outlives the encoder writing it
  std::unique_ptr<VideoEncoder> encoder_;
};

}  // namespace spin
