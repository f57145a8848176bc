#include "hosts/wayland/wayland_keys.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <string>

namespace spin {
namespace {

std::string extended(int scanCode) {
  return std::string(1, '\0') + static_cast<char>(scanCode);
}

TEST(WaylandKeys, KeySymbolsGiveThePcKeyTextsOfTheWindow) {
  const auto text = [](std::string t) { return KeyAction{KeyAction::kText, std::move(t)}; };
  const KeyAction modifier{KeyAction::kModifier, {}};
  struct Case {
    xkb_keysym_t symbol;
    bool alt;
    const char* typed;
    KeyAction expected;
  };
  const Case cases[] = {
      {XKB_KEY_Escape, false, "\x1b", text("\x1b")},
      {XKB_KEY_Return, false, "\r", text("\r")},
      {XKB_KEY_KP_Enter, false, "\r", text("\r")},
      {XKB_KEY_BackSpace, false, "\b", text("\b")},
      {XKB_KEY_ISO_Left_Tab, false, "", text("\t")},
      {XKB_KEY_Up, false, "", text(extended(72))},
      {XKB_KEY_Next, false, "", text(extended(81))},
      {XKB_KEY_Delete, false, "\x7f", text(extended(83))},
      {XKB_KEY_F1, false, "", text(extended(59))},
      {XKB_KEY_F10, false, "", text(extended(68))},
      {XKB_KEY_F12, false, "", text(extended(134))},
      // The keypad's second meanings (xkbcommon has chosen them by Num
      // Lock); with Num Lock on, its digits are typed.
      {XKB_KEY_KP_Home, false, "", text(extended(71))},
      {XKB_KEY_KP_7, false, "7", text("7")},
      // Typed characters, as the layout types them; Ctrl+A as its code.
      {XKB_KEY_x, false, "x", text("x")},
      {XKB_KEY_X, false, "X", text("X")},
      {XKB_KEY_a, false, "\x01", text("\x01")},
      {XKB_KEY_equal, false, "=", text("=")},
      {XKB_KEY_eacute, false, "\xc3\xa9", text("\xe9")},
      // No byte for it: nothing.
      {XKB_KEY_EuroSign, false, "\xe2\x82\xac", {}},
      {XKB_KEY_Shift_L, false, "", modifier},
      {XKB_KEY_Control_R, false, "", modifier},
      {XKB_KEY_Alt_L, true, "", modifier},
      // Alt+Enter belongs to the host.
      {XKB_KEY_Return, true, "\r", {KeyAction::kToggleFullscreen, {}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keyActionOf(c.symbol, c.alt, c.typed), c.expected)
        << "symbol 0x" << std::hex << c.symbol;
  }
}

}  // namespace
}  // namespace spin
