// The settings dialog's choices, kept per user in the registry under
// HKEY_CURRENT_USER\Software\spinrings\PROGRAM.
#pragma once

#include <string>

#include "hosts/win32/saver_choices.h"

namespace spin {

// What was last saved; all off when nothing was.
SaverChoices loadChoices(const std::string& programName);
// False when the key cannot be written.
bool saveChoices(const std::string& programName, const SaverChoices& choices);

}  // namespace spin
