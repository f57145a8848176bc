// Runs a program as Windows runs a screen saver: /s, /p HWND, /c or (for a
// .scr) no argument, with the choices of the settings dialog as options.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/platform.h"
#include "services/program_about.h"

namespace spin {

// The host arguments a saver's run follows, taken out of the command line
// before it is read here.
struct SaverHostArguments {
  // --scale MODE, or nullptr: it wins over SPIN_SCALE and the saved choice.
  const std::string* scale = nullptr;
  // --keys TEXT: pressed once the show has started.
  std::string_view keys;
};

// The exit status when the arguments ask for a screen saver's run; nullopt
// when they do not (the program then runs as on any system).
std::optional<int> runAsScreenSaver(ProgramMain program, const ProgramAbout& about, int argc,
                                    char** argv, const SaverHostArguments& hostArguments);

}  // namespace spin
