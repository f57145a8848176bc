#include "hosts/screen/scale_mode.h"

#include <array>
#include <utility>

namespace spin {
namespace {

constexpr std::array<std::pair<std::string_view, ScaleMode>, 3> kModes{{
    {"whole", ScaleMode::kWhole},
    {"sharp", ScaleMode::kSharp},
    {"smooth", ScaleMode::kSmooth},
}};

// Long values are clipped so that the message stays one short line (the
// settings' own quoting lies in a layer this one does not see).
std::string quoted(std::string_view value) {
  constexpr std::size_t kShown = 40;
  std::string text(1, '"');
  text.append(value.substr(0, kShown));
  if (value.size() > kShown) text.append("...");
  text.push_back('"');
  return text;
}

}  // namespace

std::optional<ScaleMode> parseScaleMode(std::string_view name) {
  for (const auto& [text, mode] : kModes) {
    if (text == name) return mode;
  }
  return std::nullopt;
}

std::string_view scaleModeName(ScaleMode mode) {
  for (const auto& [text, each] : kModes) {
    if (each == mode) return text;
  }
  return "sharp";
}

std::optional<ScaleMode> chooseScaleMode(const std::string* hostArgument,
                                         const char* environmentValue, std::string& error) {
  const bool fromArgument = hostArgument != nullptr;
  // An empty setting counts as unset, as every setting's does.
  if (!fromArgument && (environmentValue == nullptr || *environmentValue == '\0')) {
    return kDefaultScaleMode;
  }
  const std::string_view value =
      fromArgument ? std::string_view(*hostArgument) : std::string_view(environmentValue);
  if (auto mode = parseScaleMode(value)) return mode;
  error = fromArgument ? "--scale" : "SPIN_SCALE";
  error.append(": expected whole, sharp or smooth, got ").append(quoted(value));
  return std::nullopt;
}

}  // namespace spin
