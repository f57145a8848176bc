// The host that shows the program in Win32 windows: on the desktop, on the
// whole screen, as a screen saver or as its preview.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "hosts/host/host.h"
#include "hosts/screen/scale_mode.h"
#include "hosts/win32/win32_screen.h"

namespace spin {

// nullptr with a one-line reason in error when no window opens. scale:
// how the picture fills each window (from --scale, SPIN_SCALE or the
// saver's settings).
std::unique_ptr<Host> makeWin32WindowHost(ScaleMode scale, int argc, char** argv,
                                          std::string& error);
std::unique_ptr<Host> makeWin32FullscreenHost(ScaleMode scale, int argc, char** argv,
                                              std::string& error);
// arguments: the program's name and the arguments the program reads.
// preview: the window to draw in, for ScreenKind::kPreview.
std::unique_ptr<Host> makeWin32Host(ScreenKind kind, HWND preview, ScaleMode scale,
                                    std::vector<std::string> arguments, std::string& error);

}  // namespace spin
