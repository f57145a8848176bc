// SPIN_SHOTS and SPIN_WAV, the captures every host can make, and the small
// readers of setting texts that the hosts' own settings use as well.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/capture/video_settings.h"

namespace spin {

struct ScheduledShot {
  double time = 0;  // seconds after the start; ignored when atEnd
  bool atEnd = false;
  std::string path;
};

struct CaptureSettings {
  std::vector<ScheduledShot> shots;  // SPIN_SHOTS
  std::string wavPath;               // SPIN_WAV
  VideoSettings video;               // SPIN_VIDEO, SPIN_VIDEO_FPS, SPIN_VIDEO_SCALE
};

struct NamedOutput;
// The files the captures will write, named by their settings.
std::vector<NamedOutput> outputsOf(const CaptureSettings& settings);

// The value of a setting, or nullptr when it is not set.
using SettingLookup = std::function<const char*(const char* name)>;

// Fills settings from the lookup; on a malformed value returns false with a
// one-line message naming the setting.
bool captureSettingsFrom(const SettingLookup& lookup, CaptureSettings& settings,
                         std::string& error);
bool captureSettingsFromEnvironment(CaptureSettings& settings, std::string& error);

// SPIN_UNTIL: seconds of virtual time, at most kLatestEnd, where the
// smallest clock step still moves time on and a sound file's frame count is
// exact.
inline constexpr double kLatestEnd = 1e9;
std::optional<double> parseRunEnd(std::string_view text);
bool runEndSetting(std::string_view text, double& until, std::string& error);

namespace setting_text {

// The value of a setting; an empty value counts as not set.
std::optional<std::string_view> valueOf(const SettingLookup& lookup, const char* name);
// A plain non-negative decimal number of seconds.
std::optional<double> parseSeconds(std::string_view text);
std::vector<std::string_view> blankSeparated(std::string_view text);
bool endsWith(std::string_view text, std::string_view suffix);
// A text in quotes for a message; one longer than kLongestQuote bytes is cut
// there and its length given, so a message stays one short line.
inline constexpr std::size_t kLongestQuote = 160;
std::string quoted(std::string_view text);
// Sets error to "NAME: problem" and returns false.
bool fail(std::string& error, std::string_view name, std::string_view problem);

}  // namespace setting_text
}  // namespace spin
