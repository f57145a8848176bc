#include "hosts/headless/headless_settings.h"

#include <cstdlib>
#include <string_view>

#include "hosts/timeline/key_script.h"

namespace spin {
namespace {

using namespace setting_text;

// The run's end must stay where the smallest clock step still moves time
// on and the sound file's frame count is exact.
constexpr double kLatestEnd = 1e9;

bool parseClock(std::string_view text, HeadlessSettings& settings, std::string& error) {
  std::string problem;
  if (!parseClockSetting(text, settings.clockStart, settings.clockStep, problem)) {
    return fail(error, "SPIN_CLOCK", problem);
  }
  return true;
}

bool parseKeys(std::string_view text, HeadlessSettings& settings, std::string& error) {
  std::string problem;
  if (!parseKeyScript(text, settings.keys, problem)) return fail(error, "SPIN_KEYS", problem);
  return true;
}

}  // namespace

bool headlessSettingsFrom(const SettingLookup& lookup, HeadlessSettings& settings,
                          std::string& error) {
  const auto value = [&](const char* name) { return valueOf(lookup, name); };
  if (const auto text = value("SPIN_CLOCK"); text && !parseClock(*text, settings, error)) {
    return false;
  }
  if (const auto text = value("SPIN_KEYS"); text && !parseKeys(*text, settings, error)) {
    return false;
  }
  if (const auto text = value("SPIN_UNTIL")) {
    const auto until = parseSeconds(*text);
    if (!until || *until > kLatestEnd) {
      return fail(error, "SPIN_UNTIL", "expected seconds up to 1000000000, got " + quoted(*text));
    }
    settings.until = *until;
  }
  if (const auto text = value("SPIN_TRACE")) settings.tracePath = std::string(*text);
  CaptureSettings capture;
  if (!captureSettingsFrom(lookup, capture, error)) return false;
  settings.shots = std::move(capture.shots);
  settings.wavPath = std::move(capture.wavPath);
  settings.video = std::move(capture.video);
  return true;
}

bool headlessSettingsFromEnvironment(HeadlessSettings& settings, std::string& error) {
  return headlessSettingsFrom([](const char* name) { return std::getenv(name); }, settings, error);
}

}  // namespace spin
