/*
 * Runs the settings check on values held in a map and compares the verdict and the message it
 * gives. Each case passes through check(), which wraps the map in a lookup function, so a test
 * names just the settings it wants to be set. Two further tests go to the parts beneath: the
 * spellings a switch takes, and how a long value is shortened when a message quotes it.
 */
#include "hosts/capture/settings_reader.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace spin {
namespace {

using Settings = std::map<std::string, std::string>;

bool check(const Settings& settings, std::string& error) {
  return checkEverySetting(
      [&](const char* name) {
        const auto found = settings.find(name);
        // A name absent from the map answers nullptr. The pointer of a found one belongs to the
        // map, which stays alive and unchanged for the whole call.
        return found == settings.end() ? nullptr : found->second.c_str();
      },
      error);
}

TEST(SettingsReader, EverySetValueIsCheckedWhateverTheHostReads) {
  struct Case {
    Settings settings;
    const char* errorStart;  // nullptr: accepted
  };
  const std::vector<Case> cases{
      {{}, nullptr},
      {{{"SPIN_SOUND", "0"}, {"SPIN_FPS", "0"}, {"SPIN_DISPLAY", "2"}}, nullptr},
      {{{"SPIN_SOUND", "Off"}, {"SPIN_DEBUG_TIMING", "on"}}, nullptr},
      {{{"SPIN_SOUND", "no"}}, "SPIN_SOUND: expected 0 or off, 1 or on"},
      {{{"SPIN_SOUND", "-1"}}, "SPIN_SOUND:"},
      {{{"SPIN_SOUND", " 0"}}, "SPIN_SOUND:"},
      {{{"SPIN_DEBUG_TIMING", "yes"}}, "SPIN_DEBUG_TIMING:"},
      {{{"SPIN_FPS", "1001"}}, "SPIN_FPS: expected frames per second"},
      {{{"SPIN_DISPLAY", "-1"}}, "SPIN_DISPLAY: expected a monitor's number"},
      // An output's name, on a Wayland desktop only.
      {{{"SPIN_DISPLAY", "HEADLESS-2"}}, "SPIN_DISPLAY: expected a monitor's number"},
      {{{"SPIN_DISPLAY", "HEADLESS-2"}, {"WAYLAND_DISPLAY", "wayland-1"}}, nullptr},
      {{{"SPIN_DISPLAY", "DP 1"}, {"WAYLAND_DISPLAY", "wayland-1"}}, "SPIN_DISPLAY:"},
      // The headless host's settings, set for another host.
      {{{"SPIN_CLOCK", "abc"}}, "SPIN_CLOCK: expected START"},
      {{{"SPIN_KEYS", "1=nokey"}}, "SPIN_KEYS: unknown key"},
      {{{"SPIN_UNTIL", "-5"}}, "SPIN_UNTIL: expected seconds up to 1000000000"},
      {{{"SPIN_UNTIL", "1000000000"}}, nullptr},
      {{{"SPIN_UNTIL", "1000000001"}}, "SPIN_UNTIL:"},
      {{{"SPIN_TRACE", "/nonexistent/t"}}, "SPIN_TRACE: cannot create \"/nonexistent/t\""},
      // SPIN_VIDEO's companions without a recording.
      {{{"SPIN_VIDEO_FPS", "abc"}}, "SPIN_VIDEO_FPS: expected a whole number"},
      {{{"SPIN_VIDEO_SCALE", "9"}}, "SPIN_VIDEO_SCALE: expected a whole number from 1 to 4"},
      {{{"SPIN_VIDEO_START", "-5"}}, "SPIN_VIDEO_START: expected seconds"},
      {{{"SPIN_VIDEO_FPS", "30"}, {"SPIN_VIDEO_SCALE", "2"}, {"SPIN_VIDEO_START", "5"}}, nullptr},
      {{{"SPIN_SHOTS", "x"}}, "SPIN_SHOTS: expected TIME=FILE.png"},
      {{{"SPIN_WAV", "a.mp3"}}, "SPIN_WAV: expected a FILE.wav"},
  };
  for (const Case& c : cases) {
    std::string error;
    // The map is ordered, so a failing case is labelled by its alphabetically first setting:
    // SPIN_DISPLAY for a case that also sets WAYLAND_DISPLAY. An empty map has no first entry to
    // read.
    const std::string what = c.settings.empty() ? "(none)" : c.settings.begin()->first;
    EXPECT_EQ(check(c.settings, error), c.errorStart == nullptr) << what << ": " << error;
    if (c.errorStart != nullptr) {
      // rfind from position 0 can match at the start only, which makes this a prefix test.
      EXPECT_EQ(error.rfind(c.errorStart, 0), 0u) << error;
    }
  }
}

TEST(SettingsReader, SwitchesReadBothSpellings) {
  EXPECT_EQ(parseSwitch("0"), false);
  EXPECT_EQ(parseSwitch("OFF"), false);
  EXPECT_EQ(parseSwitch("1"), true);
  EXPECT_EQ(parseSwitch("on"), true);
  // An unknown spelling is told apart from off: it gives no value instead of false.
  EXPECT_EQ(parseSwitch("false"), std::nullopt);
  EXPECT_EQ(parseSwitch(""), std::nullopt);
}

TEST(SettingsReader, ALongValueIsCutInItsMessage) {
  const std::string word(120000, 'x');
  std::string error;
  ASSERT_FALSE(check({{"SPIN_KEYS", "1=" + word}}, error));
  // Both quotes of the entry are cut: the key and the entry it stands in.
  EXPECT_LT(error.size(), 450u) << error.substr(0, 450);
  // The size named is the key's alone; the entry with its "1=" has 120002 bytes.
  EXPECT_NE(error.find("(120000 bytes)"), std::string::npos) << error.substr(0, 450);
  // A cut never splits a character of more than one byte.
  const std::size_t before = setting_text::kLongestQuote - 1;
  const std::string wide = std::string(before, 'a') + "\xc3\xa9" + std::string(300, 'b');
  // The two-byte character would begin on the last byte that still fits, so it is dropped whole:
  // the opening quote and the a's are followed directly by a dot.
  EXPECT_EQ(setting_text::quoted(wide).substr(0, before + 2),
            "\"" + std::string(before, 'a') + ".");
}

}  // namespace
}  // namespace spin
