// Reading the SPIN_* settings of a headless run.
#pragma once

#include <functional>
#include <string>

#include "platform/hosts/headless/headless_host.h"

namespace spin {

// The value of a setting, or nullptr when it is not set.
using SettingLookup = std::function<const char*(const char* name)>;

// Fills settings from the lookup (arguments are left alone); on a
// malformed value returns false with a one-line message naming the setting.
bool headlessSettingsFrom(const SettingLookup& lookup, HeadlessSettings& settings,
                          std::string& error);

}  // namespace spin
