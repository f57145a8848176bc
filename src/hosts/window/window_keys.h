// What the window's key events mean to the keyboard service: key texts as
// a PC keyboard gives them, bare modifier presses, and the host's own
// Alt+Enter.
#pragma once

#include <SDL_keyboard.h>

#include <string>
#include <string_view>

#include "hosts/live/key_action.h"
#include "hosts/live/key_texts.h"

namespace spin {

// A key-down event. Printable characters give kNothing here: they arrive
// as text input, typed by the user's layout.
KeyAction keyActionOf(SDL_Keycode key, Uint16 modifiers);

}  // namespace spin
