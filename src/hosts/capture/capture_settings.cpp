/*
 * Turns text settings into CaptureSettings and lists the output files they name.
 * captureSettingsFromEnvironment passes getenv as the lookup to captureSettingsFrom, which takes
 * the shots, then the sound file, then the video, and stops at the first bad value with a message
 * in error. The setting_text helpers do the strict parsing and word the messages. The run's end is
 * parsed apart from these, through runEndSetting, and outputsOf works on settings already filled.
 */
#include "hosts/capture/capture_settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>

#include "hosts/capture/host_messages.h"
#include "hosts/capture/output_file.h"
#include "hosts/capture/sound_file.h"

namespace spin {
namespace setting_text {

// A variable set to nothing counts as unset. The view borrows the lookup's text, so copy whatever
// must outlive it.
std::optional<std::string_view> valueOf(const SettingLookup& lookup, const char* name) {
  const char* text = lookup(name);
  if (text == nullptr || *text == '\0') return std::nullopt;
  return std::string_view(text);
}

// The whole text must be one unsigned number: "2.5" and "1e3" pass, "5s" fails because parsing
// stops before the end, and "-0" fails on its sign.
std::optional<double> parseSeconds(std::string_view text) {
  if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  // from_chars also accepts "inf" and "nan", which are refused here.
  if (!std::isfinite(value) || value < 0) return std::nullopt;
  return value;
}

std::vector<std::string_view> blankSeparated(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (true) {
    at = text.find_first_not_of(" \t\n", at);
    if (at == std::string_view::npos) break;
    // The last word has no blank after it, so npos is clamped to the text's size.
    const std::size_t stop = std::min(text.find_first_of(" \t\n", at), text.size());
    words.push_back(text.substr(at, stop - at));
    at = stop;
  }
  return words;
}

bool endsWith(std::string_view text, std::string_view suffix) {
  // The strict comparison refuses a bare ".png" with no name before it; case matters too.
  return text.size() > suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Backing up over UTF-8 continuation bytes can leave the excerpt a little under kLongestQuote; the
// byte count given is that of the full text.
std::string quoted(std::string_view text) {
  if (text.size() <= kLongestQuote) return "\"" + std::string(text) + "\"";
  // Cut at the start of a character, not inside one.
  std::size_t cut = kLongestQuote;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) --cut;
  return "\"" + std::string(text.substr(0, cut)) + "...\" (" + std::to_string(text.size()) +
         " bytes)";
}

// Returns false so that a caller can set the message and leave in one statement.
bool fail(std::string& error, std::string_view name, std::string_view problem) {
  error = std::string(name) + ": " + std::string(problem);
  return false;
}

}  // namespace setting_text

namespace {

using namespace setting_text;

// Entries gather in a local list, so one bad entry leaves settings.shots as it was.
bool parseShots(std::string_view text, CaptureSettings& settings, std::string& error) {
  std::vector<ScheduledShot> shots;
  for (std::string_view entry : blankSeparated(text)) {
    // The first '=' splits the entry, so "2=a=b.png" is time 2 and path "a=b.png".
    const std::size_t equals = entry.find('=');
    if (equals == std::string_view::npos) {
      return fail(error, "SPIN_SHOTS", "expected TIME=FILE.png, got " + quoted(entry));
    }
    const std::string_view when = entry.substr(0, equals);
    const std::string_view path = entry.substr(equals + 1);
    ScheduledShot shot;
    shot.path = std::string(path);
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
  settings.shots = std::move(shots);
  return true;
}

// "a FILE.wav, FILE.flac or FILE.ogg", from the extensions the writer knows.
std::string soundFileNames() {
  return "a " + namesInWords(kSoundFileExtensions, [](std::string_view extension) {
           return "FILE" + std::string(extension);
         });
}

}  // namespace

std::optional<double> parseRunEnd(std::string_view text) {
  const auto until = setting_text::parseSeconds(text);
  if (!until || *until > kLatestEnd) return std::nullopt;
  return until;
}

// On failure until keeps its earlier value.
bool runEndSetting(std::string_view text, double& until, std::string& error) {
  const auto value = parseRunEnd(text);
  if (!value) {
    return setting_text::fail(
        error, "SPIN_UNTIL",
        "expected seconds up to 1000000000, got " + setting_text::quoted(text));
  }
  until = *value;
  return true;
}

// A false return can leave settings partly filled: with a bad SPIN_WAV, the shots are already
// stored.
bool captureSettingsFrom(const SettingLookup& lookup, CaptureSettings& settings,
                         std::string& error) {
  if (const auto text = valueOf(lookup, "SPIN_SHOTS");
      text && !parseShots(*text, settings, error)) {
    return false;
  }
  if (const auto text = valueOf(lookup, "SPIN_WAV")) {
    if (!isSoundFileName(*text)) {
      return fail(error, "SPIN_WAV", "expected " + soundFileNames() + ", got " + quoted(*text));
    }
    settings.wavPath = std::string(*text);
  }
  return videoSettingsFrom(lookup, settings.video, error);
}

// Each shot gives its own entry, even when paths repeat; an empty sound or video path gives none.
std::vector<NamedOutput> outputsOf(const CaptureSettings& settings) {
  std::vector<NamedOutput> outputs;
  for (const ScheduledShot& shot : settings.shots) outputs.push_back({"SPIN_SHOTS", shot.path});
  // WAV and FLAC write their sizes at the start once the sound is done, MP4
  // its index: those cannot go into a pipe.
  if (!settings.wavPath.empty()) {
    outputs.push_back({"SPIN_WAV", settings.wavPath, endsWith(settings.wavPath, ".ogg")});
  }
  if (!settings.video.path.empty()) {
    outputs.push_back(
        {"SPIN_VIDEO", settings.video.path, settings.video.format != VideoFormat::kMp4});
  }
  return outputs;
}

bool captureSettingsFromEnvironment(CaptureSettings& settings, std::string& error) {
  return captureSettingsFrom([](const char* name) { return std::getenv(name); }, settings, error);
}

}  // namespace spin
