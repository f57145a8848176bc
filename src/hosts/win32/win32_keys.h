// What the Win32 window's key messages mean to the keyboard service, the
// same as the other window host gives them: WM_KEYDOWN for the keys with
// no character of their own (and Enter, Escape, Backspace, Tab and Ctrl
// with a letter, which read alike on every layout), WM_CHAR for the rest.
// Virtual-key codes are plain numbers here, so this builds and is tested
// on any system.
#pragma once

#include <string>

#include "hosts/live/key_action.h"

namespace spin::win32_keys {

struct Modifiers {
  bool alt = false;
  bool ctrl = false;
};

// WM_KEYDOWN or WM_SYSKEYDOWN with its virtual-key code.
KeyAction keyActionOf(unsigned virtualKey, Modifiers modifiers);

// WM_CHAR or WM_SYSCHAR with its UTF-16 code unit: the key text, or
// nothing for control characters (their keys are read at key-down) and for
// characters beyond 255 (no byte for them).
std::string keyTextOfCharacter(unsigned codeUnit);

}  // namespace spin::win32_keys
