// The host that shows the program in a window or on the whole screen.
#pragma once

#include <memory>
#include <string>

#include "hosts/host/host.h"

namespace spin {

// nullptr with a one-line reason in error when no display can be opened.
std::unique_ptr<Host> makeWindowHost(int argc, char** argv, std::string& error);
std::unique_ptr<Host> makeFullscreenHost(int argc, char** argv, std::string& error);

}  // namespace spin
