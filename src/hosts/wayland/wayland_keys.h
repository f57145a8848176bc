// What a key press read through xkbcommon means to the keyboard service:
// the same PC key texts as in the SDL window, a bare modifier press, or
// the host's own Alt+Enter.
#pragma once

#include <xkbcommon/xkbcommon.h>

#include <string_view>

#include "hosts/live/key_action.h"

namespace spin {

// symbol: the key's symbol in the current state (the keypad's second
// meanings already chosen by Num Lock); typed: what it types there, as
// xkbcommon gives it (Ctrl with a letter already its control code).
KeyAction keyActionOf(xkb_keysym_t symbol, bool alt, std::string_view typed);

}  // namespace spin
