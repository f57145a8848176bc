/*
 * Fills HeadlessSettings from named text values, which come from the environment or from another
 * lookup the caller supplies. Each setting goes to its own parser, and the first one that fails
 * ends the reading with its message in error.
 */
#include "hosts/headless/headless_settings.h"

#include <cstdlib>
#include <string_view>

#include "hosts/capture/key_script.h"
#include "hosts/capture/settings_reader.h"

namespace spin {
namespace {

using namespace setting_text;

// The shared parser describes only the problem; the setting's name is added here, as in parseKeys.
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

// A name without a value leaves the field as the caller had it, so defaults survive. After a
// failure, settings read earlier remain changed.
bool headlessSettingsFrom(const SettingLookup& lookup, HeadlessSettings& settings,
                          std::string& error) {
  const auto value = [&](const char* name) { return valueOf(lookup, name); };
  if (const auto text = value("SPIN_CLOCK"); text && !parseClock(*text, settings, error)) {
    return false;
  }
  if (const auto text = value("SPIN_KEYS"); text && !parseKeys(*text, settings, error)) {
    return false;
  }
  if (const auto text = value("SPIN_UNTIL"); text && !runEndSetting(*text, settings.until, error)) {
    return false;
  }
  if (const auto text = value("SPIN_TRACE")) settings.tracePath = std::string(*text);
  // Read into a separate object, so shots, wavPath and video change only when all the capture
  // settings are valid.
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
