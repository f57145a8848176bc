#include "hosts/web/dom_keys.h"

#include <array>

#include "services/pc_keys.h"

namespace spin {
namespace {

using namespace pc_keys;

struct NamedKey {
  std::string_view name;
  int scanCode;
};

// Keys that give a zero followed by their PC scan code. The keypad's
// second meanings arrive under these names when Num Lock is off.
constexpr std::array<NamedKey, 22> kExtendedKeys = {{
    {"ArrowUp", kUp},         {"ArrowDown", kDown},     {"ArrowLeft", kLeft},
    {"ArrowRight", kRight},   {"Home", kHome},          {"End", kEnd},
    {"PageUp", kPageUp},      {"PageDown", kPageDown},  {"Insert", kInsert},
    {"Delete", kDelete},      {"F1", functionKey(1)},   {"F2", functionKey(2)},
    {"F3", functionKey(3)},   {"F4", functionKey(4)},   {"F5", functionKey(5)},
    {"F6", functionKey(6)},   {"F7", functionKey(7)},   {"F8", functionKey(8)},
    {"F9", functionKey(9)},   {"F10", functionKey(10)}, {"F11", functionKey(11)},
    {"F12", functionKey(12)},
}};

DomKeyAction text(char c) {
  return {DomKeyAction::kText, std::string(1, c)};
}

// The one character of a key, when it has a byte of its own (up to 255).
int singleCharacter(std::string_view utf8) {
  if (utf8.size() == 1) {
    const auto c = static_cast<unsigned char>(utf8[0]);
    return c >= 0x20 && c < 0x7F ? c : -1;
  }
  if (utf8.size() == 2) {
    const auto lead = static_cast<unsigned char>(utf8[0]);
    const auto next = static_cast<unsigned char>(utf8[1]);
    if ((lead & 0xE0) != 0xC0 || (next & 0xC0) != 0x80) return -1;
    const int code = ((lead & 0x1F) << 6) | (next & 0x3F);
    return code >= 0xA0 && code < 256 ? code : -1;
  }
  return -1;
}

}  // namespace

DomKeyAction domKeyAction(const DomKeyEvent& event) {
  const std::string_view key = event.key;
  if (key == "Enter") return event.alt ? DomKeyAction{} : text(kEnter);
  if (key == "Escape") return text(kEscape);
  if (key == "Backspace") return text(kBackspace);
  if (key == "Tab") return text(kTab);
  if (key == "Shift" || key == "Control" || key == "Alt" || key == "AltGraph") {
    // Held down, a modifier repeats; only its first press ends a wait.
    return event.repeat ? DomKeyAction{} : DomKeyAction{DomKeyAction::kModifier, {}};
  }
  for (const NamedKey& entry : kExtendedKeys) {
    if (entry.name == key) return {DomKeyAction::kText, extendedKey(entry.scanCode)};
  }
  const int c = singleCharacter(key);
  if (c < 0) return {};
  // Ctrl with a letter types its control code (Ctrl with Alt is AltGr on
  // many layouts, which types the character shown).
  if (event.ctrl && !event.alt) {
    if (c >= 'a' && c <= 'z') return text(static_cast<char>(c - 'a' + 1));
    if (c >= 'A' && c <= 'Z') return text(static_cast<char>(c - 'A' + 1));
  }
  return text(static_cast<char>(c));
}

}  // namespace spin
