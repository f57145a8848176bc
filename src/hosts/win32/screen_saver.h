// Runs a program as Windows runs a screen saver: /s, /p HWND, /c or (for a
// .scr) no argument, with the choices of the settings dialog as options.
#pragma once

#include <optional>

#include "services/platform.h"
#include "services/program_about.h"

namespace spin {

// The exit status when the arguments ask for a screen saver's run; nullopt
// when they do not (the program then runs as on any system).
std::optional<int> runAsScreenSaver(ProgramMain program, const ProgramAbout& about, int argc,
                                    char** argv);

}  // namespace spin
