// What a window's key-down event means to the keyboard service, whatever
// the window system: a key text as a PC keyboard gives it, a bare modifier
// press, or the hosts' own Alt+Enter.
#pragma once

#include <string>

namespace spin {

struct KeyAction {
  enum Kind { kNothing, kText, kModifier, kToggleFullscreen };
  Kind kind = kNothing;
  std::string text;  // kText: a character, or a zero and a scan code
  bool operator==(const KeyAction&) const = default;
};

}  // namespace spin
