/*
 * Turns the text settings of a scripted run into values: a key name into the text its press
 * delivers, a list of TIME=KEY entries into presses in time order, and START+STEP into two
 * numbers. The list parser looks up each name through the same function that serves single names.
 * Both parsers collect into locals and write their results only after the whole text has passed,
 * so on failure the caller's values stay as they were and only problem is set.
 */
#include "hosts/timeline/key_script.h"

#include <algorithm>
#include <array>

#include "hosts/capture/capture_settings.h"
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

// Marks a known name whose press gives an empty text, as opposed to an unknown name, which gives
// nullopt.
constexpr int kNoCharacter = -1;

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

// A single character stands for itself and keeps its case, while longer names match in any case:
// "A" gives "A", but "Esc" and "ESC" both find "esc".
std::optional<std::string> keyTextOfName(std::string_view name) {
  if (name.size() == 1) {
    const auto c = static_cast<unsigned char>(name[0]);
    // Accepts 33 to 126, printable ASCII without the blank. A blank separates entries in a script,
    // so it has to be written as "space".
    if (c > 32 && c < 127) return std::string(name);
    return std::nullopt;
  }
  const std::string lower = lowerCase(name);
  for (const NamedKey& key : kNamedKeys) {
    if (key.name != lower) continue;
    if (key.code == kNoCharacter) return std::string();
    if (!key.extended) return character(key.code);
    return extendedKey(key.code);
  }
  return std::nullopt;
}

bool parseKeyScript(std::string_view text, std::vector<ScriptedKey>& keys, std::string& problem) {
  using namespace setting_text;
  std::vector<ScriptedKey> parsed;
  for (std::string_view entry : blankSeparated(text)) {
    // The first = splits the entry, so "2==" presses the = key at 2 seconds.
    const std::size_t equals = entry.find('=');
    const auto time =
        equals == std::string_view::npos ? std::nullopt : parseSeconds(entry.substr(0, equals));
    // Also catches an entry without =, so equals + 1 below is never computed from npos.
    if (!time) {
      problem = "expected TIME=KEY, got " + quoted(entry);
      return false;
    }
    const std::string_view name = entry.substr(equals + 1);
    auto keyText = keyTextOfName(name);
    if (!keyText) {
      problem = "unknown key " + quoted(name) + " in " + quoted(entry);
      return false;
    }
    parsed.push_back({*time, std::move(*keyText)});
  }
  // Stable, so presses with equal times keep the order they were written in. ScriptedKeyboard
  // walks the list once from the front and would deliver keys late if it were unsorted.
  std::stable_sort(parsed.begin(), parsed.end(),
                   [](const ScriptedKey& a, const ScriptedKey& b) { return a.time < b.time; });
  keys = std::move(parsed);
  return true;
}

// step is read as well as written: a text without a plus keeps the caller's step, which must still
// pass the check for the shortest step.
bool parseClockSetting(std::string_view text, double& start, double& step, std::string& problem) {
  using namespace setting_text;
  constexpr double kSecondsPerDay = 86400.0;
  const std::size_t plus = text.find('+');
  // Without a plus, substr(0, npos) is the whole text.
  const auto startValue = parseSeconds(text.substr(0, plus));
  std::optional<double> stepValue = step;
  if (plus != std::string_view::npos) stepValue = parseSeconds(text.substr(plus + 1));
  if (!startValue || !stepValue || *startValue >= kSecondsPerDay) {
    problem = "expected START or START+STEP in seconds (START below 86400), got " + quoted(text);
    return false;
  }
  // Virtual time moves only at clock readings: a smaller step would keep
  // a run from ever reaching its end.
  constexpr double kShortestStep = 1e-6;
  if (*stepValue < kShortestStep) {
    problem = "a STEP of at least 0.000001 seconds is needed for time to pass, got " + quoted(text);
    return false;
  }
  start = *startValue;
  step = *stepValue;
  return true;
}

}  // namespace spin
