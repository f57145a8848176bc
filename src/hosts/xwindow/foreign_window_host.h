// The host that draws into a window another program owns: the screen
// saver daemon's window or the preview pane of its settings dialog.
#pragma once

#include <memory>
#include <string>

#include "hosts/host/host.h"
#include "hosts/xwindow/foreign_window.h"

namespace spin {

// nullptr with a one-line reason in error when the window cannot be used.
std::unique_ptr<Host> makeForeignWindowHost(const ForeignWindowRequest& request, int argc,
                                            char** argv, std::string& error);

}  // namespace spin
