// The host that shows the program in a window or on the whole screen.
#pragma once

#include <memory>
#include <string>

#include "hosts/host/host.h"
#include "hosts/screen/scale_mode.h"

namespace spin {

// nullptr with a one-line reason in error when no display can be opened.
// mode: how the picture is scaled to the window's size.
std::unique_ptr<Host> makeWindowHost(ScaleMode mode, int argc, char** argv, std::string& error);
std::unique_ptr<Host> makeFullscreenHost(ScaleMode mode, int argc, char** argv, std::string& error);

}  // namespace spin
