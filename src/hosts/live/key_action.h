// What a window's key-down event means to the keyboard service, whatever
// the window system: a key text as a PC keyboard gives it, a bare modifier
// press, or the hosts' own Alt+Enter.
#pragma once

#include <string>

#include "services/pc_keys.h"

namespace spin {

struct KeyAction {
  enum Kind { kNothing, kText, kModifier, kToggleFullscreen };
  Kind kind = kNothing;
  std::string text;  // kText: a character, or a zero and a scan code
  bool operator==(const KeyAction&) const = default;

  // A key that types one character, and one that gives a zero and its PC
  // scan code.
  static KeyAction character(char c) { return {kText, std::string(1, c)}; }
  static KeyAction scanCode(int code) { return {kText, pc_keys::extendedKey(code)}; }
};

}  // namespace spin
