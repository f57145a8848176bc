/*
 * Maps one key press, already resolved by xkbcommon, to a KeyAction. keyActionOf tries the symbols
 * with a meaning of their own, then the table of extended keys, and last the typed text. The order
 * matters: Return and Delete, for example, also type control characters, and would otherwise be
 * taken as plain text.
 */
#include "hosts/wayland/wayland_keys.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <array>
#include <string>

#include "hosts/live/key_texts.h"
#include "services/pc_keys.h"

namespace spin {
namespace {

using namespace pc_keys;

// Several symbols may share a scan code, as Up and the keypad's Up do.
struct ExtendedKey {
  xkb_keysym_t symbol;
  int scanCode;
};

// Keys that give a zero followed by their PC scan code, the keypad's
// second meanings (Num Lock off) among them.
constexpr std::array<ExtendedKey, 32> kExtendedKeys = {{
    {XKB_KEY_Up, kUp},
    {XKB_KEY_Down, kDown},
    {XKB_KEY_Left, kLeft},
    {XKB_KEY_Right, kRight},
    {XKB_KEY_Home, kHome},
    {XKB_KEY_End, kEnd},
    {XKB_KEY_Prior, kPageUp},
    {XKB_KEY_Next, kPageDown},
    {XKB_KEY_Insert, kInsert},
    {XKB_KEY_Delete, kDelete},
    {XKB_KEY_KP_Up, kUp},
    {XKB_KEY_KP_Down, kDown},
    {XKB_KEY_KP_Left, kLeft},
    {XKB_KEY_KP_Right, kRight},
    {XKB_KEY_KP_Home, kHome},
    {XKB_KEY_KP_End, kEnd},
    {XKB_KEY_KP_Prior, kPageUp},
    {XKB_KEY_KP_Next, kPageDown},
    {XKB_KEY_KP_Insert, kInsert},
    {XKB_KEY_KP_Delete, kDelete},
    {XKB_KEY_F1, functionKey(1)},
    {XKB_KEY_F2, functionKey(2)},
    {XKB_KEY_F3, functionKey(3)},
    {XKB_KEY_F4, functionKey(4)},
    {XKB_KEY_F5, functionKey(5)},
    {XKB_KEY_F6, functionKey(6)},
    {XKB_KEY_F7, functionKey(7)},
    {XKB_KEY_F8, functionKey(8)},
    {XKB_KEY_F9, functionKey(9)},
    {XKB_KEY_F10, functionKey(10)},
    {XKB_KEY_F11, functionKey(11)},
    {XKB_KEY_F12, functionKey(12)},
}};

KeyAction text(char c) {
  return {KeyAction::kText, std::string(1, c)};
}

}  // namespace

// alt matters for the two Enter keys only; elsewhere it leaves the result unchanged.
KeyAction keyActionOf(xkb_keysym_t symbol, bool alt, std::string_view typed) {
  switch (symbol) {
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter:
      return alt ? KeyAction{KeyAction::kToggleFullscreen, {}} : text(kEnter);
    case XKB_KEY_Escape:
      return text(kEscape);
    case XKB_KEY_BackSpace:
      return text(kBackspace);
    case XKB_KEY_Tab:
    // Shift+Tab commonly arrives as this symbol, so it gives the same text as Tab.
    case XKB_KEY_ISO_Left_Tab:
      return text(kTab);
    case XKB_KEY_Shift_L:
    case XKB_KEY_Shift_R:
    case XKB_KEY_Control_L:
    case XKB_KEY_Control_R:
    case XKB_KEY_Alt_L:
    case XKB_KEY_Alt_R:
    case XKB_KEY_Meta_L:
    case XKB_KEY_Meta_R:
    case XKB_KEY_ISO_Level3_Shift:
      // A kind of its own, so the caller can tell a bare modifier from a key that types something.
      return {KeyAction::kModifier, {}};
    default:
      break;
  }
  // Searched before the typed text because xkbcommon gives Delete the character 0x7F, which would
  // hide its scan code.
  for (const ExtendedKey& entry : kExtendedKeys) {
    if (entry.symbol == symbol) return {KeyAction::kText, extendedKey(entry.scanCode)};
  }
  std::string bytes = keyBytesOfText(typed);
  // A key whose text converts to nothing gives a default KeyAction.
  if (bytes.empty()) return {};
  return {KeyAction::kText, std::move(bytes)};
}

}  // namespace spin
