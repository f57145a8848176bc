#include "hosts/headless/headless_settings.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "hosts/headless/key_names.h"

namespace spin {
namespace {

using namespace setting_text;

constexpr double kSecondsPerDay = 86400.0;

bool parseClock(std::string_view text, HeadlessSettings& settings, std::string& error) {
  const std::size_t plus = text.find('+');
  const auto start = parseSeconds(text.substr(0, plus));
  std::optional<double> step = settings.clockStep;
  if (plus != std::string_view::npos) step = parseSeconds(text.substr(plus + 1));
  if (!start || !step || *start >= kSecondsPerDay) {
    return fail(error, "SPIN_CLOCK",
                "expected START or START+STEP in seconds (START below 86400), got " + quoted(text));
  }
  settings.clockStart = *start;
  settings.clockStep = *step;
  return true;
}

bool parseKeys(std::string_view text, HeadlessSettings& settings, std::string& error) {
  std::vector<ScriptedKey> keys;
  for (std::string_view entry : blankSeparated(text)) {
    const std::size_t equals = entry.find('=');
    const auto time =
        equals == std::string_view::npos ? std::nullopt : parseSeconds(entry.substr(0, equals));
    if (!time) return fail(error, "SPIN_KEYS", "expected TIME=KEY, got " + quoted(entry));
    const std::string_view name = entry.substr(equals + 1);
    auto keyText = keyTextOfName(name);
    if (!keyText) {
      return fail(error, "SPIN_KEYS", "unknown key " + quoted(name) + " in " + quoted(entry));
    }
    keys.push_back({*time, std::move(*keyText)});
  }
  std::stable_sort(keys.begin(), keys.end(),
                   [](const ScriptedKey& a, const ScriptedKey& b) { return a.time < b.time; });
  settings.keys = std::move(keys);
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
    if (!until) return fail(error, "SPIN_UNTIL", "expected seconds, got " + quoted(*text));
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
