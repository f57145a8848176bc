// What the host arguments ask of the Wayland host: a window, a full
// screen, or a layer surface; on which output; shown at once or after the
// seat has been idle.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace spin {

// The host arguments as given, not yet read.
struct WaylandRequest {
  bool fullscreen = false;            // SPIN_HOST=fullscreen
  std::optional<std::string> output;  // --output NAME
  std::optional<std::string> layer;   // --layer background|bottom|top|overlay
  std::optional<std::string> idle;    // --idle SECONDS
};

struct WaylandOptions {
  enum Role { kWindow, kFullscreen, kLayer };
  Role role = kWindow;
  std::uint32_t layer = 0;  // background 0, bottom 1, top 2, overlay 3
  // The output by name or, all digits, by its place (0 the first); none:
  // every output for a layer, the compositor's choice for a full screen.
  std::optional<std::string> output;
  std::optional<int> idleMs;  // --idle, in milliseconds
  // Top and overlay take the keyboard and end at the first use; the lower
  // layers are wallpapers.
  bool takesInput() const { return role != kLayer || layer >= 2; }
};

// displaySetting: SPIN_DISPLAY, or nullptr. False with a one-line reason.
bool readWaylandOptions(const WaylandRequest& request, const char* displaySetting,
                        WaylandOptions& options, std::string& error);

}  // namespace spin
