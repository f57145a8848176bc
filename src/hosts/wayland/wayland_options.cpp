/*
 * Checks the host arguments and turns them into WaylandOptions. The steps build on each other: the
 * role comes first, a layer replaces it, and the idle time is checked against both before the
 * output is chosen. The first bad argument ends the reading with false and a reason, and options
 * may then be partly filled.
 */
#include "hosts/wayland/wayland_options.h"

#include <array>
#include <charconv>
#include <string_view>

namespace spin {
namespace {

// The place in this list is the number stored in options.layer, which takesInput and the --idle
// check compare with 2, so the order must stay.
constexpr std::array<std::string_view, 4> kLayers = {"background", "bottom", "top", "overlay"};
constexpr double kLongestIdleSeconds = 86400.0;

bool readSeconds(const std::string& text, int& milliseconds) {
  double seconds = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // The whole text must be read, so "5s" fails. Writing !(seconds > 0) turns away NaN as well as
  // zero and negatives.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !(seconds > 0) ||
      seconds > kLongestIdleSeconds) {
    return false;
  }
  // Rounds to the nearest millisecond: 1.5 gives 1500, while 0.0004 gives 0 and is refused below.
  // The upper limit, 86400000 ms, fits an int.
  milliseconds = static_cast<int>(seconds * 1000.0 + 0.5);
  return milliseconds > 0;
}

}  // namespace

bool readWaylandOptions(const WaylandRequest& request, const char* displaySetting,
                        WaylandOptions& options, std::string& error) {
  options = {};
  options.role = request.fullscreen ? WaylandOptions::kFullscreen : WaylandOptions::kWindow;
  if (request.layer) {
    std::size_t at = 0;
    while (at < kLayers.size() && kLayers[at] != *request.layer) ++at;
    if (at == kLayers.size()) {
      error =
          "--layer: expected background, bottom, top or overlay, got \"" + *request.layer + "\"";
      return false;
    }
    options.role = WaylandOptions::kLayer;
    options.layer = static_cast<std::uint32_t>(at);
  }
  if (request.idle) {
    int milliseconds = 0;
    if (!readSeconds(*request.idle, milliseconds)) {
      error = "--idle: expected the idle time in seconds, above 0 and at most 86400, got \"" +
              *request.idle + "\"";
      return false;
    }
    if (options.role == WaylandOptions::kLayer && options.layer < 2) {
      error =
          "--idle shows a screen saver: it goes with --layer top or overlay, not " + *request.layer;
      return false;
    }
    options.idleMs = milliseconds;
    // With no layer named, an idle time means a screen saver on the overlay layer, even when a
    // full screen was asked for.
    if (options.role != WaylandOptions::kLayer) {
      options.role = WaylandOptions::kLayer;
      options.layer = 3;
    }
  }
  // The argument wins over displaySetting. An empty argument is an error, but an empty setting
  // counts as not set.
  if (request.output) {
    if (request.output->empty()) {
      error = "--output: expected the name of an output";
      return false;
    }
    options.output = request.output;
  } else if (displaySetting != nullptr && *displaySetting != '\0') {
    options.output = std::string(displaySetting);
  }
  return true;
}

}  // namespace spin
