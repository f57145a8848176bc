#include "hosts/capture/settings_reader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <vector>

#include "hosts/capture/key_script.h"
#include "hosts/capture/output_file.h"

namespace spin {
namespace {

using namespace setting_text;

struct SettingCheck {
  std::string_view name;
  std::string_view usedBy;  // which hosts read it, for the reader of this table
  // False with error "NAME: problem" when the value (set, not empty) is
  // malformed. Checks may look at other settings (SPIN_VIDEO's companions).
  bool (*check)(const SettingLookup& lookup, std::string_view text, std::string& error);
};

std::optional<int> wholeNumber(std::string_view text) {
  int value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || text.front() == '-' || result.ec != std::errc() ||
      result.ptr != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

bool checkSwitch(std::string_view name, std::string_view text, std::string& error) {
  if (parseSwitch(text)) return true;
  return fail(error, name, "expected 0 or off, 1 or on, got " + quoted(text));
}

bool checkSound(const SettingLookup& /*lookup*/, std::string_view text, std::string& error) {
  return checkSwitch("SPIN_SOUND", text, error);
}

bool checkDebugTiming(const SettingLookup& /*lookup*/, std::string_view text, std::string& error) {
  return checkSwitch("SPIN_DEBUG_TIMING", text, error);
}

bool checkFrameRate(const SettingLookup& /*lookup*/, std::string_view text, std::string& error) {
  std::optional<int> rate;
  return frameRateSetting(std::string(text).c_str(), rate, error);
}

// The monitor's number; whether such a monitor exists is the window's to say.
// On a Wayland desktop an output's name too (printable, no blanks), as
// compositors name them; whether it exists is the compositor's to say.
bool checkMonitor(const SettingLookup& lookup, std::string_view text, std::string& error) {
  if (text.size() <= 9 && wholeNumber(text)) return true;
  const auto printable = [](char c) { return c > ' ' && c < 127; };
  if (lookup("WAYLAND_DISPLAY") != nullptr && text.size() <= 64 &&
      std::all_of(text.begin(), text.end(), printable)) {
    return true;
  }
  return fail(error, "SPIN_DISPLAY",
              "expected a monitor's number (0, 1, ...), got " + quoted(text));
}

bool checkClock(const SettingLookup& /*lookup*/, std::string_view text, std::string& error) {
  double start = 0, step = kDefaultClockStep;
  std::string problem;
  return parseClockSetting(text, start, step, problem) || fail(error, "SPIN_CLOCK", problem);
}

bool checkKeys(const SettingLookup& /*lookup*/, std::string_view text, std::string& error) {
  std::vector<ScriptedKey> keys;
  std::string problem;
  return parseKeyScript(text, keys, problem) || fail(error, "SPIN_KEYS", problem);
}

bool checkRunEnd(const SettingLookup& /*lookup*/, std::string_view text, std::string& error) {
  double until = 0;
  return runEndSetting(text, until, error);
}

// The trace file must be creatable even where no trace is written.
bool checkTrace(const SettingLookup& /*lookup*/, std::string_view text, std::string& error) {
  return checkOutputs({{"SPIN_TRACE", std::string(text)}}, error);
}

// The captures are read as one group: SPIN_VIDEO's companions depend on it.
bool checkCaptures(const SettingLookup& lookup, std::string_view /*text*/, std::string& error) {
  CaptureSettings settings;
  return captureSettingsFrom(lookup, settings, error);
}

// Checked where it is read: the host table knows the hosts' names.
bool anyText(const SettingLookup& /*lookup*/, std::string_view /*text*/, std::string& /*error*/) {
  return true;
}

constexpr std::array kSettings{
    SettingCheck{"SPIN_HOST", "every host (checked against the host table)", anyText},
    SettingCheck{"SPIN_SOUND", "the live hosts", checkSound},
    SettingCheck{"SPIN_FPS", "the live hosts", checkFrameRate},
    SettingCheck{"SPIN_DISPLAY", "window, fullscreen, wayland", checkMonitor},
    SettingCheck{"SPIN_DEBUG_TIMING", "the live hosts", checkDebugTiming},
    // Checked with --scale where it is read: the screens know the modes.
    SettingCheck{"SPIN_SCALE", "the screens that scale the picture", anyText},
    SettingCheck{"SPIN_CLOCK", "headless", checkClock},
    SettingCheck{"SPIN_KEYS", "headless", checkKeys},
    SettingCheck{"SPIN_UNTIL", "headless", checkRunEnd},
    SettingCheck{"SPIN_SHOTS", "every host", checkCaptures},
    SettingCheck{"SPIN_WAV", "every host", checkCaptures},
    SettingCheck{"SPIN_VIDEO", "every host but the Windows build", checkCaptures},
    SettingCheck{"SPIN_VIDEO_FPS", "with SPIN_VIDEO", checkCaptures},
    SettingCheck{"SPIN_VIDEO_SCALE", "with SPIN_VIDEO", checkCaptures},
    SettingCheck{"SPIN_VIDEO_START", "with SPIN_VIDEO", checkCaptures},
    SettingCheck{"SPIN_TRACE", "headless", checkTrace},
};

}  // namespace

bool checkEverySetting(const SettingLookup& lookup, std::string& error) {
  bool capturesChecked = false;
  for (const SettingCheck& setting : kSettings) {
    const auto text = valueOf(lookup, setting.name.data());
    if (!text) continue;
    if (setting.check == checkCaptures) {
      if (capturesChecked) continue;
      capturesChecked = true;
    }
    if (!setting.check(lookup, *text, error)) return false;
  }
  return true;
}

bool checkEverySettingInEnvironment(std::string& error) {
  return checkEverySetting([](const char* name) { return std::getenv(name); }, error);
}

std::optional<bool> parseSwitch(std::string_view text) {
  std::string lower;
  for (const char c : text)
    lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  if (lower == "0" || lower == "off") return false;
  if (lower == "1" || lower == "on") return true;
  return std::nullopt;
}

bool soundWantedInEnvironment() {
  const char* text = std::getenv("SPIN_SOUND");
  if (text == nullptr || *text == '\0') return true;
  return parseSwitch(text).value_or(true);
}

bool frameRateSetting(const char* text, std::optional<int>& framesPerSecond, std::string& error) {
  if (text == nullptr || *text == '\0') {
    framesPerSecond.reset();
    return true;
  }
  const auto value = wholeNumber(text);
  if (!value || *value > 1000) {
    return fail(error, "SPIN_FPS",
                "expected frames per second from 0 (no cap) to 1000, got " + quoted(text));
  }
  framesPerSecond = *value;
  return true;
}

}  // namespace spin
