// The key names of a key script and the texts the keyboard gives for them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace spin {

// A single printable character stands for itself; otherwise one of esc,
// enter, space, tab, backspace, up, down, left, right, f1..f12, shift,
// ctrl, alt (the last three give "": a press without a character).
std::optional<std::string> keyTextOfName(std::string_view name);

}  // namespace spin
