/*
 * Reads the video settings from a map through a lookup function and checks the resulting values or
 * the error message. Accepted cases look at the format, rate, scale and start time; refused ones
 * look for a message of one line that begins with the setting's name. The last test reads the same
 * settings by way of the capture settings that contain them.
 */
#include "hosts/capture/video_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "hosts/capture/capture_settings.h"

namespace spin {
namespace {

using Values = std::map<std::string, std::string>;

// The result tells whether the values were acceptable, not whether there is something to record:
// with no file named it is still true, and the path stays empty.
bool read(const Values& values, VideoSettings& settings, std::string& error) {
  return videoSettingsFrom(
      [&](const char* name) {
        const auto it = values.find(name);
        // The pointer is into the map's own string and holds for the duration of the call.
        return it == values.end() ? nullptr : it->second.c_str();
      },
      settings, error);
}

TEST(VideoSettings, KindOfFileByExtensionWithItsDefaultRate) {
  struct Case {
    const char* path;
    VideoFormat format;
    int fps;
  };
  for (const Case& c :
       {Case{"a.gif", VideoFormat::kGif, 25}, Case{"a.apng", VideoFormat::kApng, 30},
        Case{"dir/a.mp4", VideoFormat::kMp4, 30}, Case{"a.webm", VideoFormat::kWebm, 30},
        Case{"a.mkv", VideoFormat::kMkv, 30}}) {
    // Fresh settings for each case, so that no value carries over from the one before.
    VideoSettings settings;
    std::string error;
    ASSERT_TRUE(read({{"SPIN_VIDEO", c.path}}, settings, error)) << c.path << ": " << error;
    EXPECT_EQ(settings.path, c.path);
    EXPECT_EQ(settings.format, c.format) << c.path;
    EXPECT_EQ(settings.framesPerSecond, c.fps) << c.path;
    EXPECT_EQ(settings.scale, 1);
  }
}

TEST(VideoSettings, RateAndScaleWithinTheirBounds) {
  VideoSettings settings;
  std::string error;
  ASSERT_TRUE(read({{"SPIN_VIDEO", "a.mp4"}, {"SPIN_VIDEO_FPS", "120"}, {"SPIN_VIDEO_SCALE", "2"}},
                   settings, error));
  EXPECT_EQ(settings.framesPerSecond, 120);
  EXPECT_EQ(settings.scale, 2);
  // GIF counts a frame's time in hundredths of a second, so 50 a second is exactly 2 of them.
  ASSERT_TRUE(read({{"SPIN_VIDEO", "a.gif"}, {"SPIN_VIDEO_FPS", "50"}}, settings, error));
  EXPECT_EQ(settings.framesPerSecond, 50);
  ASSERT_TRUE(read({{"SPIN_VIDEO", "a.webm"}, {"SPIN_VIDEO_FPS", "1"}}, settings, error));
  EXPECT_EQ(settings.framesPerSecond, 1);
  // No start was given in the reads so far, so it stands at the beginning of the run.
  EXPECT_EQ(settings.startSeconds, 0);
  ASSERT_TRUE(read({{"SPIN_VIDEO", "a.gif"}, {"SPIN_VIDEO_START", "120.5"}}, settings, error));
  EXPECT_EQ(settings.startSeconds, 120.5);
}

TEST(VideoSettings, WithoutAFileTheOtherSettingsAreCheckedButRecordNothing) {
  VideoSettings settings;
  std::string error;
  // A rate of 0 is refused although no file is named, so a mistake shows even when nothing would
  // be recorded.
  EXPECT_FALSE(read({{"SPIN_VIDEO_FPS", "0"}}, settings, error));
  EXPECT_EQ(error.rfind("SPIN_VIDEO_FPS:", 0), 0u) << error;
  EXPECT_TRUE(read({{"SPIN_VIDEO_FPS", "60"}, {"SPIN_VIDEO_SCALE", "2"}}, settings, error));
  EXPECT_TRUE(settings.path.empty());
  EXPECT_TRUE(read({{"SPIN_VIDEO", ""}}, settings, error));
  EXPECT_TRUE(settings.path.empty());
}

TEST(VideoSettings, MalformedValuesAreOneLineNamingTheSetting) {
  struct Case {
    Values values;
    const char* start;  // the message begins so
    // Text found anywhere in the message: the accepted values or the value that was refused.
    const char* mentions;
  };
  // The cases go from the file name to the rate, the scale and the start time. A bound is tried
  // just outside, as 0 and 121 for a rate of 1 to 120. The GIF case is refused for its format: 30
  // lies within those bounds, but a frame would last 3.33 hundredths of a second.
  const Case cases[] = {
      {{{"SPIN_VIDEO", "a.avi"}}, "SPIN_VIDEO: ", ".gif, .apng, .mp4, .webm or .mkv"},
      {{{"SPIN_VIDEO", "a.MP4"}}, "SPIN_VIDEO: ", "\"a.MP4\""},
      {{{"SPIN_VIDEO", ".gif"}}, "SPIN_VIDEO: ", "\".gif\""},
      {{{"SPIN_VIDEO", "a.mp4"}, {"SPIN_VIDEO_FPS", "0"}}, "SPIN_VIDEO_FPS: ", "1 to 120"},
      {{{"SPIN_VIDEO", "a.mp4"}, {"SPIN_VIDEO_FPS", "121"}}, "SPIN_VIDEO_FPS: ", "\"121\""},
      {{{"SPIN_VIDEO", "a.mp4"}, {"SPIN_VIDEO_FPS", "-5"}}, "SPIN_VIDEO_FPS: ", "\"-5\""},
      {{{"SPIN_VIDEO", "a.mp4"}, {"SPIN_VIDEO_FPS", "29.97"}}, "SPIN_VIDEO_FPS: ", "29.97"},
      {{{"SPIN_VIDEO", "a.mp4"}, {"SPIN_VIDEO_FPS", "30x"}}, "SPIN_VIDEO_FPS: ", "30x"},
      {{{"SPIN_VIDEO", "a.gif"}, {"SPIN_VIDEO_FPS", "30"}}, "SPIN_VIDEO_FPS: ", "25, 50"},
      {{{"SPIN_VIDEO", "a.mp4"}, {"SPIN_VIDEO_SCALE", "0"}}, "SPIN_VIDEO_SCALE: ", "1 to 4"},
      {{{"SPIN_VIDEO", "a.mp4"}, {"SPIN_VIDEO_SCALE", "5"}}, "SPIN_VIDEO_SCALE: ", "\"5\""},
      {{{"SPIN_VIDEO", "a.mp4"}, {"SPIN_VIDEO_START", "-1"}}, "SPIN_VIDEO_START: ", "\"-1\""},
      {{{"SPIN_VIDEO", "a.mp4"}, {"SPIN_VIDEO_START", "1m"}}, "SPIN_VIDEO_START: ", "seconds"},
  };
  for (const Case& c : cases) {
    VideoSettings settings;
    std::string error;
    EXPECT_FALSE(read(c.values, settings, error)) << error;
    EXPECT_EQ(error.rfind(c.start, 0), 0u) << error;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    // After a refusal the path is empty even where the file name itself was fine, as with a.mp4
    // and a rate of 0, so the settings never look like a recording to be made.
    EXPECT_TRUE(settings.path.empty()) << error;
  }
}

TEST(VideoSettings, AreReadWithTheOtherCaptures) {
  CaptureSettings settings;
  std::string error;
  // Two kinds of capture are asked for together, so the video settings must be picked out
  // correctly with another one present.
  const Values values = {{"SPIN_VIDEO", "show.webm"}, {"SPIN_WAV", "song.wav"}};
  ASSERT_TRUE(captureSettingsFrom(
      [&](const char* name) {
        const auto it = values.find(name);
        return it == values.end() ? nullptr : it->second.c_str();
      },
      settings, error));
  EXPECT_EQ(settings.video.path, "show.webm");
  EXPECT_EQ(settings.video.format, VideoFormat::kWebm);
}

}  // namespace
}  // namespace spin
