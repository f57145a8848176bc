/*
 * Checks two translations of keyboard input into the bytes a PC program reads: keyActionOf for
 * key-down events and keyBytesOfText for typed text. They divide the keys between them: one that
 * also arrives as text, such as x or Space, must give an empty action at key-down, which leaves
 * its character to keyBytesOfText. The cases are independent, with no state carried from one to
 * the next.
 */
#include "hosts/window/window_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace spin {
namespace {

// The count constructor is needed for the leading NUL: a string made from the literal "\0" would
// end there and be empty. A code above 127, such as F11's 133, may turn negative in the cast but
// keeps its byte, 0x85.
std::string extended(int scanCode) {
  return std::string(1, '\0') + static_cast<char>(scanCode);
}

struct KeyCase {
  SDL_Keycode key;
  Uint16 modifiers;
  KeyAction expected;
};

TEST(WindowKeys, KeyDownEventsGiveTheirPcKeyTexts) {
  const KeyAction nothing{};
  const KeyAction modifier{KeyAction::kModifier, {}};
  const auto text = [](std::string t) { return KeyAction{KeyAction::kText, std::move(t)}; };
  const KeyCase cases[] = {
      {SDLK_ESCAPE, KMOD_NONE, text("\x1b")},
      {SDLK_RETURN, KMOD_NONE, text("\r")},
      {SDLK_KP_ENTER, KMOD_NUM, text("\r")},
      {SDLK_BACKSPACE, KMOD_NONE, text("\b")},
      {SDLK_TAB, KMOD_LSHIFT, text("\t")},
      {SDLK_UP, KMOD_NONE, text(extended(72))},
      {SDLK_DOWN, KMOD_NONE, text(extended(80))},
      {SDLK_LEFT, KMOD_NONE, text(extended(75))},
      {SDLK_RIGHT, KMOD_NONE, text(extended(77))},
      {SDLK_HOME, KMOD_NONE, text(extended(71))},
      {SDLK_END, KMOD_NONE, text(extended(79))},
      {SDLK_PAGEUP, KMOD_NONE, text(extended(73))},
      {SDLK_PAGEDOWN, KMOD_NONE, text(extended(81))},
      {SDLK_INSERT, KMOD_NONE, text(extended(82))},
      {SDLK_DELETE, KMOD_NONE, text(extended(83))},
      {SDLK_F1, KMOD_NONE, text(extended(59))},
      {SDLK_F10, KMOD_NONE, text(extended(68))},
      {SDLK_F11, KMOD_NONE, text(extended(133))},
      {SDLK_F12, KMOD_NONE, text(extended(134))},
      // The keypad is a second set of arrows only with Num Lock off.
      {SDLK_KP_8, KMOD_NONE, text(extended(72))},
      {SDLK_KP_8, KMOD_NUM, nothing},
      // Ctrl with a letter: its control code; with Alt as well, nothing.
      {SDLK_a, KMOD_LCTRL, text("\x01")},
      {SDLK_z, KMOD_RCTRL, text("\x1a")},
      {SDLK_c, KMOD_LCTRL | KMOD_LALT, nothing},
      // Printable keys come as text input, not here.
      {SDLK_x, KMOD_NONE, nothing},
      {SDLK_x, KMOD_LSHIFT, nothing},
      {SDLK_SPACE, KMOD_NONE, nothing},
      {SDLK_LSHIFT, KMOD_LSHIFT, modifier},
      {SDLK_RSHIFT, KMOD_RSHIFT, modifier},
      {SDLK_LCTRL, KMOD_LCTRL, modifier},
      {SDLK_RCTRL, KMOD_RCTRL, modifier},
      {SDLK_LALT, KMOD_LALT, modifier},
      {SDLK_RALT, KMOD_RALT, modifier},
      {SDLK_CAPSLOCK, KMOD_NONE, nothing},
  };
  // EXPECT lets the remaining rows run after a mismatch, so one run lists every wrong key.
  for (const KeyCase& c : cases) {
    EXPECT_EQ(keyActionOf(c.key, c.modifiers), c.expected) << SDL_GetKeyName(c.key);
  }
}

// Either Alt key and either Enter must do, and Num Lock in the modifiers must not matter. The
// action carries no text, so the program gets no "\r".
TEST(WindowKeys, AltEnterBelongsToTheHost) {
  const KeyAction toggle{KeyAction::kToggleFullscreen, {}};
  EXPECT_EQ(keyActionOf(SDLK_RETURN, KMOD_LALT), toggle);
  EXPECT_EQ(keyActionOf(SDLK_RETURN, KMOD_RALT | KMOD_NUM), toggle);
  EXPECT_EQ(keyActionOf(SDLK_KP_ENTER, KMOD_LALT), toggle);
}

TEST(WindowKeys, TextInputBecomesOneByteACharacter) {
  EXPECT_EQ(keyBytesOfText("x"), "x");
  EXPECT_EQ(keyBytesOfText("Q"), "Q");
  EXPECT_EQ(keyBytesOfText("ab"), "ab");
  // The two UTF-8 bytes hold 3 * 64 + 41 = 233, which is 0xE9.
  EXPECT_EQ(keyBytesOfText("\xc3\xa9"), "\xe9");  // U+00E9 has a byte
  // The literal is split because a hex escape takes every hex digit that follows, and "a" is one.
  // The character without a byte is dropped and the text after it kept.
  EXPECT_EQ(keyBytesOfText("\xe2\x82\xac"
                           "a"),
            "a");                                     // U+20AC has none
  EXPECT_EQ(keyBytesOfText("\xf0\x9f\x99\x82"), "");  // nor has U+1F642
  EXPECT_EQ(keyBytesOfText("\xc4\x80"), "");          // U+0100: just past one byte
}

}  // namespace
}  // namespace spin
