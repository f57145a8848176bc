// Reading the SPIN_* settings of a headless run.
#pragma once

#include <string>

#include "hosts/capture/capture_settings.h"
#include "hosts/headless/headless_host.h"

namespace spin {

// Fills settings from the lookup (arguments are left alone); on a
// malformed value returns false with a one-line message naming the setting.
bool headlessSettingsFrom(const SettingLookup& lookup, HeadlessSettings& settings,
                          std::string& error);

}  // namespace spin
