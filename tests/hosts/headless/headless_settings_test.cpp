/*
 * Checks how the SPIN_ variables become HeadlessSettings, and how key names become the texts a
 * program reads. parse() feeds headlessSettingsFrom from a map instead of the real environment, so
 * the tests neither depend on the process's variables nor change them. A good value fills the
 * settings; a bad one gives ok == false and a single line that starts with the variable's name.
 */
#include "hosts/headless/headless_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "hosts/timeline/key_script.h"

namespace spin {
namespace {

using Variables = std::map<std::string, std::string>;

struct Parsed {
  bool ok = false;
  HeadlessSettings settings;
  std::string error;
};

// The lookup answers as getenv does, with null for a name that is not set. The pointers it hands
// out point into the map's strings, which outlive the call.
Parsed parse(const Variables& variables) {
  Parsed parsed;
  parsed.ok = headlessSettingsFrom(
      [&](const char* name) -> const char* {
        const auto it = variables.find(name);
        return it == variables.end() ? nullptr : it->second.c_str();
      },
      parsed.settings, parsed.error);
  return parsed;
}

TEST(HeadlessSettings, DefaultsWhenNothingIsSet) {
  const Parsed parsed = parse({});
  ASSERT_TRUE(parsed.ok);
  EXPECT_EQ(parsed.settings.clockStart, 43200.0);
  EXPECT_EQ(parsed.settings.clockStep, 0.001);
  EXPECT_EQ(parsed.settings.until, 60.0);
  EXPECT_TRUE(parsed.settings.keys.empty());
  EXPECT_TRUE(parsed.settings.shots.empty());
  EXPECT_EQ(parsed.settings.tracePath, "");
  EXPECT_EQ(parsed.settings.wavPath, "");
}

TEST(HeadlessSettings, ClockStartAndStep) {
  Parsed parsed = parse({{"SPIN_CLOCK", "100.5"}});
  ASSERT_TRUE(parsed.ok);
  EXPECT_EQ(parsed.settings.clockStart, 100.5);
  EXPECT_EQ(parsed.settings.clockStep, 0.001);

  // The smallest step and the latest end that are accepted. The malformed values 0.0000009 and
  // 1000000000.5 lie just beyond them, so the two tests together fix both limits.
  parsed = parse({{"SPIN_CLOCK", "0+0.000001"}, {"SPIN_UNTIL", "1000000000"}});
  ASSERT_TRUE(parsed.ok) << parsed.error;
  EXPECT_EQ(parsed.settings.clockStep, 1e-6);
  EXPECT_EQ(parsed.settings.until, 1e9);

  parsed = parse({{"SPIN_CLOCK", "86399.99+0.25"}, {"SPIN_UNTIL", "2.5"}});
  ASSERT_TRUE(parsed.ok);
  EXPECT_EQ(parsed.settings.clockStart, 86399.99);
  EXPECT_EQ(parsed.settings.clockStep, 0.25);
  EXPECT_EQ(parsed.settings.until, 2.5);
}

// The entries are given out of order and split by runs of blanks or a tab. In "1==" the first sign
// ends the time and the second is the key itself; "F12" shows that a named key may be written in
// capitals.
TEST(HeadlessSettings, KeysInTimeOrderWithTheirTexts) {
  const Parsed parsed =
      parse({{"SPIN_KEYS", "  2=esc 0.5=x 1==  1.5=shift 3=F12\t4=up 5=space 6=enter"}});
  ASSERT_TRUE(parsed.ok) << parsed.error;
  const std::vector<ScriptedKey>& keys = parsed.settings.keys;
  ASSERT_EQ(keys.size(), 8u);
  // Function and arrow keys are two characters, a zero and a code. The explicit length of 2 is
  // needed because a string made from the bare literal would stop at the zero.
  const std::vector<std::pair<double, std::string>> expected{{0.5, "x"},
                                                             {1.0, "="},
                                                             {1.5, ""},
                                                             {2.0, "\x1b"},
                                                             {3.0, std::string("\0\x86", 2)},
                                                             {4.0, std::string("\0H", 2)},
                                                             {5.0, " "},
                                                             {6.0, "\r"}};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(keys[i].time, expected[i].first) << i;
    EXPECT_EQ(keys[i].text, expected[i].second) << i;
  }
}

// An empty text is a valid answer, for a modifier pressed alone; an unknown name gives no value at
// all. Callers must therefore test has_value() and not whether the text is empty.
TEST(KeyNames, TextsOfNamedKeys) {
  const std::vector<std::pair<const char*, std::string>> cases{
      {"esc", "\x1b"},
      {"enter", "\r"},
      {"backspace", "\b"},
      {"tab", "\t"},
      {"space", " "},
      {"up", std::string("\0\x48", 2)},
      {"down", std::string("\0\x50", 2)},
      {"left", std::string("\0\x4b", 2)},
      {"right", std::string("\0\x4d", 2)},
      {"f1", std::string("\0\x3b", 2)},
      {"f10", std::string("\0\x44", 2)},
      {"f11", std::string("\0\x85", 2)},
      {"ctrl", ""},
      {"alt", ""},
      {"Q", "Q"},
      {"~", "~"},
  };
  for (const auto& [name, text] : cases) {
    const auto found = keyTextOfName(name);
    ASSERT_TRUE(found.has_value()) << name;
    EXPECT_EQ(*found, text) << name;
  }
  // Names must match whole, so "escc" is not "esc", and a single character counts as a key only if
  // it is printable ASCII: 0x01 and 0xE4 are refused.
  for (const char* unknown : {"", "f13", "f0", "escc", "\x01", "\xe4"}) {
    EXPECT_FALSE(keyTextOfName(unknown).has_value()) << unknown;
  }
}

TEST(HeadlessSettings, ShotsAtTimesAndAtTheEnd) {
  const Parsed parsed = parse({{"SPIN_SHOTS", "4.5=a.png end=out/b.png 0=c.png"}});
  ASSERT_TRUE(parsed.ok) << parsed.error;
  // Unlike the keys, shots stay in the order they were written: 4.5 s, the end, then 0 s.
  const std::vector<ScheduledShot>& shots = parsed.settings.shots;
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(shots[0].time, 4.5);
  EXPECT_FALSE(shots[0].atEnd);
  EXPECT_EQ(shots[0].path, "a.png");
  EXPECT_TRUE(shots[1].atEnd);
  EXPECT_EQ(shots[1].path, "out/b.png");
  EXPECT_EQ(shots[2].time, 0.0);
}

// The values cover missing parts, numbers out of range, trailing characters, "inf" and "nan", and
// wrong file extensions. 86400 is refused as a start because the last second of a day begins at
// 86399.
TEST(HeadlessSettings, MalformedValuesGiveOneLineNamingTheSetting) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"SPIN_CLOCK", "noon"},
      {"SPIN_CLOCK", "43200+"},
      {"SPIN_CLOCK", "+0.1"},
      {"SPIN_CLOCK", "-5"},
      {"SPIN_CLOCK", "86400"},
      {"SPIN_CLOCK", "1+2+3"},
      {"SPIN_CLOCK", "inf"},
      {"SPIN_CLOCK", "43200+0"},
      {"SPIN_CLOCK", "1+1e-9"},
      {"SPIN_CLOCK", "1+0.0000009"},
      {"SPIN_UNTIL", "1e15"},
      {"SPIN_UNTIL", "1000000000.5"},
      {"SPIN_KEYS", "x"},
      {"SPIN_KEYS", "1=x 2"},
      {"SPIN_KEYS", "=x"},
      {"SPIN_KEYS", "-1=x"},
      {"SPIN_KEYS", "1=xy"},
      {"SPIN_KEYS", "1="},
      {"SPIN_KEYS", "1s=x"},
      {"SPIN_UNTIL", "forever"},
      {"SPIN_UNTIL", "-1"},
      {"SPIN_UNTIL", "nan"},
      {"SPIN_SHOTS", "1=a.bmp"},
      {"SPIN_SHOTS", "a.png"},
      {"SPIN_SHOTS", "later=a.png"},
      {"SPIN_SHOTS", "1=.png"},
      {"SPIN_WAV", "out.mp3"},
  };
  for (const auto& [name, value] : cases) {
    const Parsed parsed = parse({{name, value}});
    EXPECT_FALSE(parsed.ok) << name << "=" << value;
    // rfind with position 0 can match only at the start, so this asks whether the error begins
    // with the variable's name.
    EXPECT_EQ(parsed.error.rfind(name + ": ", 0), 0u) << parsed.error;
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
  }
}

// A variable can be set to nothing, and then the lookup gives "" and not null; the defaults must
// hold in that case too.
TEST(HeadlessSettings, EmptyValuesCountAsNotSet) {
  const Parsed parsed = parse({{"SPIN_CLOCK", ""}, {"SPIN_UNTIL", ""}, {"SPIN_WAV", ""}});
  ASSERT_TRUE(parsed.ok);
  EXPECT_EQ(parsed.settings.clockStart, 43200.0);
  EXPECT_EQ(parsed.settings.until, 60.0);
}

}  // namespace
}  // namespace spin
