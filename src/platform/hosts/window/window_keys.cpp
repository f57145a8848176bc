#include "platform/hosts/window/window_keys.h"

#include <array>

namespace spin {
namespace {

struct ExtendedKey {
  SDL_Keycode key;
  char scanCode;
};

// Keys that give a zero followed by their PC scan code.
constexpr std::array<ExtendedKey, 22> kExtendedKeys = {{
    {SDLK_UP, 72},         {SDLK_DOWN, 80},       {SDLK_LEFT, 75},   {SDLK_RIGHT, 77},
    {SDLK_HOME, 71},       {SDLK_END, 79},        {SDLK_PAGEUP, 73}, {SDLK_PAGEDOWN, 81},
    {SDLK_INSERT, 82},     {SDLK_DELETE, 83},     {SDLK_F1, 59},     {SDLK_F2, 60},
    {SDLK_F3, 61},         {SDLK_F4, 62},         {SDLK_F5, 63},     {SDLK_F6, 64},
    {SDLK_F7, 65},         {SDLK_F8, 66},         {SDLK_F9, 67},     {SDLK_F10, 68},
    {SDLK_F11, char(133)}, {SDLK_F12, char(134)},
}};

// The keypad's second meanings when Num Lock is off.
constexpr std::array<ExtendedKey, 10> kKeypadKeys = {{
    {SDLK_KP_8, 72},
    {SDLK_KP_2, 80},
    {SDLK_KP_4, 75},
    {SDLK_KP_6, 77},
    {SDLK_KP_7, 71},
    {SDLK_KP_1, 79},
    {SDLK_KP_9, 73},
    {SDLK_KP_3, 81},
    {SDLK_KP_0, 82},
    {SDLK_KP_PERIOD, 83},
}};

KeyAction text(char c) {
  return {KeyAction::kText, std::string(1, c)};
}

KeyAction extended(char scanCode) {
  std::string key(2, '\0');
  key[1] = scanCode;
  return {KeyAction::kText, key};
}

}  // namespace

KeyAction keyActionOf(SDL_Keycode key, Uint16 modifiers) {
  const bool alt = (modifiers & KMOD_ALT) != 0;
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return alt ? KeyAction{KeyAction::kToggleFullscreen, {}} : text(13);
    case SDLK_ESCAPE:
      return text(27);
    case SDLK_BACKSPACE:
      return text(8);
    case SDLK_TAB:
      return text(9);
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
  for (const ExtendedKey& entry : kExtendedKeys) {
    if (entry.key == key) return extended(entry.scanCode);
  }
  if ((modifiers & KMOD_NUM) == 0) {
    for (const ExtendedKey& entry : kKeypadKeys) {
      if (entry.key == key) return extended(entry.scanCode);
    }
  }
  // Ctrl with a letter types its control code; no text input comes for it.
  if (ctrl && !alt && key >= SDLK_a && key <= SDLK_z) {
    return text(static_cast<char>(key - SDLK_a + 1));
  }
  return {};
}

std::string keyBytesOfText(std::string_view utf8) {
  std::string bytes;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      bytes += static_cast<char>(lead);
    } else if ((lead & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
      const int code = ((lead & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
      if (code < 256) bytes += static_cast<char>(code);
      ++i;
    }
    // Longer sequences have no byte of their own; their continuation bytes
    // (0x80..0xBF) and leads are skipped by the loop.
  }
  return bytes;
}

}  // namespace spin
