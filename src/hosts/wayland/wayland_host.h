// The host that shows the program on a Wayland compositor, with no X11 in
// between: a window, a full screen, or a layer surface on every output (a
// wallpaper, or a screen saver shown at once or after an idle time).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "hosts/host/host.h"
#include "hosts/wayland/wayland_options.h"

namespace spin {

// The picture is scaled in the mode --scale (scaleArgument) or SPIN_SCALE
// names. nullptr with a one-line reason in error when the compositor
// cannot be reached or lacks what the request needs.
std::unique_ptr<Host> makeWaylandHost(const WaylandRequest& request,
                                      const std::optional<std::string>& scaleArgument, int argc,
                                      char** argv, std::string& error);

}  // namespace spin
