// How the emulated picture is scaled to a screen of any size, and the
// setting that chooses it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace spin {

enum class ScaleMode {
  // The largest whole factor of 640 x 480 that fits, black margins around.
  kWhole,
  // The whole 4:3 area filled; each output pixel the area-weighted mix of
  // the source pixels it covers, so a single point keeps its brightness
  // wherever it lands and only pixels on source edges are mixed.
  kSharp,
  // The whole 4:3 area filled; each output pixel mixed from the four source
  // pixels around its centre.
  kSmooth,
};

// Sharp by default: it fills the screen at every size, points do not
// twinkle as rings turn, and most output pixels are one source colour
// copied, so it costs about what the whole factor does.
inline constexpr ScaleMode kDefaultScaleMode = ScaleMode::kSharp;

std::optional<ScaleMode> parseScaleMode(std::string_view name);
std::string_view scaleModeName(ScaleMode mode);

// The mode asked for: the host argument (--scale MODE) when given, else
// SPIN_SCALE when set and not empty, else the default. A value that names
// no mode gives nullopt and a one-line reason in error.
std::optional<ScaleMode> chooseScaleMode(const std::string* hostArgument,
                                         const char* environmentValue, std::string& error);

}  // namespace spin
