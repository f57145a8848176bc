// The screen saver's settings dialog: the choices as check boxes, saved for
// the next run when OK is pressed.
#pragma once

#include <windows.h>

#include <string>

namespace spin {

// Shows the dialog until OK or Cancel, owned by owner (may be nullptr).
// False with a reason when it cannot be shown or the choices not saved.
bool runSettingsDialog(const std::string& programName, bool melodyOffered, HWND owner,
                       std::string& error);

}  // namespace spin
