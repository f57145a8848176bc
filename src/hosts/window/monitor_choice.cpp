/*
 * Reads the monitor's index from SPIN_DISPLAY and checks it against the monitors SDL reports;
 * unset or empty gives 0.
 */
#include "hosts/window/monitor_choice.h"

#include <SDL.h>

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace spin {
namespace {

std::string monitorList(int count) {
  std::string list;
  for (int i = 0; i < count; ++i) {
    SDL_Rect bounds{};
    if (i > 0) list += ", ";
    list += std::to_string(i);
    // A monitor whose bounds SDL cannot tell is listed by its index alone, as in "0 (1920x1080 at
    // 0,0), 1".
    if (SDL_GetDisplayBounds(i, &bounds) == 0) {
      list += " (" + std::to_string(bounds.w) + "x" + std::to_string(bounds.h) + " at " +
              std::to_string(bounds.x) + "," + std::to_string(bounds.y) + ")";
    }
  }
  return list;
}

}  // namespace

bool monitorFromEnvironment(int& index, std::string& error) {
  index = 0;
  const char* setting = std::getenv("SPIN_DISPLAY");
  if (setting == nullptr || *setting == '\0') return true;
  const std::string_view text = setting;
  const int count = SDL_GetNumVideoDisplays();
  int value = -1;
  const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be the number: "1x" stops early and " 1" does not parse. With two
  // monitors only 0 and 1 pass.
  if (status == std::errc() && end == text.data() + text.size() && value >= 0 && value < count) {
    index = value;
    return true;
  }
  error = "SPIN_DISPLAY=" + std::string(text) + " names no monitor; the monitors are " +
          (count > 0 ? monitorList(count) : std::string("unknown: ") + SDL_GetError());
  return false;
}

}  // namespace spin
