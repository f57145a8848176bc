/*
 * Turns the name of a key into the text that key gives: one character for a plain key, a zero and
 * a scan code for an extended one, nothing for a modifier. A single printable character stands for
 * itself, case kept; longer names are looked up in a table without regard to case.
 */
#include "platform/hosts/headless/key_names.h"

#include <array>

#include "platform/text.h"

namespace spin {
namespace {

struct NamedKey {
  std::string_view name;
  int code;  // character, or the scan code of an extended key
  bool extended;
};

constexpr int kNoCharacter = -1;

constexpr std::array<NamedKey, 25> kNamedKeys{{
    {"esc", 27, false},
    {"enter", 13, false},
    {"space", 32, false},
    {"tab", 9, false},
    {"backspace", 8, false},
    {"up", 72, true},
    {"down", 80, true},
    {"left", 75, true},
    {"right", 77, true},
    {"f1", 59, true},
    {"f2", 60, true},
    {"f3", 61, true},
    {"f4", 62, true},
    {"f5", 63, true},
    {"f6", 64, true},
    {"f7", 65, true},
    {"f8", 66, true},
    {"f9", 67, true},
    {"f10", 68, true},
    {"f11", 133, true},
    {"f12", 134, true},
    {"shift", kNoCharacter, false},
    {"ctrl", kNoCharacter, false},
    {"alt", kNoCharacter, false},
    {"escape", 27, false},
}};

}  // namespace

std::optional<std::string> keyTextOfName(std::string_view name) {
  if (name.size() == 1) {
    const auto c = static_cast<unsigned char>(name[0]);
    // A bare blank is refused here; that key goes by the name "space".
    if (c > 32 && c < 127) return std::string(name);
    return std::nullopt;
  }
  const std::string lower = lowerCase(name);
  for (const NamedKey& key : kNamedKeys) {
    if (key.name != lower) continue;
    // A known key without text: the empty string differs from nullopt, which means an unknown
    // name.
    if (key.code == kNoCharacter) return std::string();
    if (!key.extended) return character(key.code);
    // "F1" becomes the two bytes 0 and 59.
    return character(0) + character(key.code);
  }
  return std::nullopt;
}

}  // namespace spin
