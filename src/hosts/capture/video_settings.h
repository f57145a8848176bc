// SPIN_VIDEO, SPIN_VIDEO_FPS, SPIN_VIDEO_SCALE and SPIN_VIDEO_START: a
// recording of the screen and how it is written.
#pragma once

#include <functional>
#include <string>

namespace spin {

enum class VideoFormat { kGif, kApng, kMp4, kWebm, kMkv };

struct VideoSettings {
  std::string path;  // empty: no recording
  VideoFormat format = VideoFormat::kMp4;
  int framesPerSecond = 30;
  int scale = 1;            // each pixel of the 640-wide screen becomes scale x scale
  double startSeconds = 0;  // the moment of the first frame
};

inline constexpr int kDefaultVideoFps = 30;
// A GIF frame delay is a whole number of hundredths of a second.
inline constexpr int kDefaultGifFps = 25;
inline constexpr int kMaxVideoFps = 120;
inline constexpr int kMaxVideoScale = 4;

// GIF and APNG have neither sound nor a sample aspect ratio.
inline bool videoHasSound(VideoFormat format) {
  return format != VideoFormat::kGif && format != VideoFormat::kApng;
}
inline bool videoHasPixelAspect(VideoFormat format) {
  return videoHasSound(format);
}

// Fills settings from the lookup of setting values (nullptr: not set); on a
// malformed value returns false with a one-line message naming the setting.
bool videoSettingsFrom(const std::function<const char*(const char* name)>& lookup,
                       VideoSettings& settings, std::string& error);

}  // namespace spin
