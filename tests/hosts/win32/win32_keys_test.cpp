#include "hosts/win32/win32_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace spin::win32_keys {
namespace {

std::string extended(int scanCode) {
  return std::string(1, '\0') + static_cast<char>(scanCode);
}

struct KeyCase {
  unsigned virtualKey;
  Modifiers modifiers;
  KeyAction expected;
};

TEST(Win32Keys, KeyDownMessagesGiveTheirPcKeyTexts) {
  const Modifiers none{};
  const Modifiers alt{true, false};
  const Modifiers ctrl{false, true};
  const Modifiers altGr{true, true};
  const KeyAction nothing{};
  const KeyAction modifier{KeyAction::kModifier, {}};
  const auto text = [](std::string t) { return KeyAction{KeyAction::kText, std::move(t)}; };
  const KeyCase cases[] = {
      {0x1B, none, text("\x1b")},  // Escape
      {0x0D, none, text("\r")},    // Enter, and the keypad's
      {0x0D, alt, {KeyAction::kToggleFullscreen, {}}},
      {0x08, none, text("\b")},           // Backspace
      {0x09, none, text("\t")},           // Tab
      {0x26, none, text(extended(72))},   // Up, and keypad 8 without Num Lock
      {0x28, none, text(extended(80))},   // Down
      {0x25, none, text(extended(75))},   // Left
      {0x27, none, text(extended(77))},   // Right
      {0x24, none, text(extended(71))},   // Home
      {0x23, none, text(extended(79))},   // End
      {0x21, none, text(extended(73))},   // Page Up
      {0x22, none, text(extended(81))},   // Page Down
      {0x2D, none, text(extended(82))},   // Insert
      {0x2E, none, text(extended(83))},   // Delete
      {0x70, none, text(extended(59))},   // F1
      {0x79, none, text(extended(68))},   // F10
      {0x7A, none, text(extended(133))},  // F11
      {0x7B, none, text(extended(134))},  // F12
      {0x41, ctrl, text("\x01")},         // Ctrl+A
      {0x5A, ctrl, text("\x1a")},         // Ctrl+Z
      {0x43, altGr, nothing},             // AltGr+C types a character instead
      {0x58, none, nothing},              // X comes as a character
      {0x20, none, nothing},              // Space too
      {0x62, none, nothing},              // keypad 2 with Num Lock: a character
      {0x10, none, modifier},             // Shift
      {0x11, ctrl, modifier},             // Ctrl
      {0x12, alt, modifier},              // Alt
      {0xA0, none, modifier},             // left Shift
      {0xA5, alt, modifier},              // right Alt
      {0x14, none, nothing},              // Caps Lock
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(keyActionOf(c.virtualKey, c.modifiers), c.expected) << "virtual key " << c.virtualKey;
  }
}

TEST(Win32Keys, CharactersUpTo255AreTheirByteControlCharactersComeFromKeyDown) {
  EXPECT_EQ(keyTextOfCharacter('x'), "x");
  EXPECT_EQ(keyTextOfCharacter(' '), " ");
  EXPECT_EQ(keyTextOfCharacter('~'), "~");
  EXPECT_EQ(keyTextOfCharacter(0xE9), "\xe9");  // e acute, Latin-1
  EXPECT_EQ(keyTextOfCharacter(0xFF), "\xff");
  // Read at key-down already: Enter, Escape, Backspace, Tab, Ctrl+letter.
  for (unsigned control : {0x0Du, 0x1Bu, 0x08u, 0x09u, 0x01u, 0x1Au, 0x0Au, 0x7Fu}) {
    EXPECT_EQ(keyTextOfCharacter(control), "") << control;
  }
  EXPECT_EQ(keyTextOfCharacter(0x20AC), "");  // the euro sign has no byte
  EXPECT_EQ(keyTextOfCharacter(0xD83D), "");  // half of a surrogate pair
}

}  // namespace
}  // namespace spin::win32_keys
