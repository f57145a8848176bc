#include "hosts/win32/win32_keys.h"

#include <array>

#include "services/pc_keys.h"

namespace spin::win32_keys {
namespace {

using namespace pc_keys;

// The virtual-key codes of the Windows headers that matter here.
enum VirtualKey : unsigned {
  kVkBack = 0x08,
  kVkTab = 0x09,
  kVkReturn = 0x0D,
  kVkShift = 0x10,
  kVkControl = 0x11,
  kVkMenu = 0x12,
  kVkEscape = 0x1B,
  kVkPrior = 0x21,
  kVkNext = 0x22,
  kVkEnd = 0x23,
  kVkHome = 0x24,
  kVkLeft = 0x25,
  kVkUp = 0x26,
  kVkRight = 0x27,
  kVkDown = 0x28,
  kVkInsert = 0x2D,
  kVkDelete = 0x2E,
  kVkA = 0x41,
  kVkZ = 0x5A,
  kVkF1 = 0x70,
  kVkF12 = 0x7B,
  kVkLeftShift = 0xA0,
  kVkRightMenu = 0xA5,
};

struct ExtendedKey {
  unsigned virtualKey;
  int scanCode;
};

// Keys that give a zero followed by their PC scan code. With Num Lock off
// the keypad sends these same codes, so it needs no table of its own.
constexpr std::array<ExtendedKey, 10> kExtendedKeys = {{
    {kVkUp, kUp},
    {kVkDown, kDown},
    {kVkLeft, kLeft},
    {kVkRight, kRight},
    {kVkHome, kHome},
    {kVkEnd, kEnd},
    {kVkPrior, kPageUp},
    {kVkNext, kPageDown},
    {kVkInsert, kInsert},
    {kVkDelete, kDelete},
}};

}  // namespace

KeyAction keyActionOf(unsigned virtualKey, Modifiers modifiers) {
  switch (virtualKey) {
    case kVkReturn:
      return modifiers.alt ? KeyAction{KeyAction::kToggleFullscreen, {}}
                           : KeyAction::character(kEnter);
    case kVkEscape:
      return KeyAction::character(kEscape);
    case kVkBack:
      return KeyAction::character(kBackspace);
    case kVkTab:
      return KeyAction::character(kTab);
    case kVkShift:
    case kVkControl:
    case kVkMenu:
      return {KeyAction::kModifier, {}};
    default:
      break;
  }
  if (virtualKey >= kVkLeftShift && virtualKey <= kVkRightMenu) return {KeyAction::kModifier, {}};
  if (virtualKey >= kVkF1 && virtualKey <= kVkF12) {
    return KeyAction::scanCode(functionKey(static_cast<int>(virtualKey - kVkF1) + 1));
  }
  for (const ExtendedKey& entry : kExtendedKeys) {
    if (entry.virtualKey == virtualKey) return KeyAction::scanCode(entry.scanCode);
  }
  // Ctrl with a letter types its control code (AltGr is Ctrl with Alt).
  if (modifiers.ctrl && !modifiers.alt && virtualKey >= kVkA && virtualKey <= kVkZ) {
    return KeyAction::character(static_cast<char>(virtualKey - kVkA + 1));
  }
  return {};
}

std::string keyTextOfCharacter(unsigned codeUnit) {
  if (codeUnit < 0x20 || codeUnit == 0x7F || codeUnit > 0xFF) return {};
  return std::string(1, static_cast<char>(codeUnit));
}

}  // namespace spin::win32_keys
