/*
 * Turns an SDL key-down into a KeyAction by trying rules in order: the fixed keys of the switch,
 * then kExtendedKeys, then kKeypadKeys, then Ctrl with a letter. The first match wins, and a key
 * that matches nothing yields an empty action. No state is kept between calls, so the result
 * depends on the key and modifiers alone.
 */
#include "hosts/window/window_keys.h"

#include <array>

#include "services/pc_keys.h"

namespace spin {
namespace {

using namespace pc_keys;

struct ExtendedKey {
  SDL_Keycode key;
  int scanCode;
};

// Keys that give a zero followed by their PC scan code.
constexpr std::array<ExtendedKey, 22> kExtendedKeys = {{
    {SDLK_UP, kUp},
    {SDLK_DOWN, kDown},
    {SDLK_LEFT, kLeft},
    {SDLK_RIGHT, kRight},
    {SDLK_HOME, kHome},
    {SDLK_END, kEnd},
    {SDLK_PAGEUP, kPageUp},
    {SDLK_PAGEDOWN, kPageDown},
    {SDLK_INSERT, kInsert},
    {SDLK_DELETE, kDelete},
    {SDLK_F1, functionKey(1)},
    {SDLK_F2, functionKey(2)},
    {SDLK_F3, functionKey(3)},
    {SDLK_F4, functionKey(4)},
    {SDLK_F5, functionKey(5)},
    {SDLK_F6, functionKey(6)},
    {SDLK_F7, functionKey(7)},
    {SDLK_F8, functionKey(8)},
    {SDLK_F9, functionKey(9)},
    {SDLK_F10, functionKey(10)},
    {SDLK_F11, functionKey(11)},
    {SDLK_F12, functionKey(12)},
}};

// The keypad's second meanings when Num Lock is off.
constexpr std::array<ExtendedKey, 10> kKeypadKeys = {{
    {SDLK_KP_8, kUp},
    {SDLK_KP_2, kDown},
    {SDLK_KP_4, kLeft},
    {SDLK_KP_6, kRight},
    {SDLK_KP_7, kHome},
    {SDLK_KP_1, kEnd},
    {SDLK_KP_9, kPageUp},
    {SDLK_KP_3, kPageDown},
    {SDLK_KP_0, kInsert},
    {SDLK_KP_PERIOD, kDelete},
}};

}  // namespace

KeyAction keyActionOf(SDL_Keycode key, Uint16 modifiers) {
  const bool alt = (modifiers & KMOD_ALT) != 0;
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      // Of the fixed keys only Enter looks at Alt; Escape, Backspace and Tab give their character
      // whatever is held.
      return alt ? KeyAction{KeyAction::kToggleFullscreen, {}} : KeyAction::character(kEnter);
    case SDLK_ESCAPE:
      return KeyAction::character(kEscape);
    case SDLK_BACKSPACE:
      return KeyAction::character(kBackspace);
    case SDLK_TAB:
      return KeyAction::character(kTab);
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
      return {KeyAction::kModifier, {}};
    default:
      break;
  }
  // Modifiers play no part in this lookup, so Shift+Up gives the same scan code as Up.
  for (const ExtendedKey& entry : kExtendedKeys) {
    if (entry.key == key) return KeyAction::scanCode(entry.scanCode);
  }
  // With Num Lock on, the keypad digits fall through to the empty action and are left to text
  // input.
  if ((modifiers & KMOD_NUM) == 0) {
    for (const ExtendedKey& entry : kKeypadKeys) {
      if (entry.key == key) return KeyAction::scanCode(entry.scanCode);
    }
  }
  // Ctrl with a letter types its control code; no text input comes for it.
  if (ctrl && !alt && key >= SDLK_a && key <= SDLK_z) {
    // SDL's letter keycodes are the ASCII codes of a to z, so Ctrl+C gives 99 - 97 + 1 = 3 and
    // Ctrl+Z gives 26.
    return KeyAction::character(static_cast<char>(key - SDLK_a + 1));
  }
  return {};
}

}  // namespace spin
