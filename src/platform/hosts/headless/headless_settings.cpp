/*
 * Turns the text of the SPIN_* settings into typed fields of HeadlessSettings.
 * headlessSettingsFrom() looks up one setting after another and stops at the first malformed one,
 * with the message in error. The parsers for clock, keys and shots store their result only after
 * the whole value has been accepted, so a bad value leaves its own field unchanged, while settings
 * read earlier keep their new values. Text that is kept is copied into strings, as the views point
 * into memory owned by the lookup.
 */
#include "platform/hosts/headless/headless_settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/hosts/headless/key_names.h"

namespace spin {
namespace {

constexpr double kSecondsPerDay = 86400.0;

// A plain non-negative decimal number of seconds.
std::optional<double> parseSeconds(std::string_view text) {
  // from_chars accepts a leading minus, so "-0" would otherwise pass as zero.
  if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must use up the whole text: "5s" stops at the s and is refused, while "1e3" is read
  // as 1000.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  // from_chars also reads "inf" and "nan", which are no usable times.
  if (!std::isfinite(value) || value < 0) return std::nullopt;
  return value;
}

std::vector<std::string_view> blankSeparated(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (true) {
    at = text.find_first_not_of(" \t\n", at);
    if (at == std::string_view::npos) break;
    // The last word has no blank after it; npos is then cut down to the end of the text.
    const std::size_t stop = std::min(text.find_first_of(" \t\n", at), text.size());
    words.push_back(text.substr(at, stop - at));
    at = stop;
  }
  return words;
}

bool endsWith(std::string_view text, std::string_view suffix) {
  // Strictly longer than the suffix, so a bare ".png" does not count as a file name.
  return text.size() > suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// Returns false so that a parser can set the message and leave in one statement.
bool fail(std::string& error, std::string_view name, std::string_view problem) {
  error = std::string(name) + ": " + std::string(problem);
  return false;
}

bool parseClock(std::string_view text, HeadlessSettings& settings, std::string& error) {
  const std::size_t plus = text.find('+');
  // Without a plus, substr(0, npos) is the whole text and the step keeps its present value.
  // "100+0.5" gives start 100 and step 0.5; "100+" is refused because the step is empty.
  const auto start = parseSeconds(text.substr(0, plus));
  std::optional<double> step = settings.clockStep;
  if (plus != std::string_view::npos) step = parseSeconds(text.substr(plus + 1));
  if (!start || !step || *start >= kSecondsPerDay) {
    return fail(error, "SPIN_CLOCK",
                "expected START or START+STEP in seconds (START below 86400), got " + quoted(text));
  }
  settings.clockStart = *start;
  settings.clockStep = *step;
  return true;
}

bool parseKeys(std::string_view text, HeadlessSettings& settings, std::string& error) {
  std::vector<ScriptedKey> keys;
  for (std::string_view entry : blankSeparated(text)) {
    // Splits at the first equals sign, so whatever follows, further equals signs included, is
    // looked up as the key name.
    const std::size_t equals = entry.find('=');
    const auto time =
        equals == std::string_view::npos ? std::nullopt : parseSeconds(entry.substr(0, equals));
    if (!time) return fail(error, "SPIN_KEYS", "expected TIME=KEY, got " + quoted(entry));
    const std::string_view name = entry.substr(equals + 1);
    auto keyText = keyTextOfName(name);
    if (!keyText) {
      return fail(error, "SPIN_KEYS", "unknown key " + quoted(name) + " in " + quoted(entry));
    }
    keys.push_back({*time, std::move(*keyText)});
  }
  // Entries may be written in any order. The stable sort keeps keys with the same time in the
  // order they were written, so they still spell the same input.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const ScriptedKey& a, const ScriptedKey& b) { return a.time < b.time; });
  settings.keys = std::move(keys);
  return true;
}

bool parseShots(std::string_view text, HeadlessSettings& settings, std::string& error) {
  std::vector<ScheduledShot> shots;
  for (std::string_view entry : blankSeparated(text)) {
    const std::size_t equals = entry.find('=');
    if (equals == std::string_view::npos) {
      return fail(error, "SPIN_SHOTS", "expected TIME=FILE.png, got " + quoted(entry));
    }
    const std::string_view when = entry.substr(0, equals);
    const std::string_view path = entry.substr(equals + 1);
    ScheduledShot shot;
    shot.path = std::string(path);
    // "end" stands in place of a time; such a shot keeps the default in its time field and is
    // marked by atEnd alone.
    shot.atEnd = when == "end";
    if (!shot.atEnd) {
      const auto time = parseSeconds(when);
      if (!time) {
        return fail(error, "SPIN_SHOTS",
                    "expected a time in seconds or \"end\", got " + quoted(entry));
      }
      shot.time = *time;
    }
    if (!endsWith(path, ".png")) {
      return fail(error, "SPIN_SHOTS", "expected a FILE.png, got " + quoted(entry));
    }
    shots.push_back(std::move(shot));
  }
  // Replaces any earlier list. Shots stay in the order written, unlike keys, which are sorted by
  // time.
  settings.shots = std::move(shots);
  return true;
}

}  // namespace

bool headlessSettingsFrom(const SettingLookup& lookup, HeadlessSettings& settings,
                          std::string& error) {
  // An empty value counts as not set.
  const auto value = [&](const char* name) -> std::optional<std::string_view> {
    const char* text = lookup(name);
    if (text == nullptr || *text == '\0') return std::nullopt;
    return std::string_view(text);
  };
  if (const auto text = value("SPIN_CLOCK"); text && !parseClock(*text, settings, error)) {
    return false;
  }
  if (const auto text = value("SPIN_KEYS"); text && !parseKeys(*text, settings, error)) {
    return false;
  }
  // Any accepted number will do, zero included; when the setting is absent, until keeps the value
  // the caller gave it.
  if (const auto text = value("SPIN_UNTIL")) {
    const auto until = parseSeconds(*text);
    if (!until) return fail(error, "SPIN_UNTIL", "expected seconds, got " + quoted(*text));
    settings.until = *until;
  }
  // Any non-empty path is taken here; whether it can be written shows only when the host opens the
  // file.
  if (const auto text = value("SPIN_TRACE")) settings.tracePath = std::string(*text);
  if (const auto text = value("SPIN_SHOTS"); text && !parseShots(*text, settings, error)) {
    return false;
  }
  if (const auto text = value("SPIN_WAV")) {
    if (!endsWith(*text, ".wav")) {
      return fail(error, "SPIN_WAV", "expected a FILE.wav, got " + quoted(*text));
    }
    settings.wavPath = std::string(*text);
  }
  return true;
}

// Uses the process environment as the lookup; getenv returns null for an unset name, which is what
// the lookup expects.
bool headlessSettingsFromEnvironment(HeadlessSettings& settings, std::string& error) {
  return headlessSettingsFrom([](const char* name) { return std::getenv(name); }, settings, error);
}

}  // namespace spin
