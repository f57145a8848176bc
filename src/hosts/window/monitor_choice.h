// SPIN_DISPLAY: which monitor the window and the full screen use. Needs
// SDL's video subsystem.
#pragma once

#include <string>

namespace spin {

// The monitor's index (default 0, the primary one: SDL lists it first).
// False with one line that lists the monitors when the setting names none.
bool monitorFromEnvironment(int& index, std::string& error);

}  // namespace spin
