// What the page's key events mean to the keyboard service, as the window
// host reads its keys: key texts as a PC keyboard gives them, bare
// modifier presses, and nothing for keys the page keeps for itself.
#pragma once

#include <string>
#include <string_view>

namespace spin {

struct DomKeyEvent {
  std::string_view key;  // KeyboardEvent.key, UTF-8
  bool ctrl = false;
  bool alt = false;
  bool repeat = false;
};

struct DomKeyAction {
  enum Kind { kNothing, kText, kModifier };
  Kind kind = kNothing;
  std::string text;  // kText: a character, or a zero and a scan code
  bool operator==(const DomKeyAction&) const = default;
};

// Alt+Enter (full screen) is the page's own and gives kNothing, as do keys
// without a PC character (characters beyond 255, dead keys, media keys).
DomKeyAction domKeyAction(const DomKeyEvent& event);

}  // namespace spin
