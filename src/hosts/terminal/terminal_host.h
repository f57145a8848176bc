// The host that shows the program in a text terminal.
#pragma once

#include <memory>
#include <string>

#include "hosts/host/host.h"

namespace spin {

// nullptr with a one-line reason in error when the terminal cannot be used.
std::unique_ptr<Host> makeTerminalHost(int argc, char** argv, std::string& error);

}  // namespace spin
