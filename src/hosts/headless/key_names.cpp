/*
 * Turns a key name from a script into the text the keyboard delivers for it. Single characters are
 * handled directly; longer names are put in lower case and searched for in a fixed table, whose
 * entries say how the text is built.
 */
#include "hosts/headless/key_names.h"

#include <array>

#include "services/pc_keys.h"
#include "services/text.h"

namespace spin {
namespace {

using namespace pc_keys;

struct NamedKey {
  std::string_view name;
  int code;  // character, or the scan code of an extended key
  bool extended;
};

// Negative, so it cannot be mistaken for a character code.
constexpr int kNoCharacter = -1;

// The size must equal the number of entries: a spare entry would have an empty name and match an
// empty input.
constexpr std::array<NamedKey, 25> kNamedKeys{{
    {"esc", kEscape, false},
    {"enter", kEnter, false},
    {"space", ' ', false},
    {"tab", kTab, false},
    {"backspace", kBackspace, false},
    {"up", kUp, true},
    {"down", kDown, true},
    {"left", kLeft, true},
    {"right", kRight, true},
    {"f1", functionKey(1), true},
    {"f2", functionKey(2), true},
    {"f3", functionKey(3), true},
    {"f4", functionKey(4), true},
    {"f5", functionKey(5), true},
    {"f6", functionKey(6), true},
    {"f7", functionKey(7), true},
    {"f8", functionKey(8), true},
    {"f9", functionKey(9), true},
    {"f10", functionKey(10), true},
    {"f11", functionKey(11), true},
    {"f12", functionKey(12), true},
    {"shift", kNoCharacter, false},
    {"ctrl", kNoCharacter, false},
    {"alt", kNoCharacter, false},
    {"escape", kEscape, false},
}};

}  // namespace

std::optional<std::string> keyTextOfName(std::string_view name) {
  if (name.size() == 1) {
    // Accepts codes 33 to 126 with their case kept, so "A" and "a" differ; a blank must be written
    // as "space".
    const auto c = static_cast<unsigned char>(name[0]);
    if (c > 32 && c < 127) return std::string(name);
    return std::nullopt;
  }
  const std::string lower = lowerCase(name);
  for (const NamedKey& key : kNamedKeys) {
    if (key.name != lower) continue;
    // An empty text is a valid key, unlike nullopt, which means the name is unknown.
    if (key.code == kNoCharacter) return std::string();
    if (!key.extended) return character(key.code);
    return extendedKey(key.code);
  }
  return std::nullopt;
}

}  // namespace spin
