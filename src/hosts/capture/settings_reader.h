// Every SPIN_* setting a program reads, in one table with its check: a set
// value is checked before any host opens, whichever host runs, so a
// malformed one is refused with one line even where that host ignores it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "hosts/capture/capture_settings.h"

namespace spin {

// Checks each set setting of the table in its order; the first fault wins.
bool checkEverySetting(const SettingLookup& lookup, std::string& error);
bool checkEverySettingInEnvironment(std::string& error);

// SPIN_SOUND and SPIN_DEBUG_TIMING: 0 or off, 1 or on (any case).
std::optional<bool> parseSwitch(std::string_view text);
// SPIN_SOUND unset or on: the live hosts open a sound device.
bool soundWantedInEnvironment();

// SPIN_FPS: a whole number of frames per second, 0 for no cap; nullopt when
// it is not set. False with a message when malformed.
bool frameRateSetting(const char* text, std::optional<int>& framesPerSecond, std::string& error);

}  // namespace spin
