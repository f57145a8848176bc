// The host settings: NAME=VALUE lines, NUL-separated, read as the
// headless host reads its environment and as every host checks it first.
// Any text is accepted or refused with a short reason naming the setting.
#include <cstdlib>
#include <map>
#include <string>

#include "fuzz_input.h"
#include "hosts/capture/settings_reader.h"
#include "hosts/headless/headless_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  spin::fuzz::Input input(data, size);
  std::map<std::string, std::string> variables;
  while (!input.empty()) {
    const std::string_view line = input.text();
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    variables[std::string(line.substr(0, equals))] = std::string(line.substr(equals + 1));
  }
  spin::HeadlessSettings settings;
  std::string error;
  const bool ok = spin::headlessSettingsFrom(
      [&](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
      },
      settings, error);
  if (ok) {
    // What is accepted lets a run end: time passes and the end is reachable.
    if (!(settings.clockStep >= 1e-6) || !(settings.until <= 1e9)) std::abort();
  } else if (error.rfind("SPIN_", 0) != 0) {
    std::abort();
  }
  // The trace's check makes a file: it is left out here.
  variables.erase("SPIN_TRACE");
  error.clear();
  if (!spin::checkEverySetting(
          [&](const char* name) -> const char* {
            const auto found = variables.find(name);
            return found == variables.end() ? nullptr : found->second.c_str();
          },
          error) &&
      (error.rfind("SPIN_", 0) != 0 || error.size() > 500)) {
    std::abort();
  }
  return 0;
}
