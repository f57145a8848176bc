// The arguments Windows starts a screen saver with, taken out before the
// program reads its command line:
//   /s         the full screen, on every monitor
//   /p HWND    a preview inside that window (also /p:HWND)
//   /c[:HWND]  the settings dialog (also with no argument at all, for a .scr)
//   /a         change the password (nothing to do on current Windows)
// Letters in either case; for a .scr also with '-' in place of '/' (the
// .exe keeps dashes for the program's own options, as on Linux).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace spin {

struct SaverCall {
  enum class Mode { kProgram, kFullScreen, kPreview, kSettings, kPassword };
  Mode mode = Mode::kProgram;
  std::uintptr_t window = 0;  // preview: the window to draw in; settings: the owner, or 0
  std::vector<std::string> programArguments;  // what is left for the program
};

// arguments: without the program's own name. False with a one-line reason
// when a window handle is missing or malformed.
bool readSaverCall(std::span<const std::string> arguments, bool screenSaverFile, SaverCall& call,
                   std::string& error);

}  // namespace spin
