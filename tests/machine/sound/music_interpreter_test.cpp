/*
 * Plays short melody texts through MusicInterpreter into a recording sink and compares the exact
 * sequence of tones, rests and waits. Each play() call makes a new interpreter and feeds it all
 * the given texts, so settings carry over within a call but not between calls. The expected values
 * follow integer arithmetic: a duration in units from tempo and length, split into tone and rest,
 * then turned into ticks.
 */
#include "machine/sound/music_interpreter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "services/errors.h"

namespace spin {
namespace {

// What the interpreter hands its player, in order; a wait shows as a tone
// of frequency -1.
class RecordingSink final : public ToneSink {
 public:
  void enqueue(const Tone& tone) override { events.push_back(tone); }
  void waitUntilNearlyDone() override { events.push_back(kWait); }
  void silence() override {}
  static constexpr Tone kWait{-1, 0};
  std::vector<Tone> events;
};

// Ticks of u units: u + u div 2.
std::int32_t ticks(int units) {
  // The half is cut off: 5 units are 7 ticks and 87 units are 130.
  return units + units / 2;
}

std::vector<Tone> play(std::initializer_list<std::string> texts) {
  RecordingSink sink;
  MusicInterpreter music(sink);
  for (const std::string& text : texts) music.playMusic(text);
  return sink.events;
}

TEST(MusicInterpreter, MelodySetUpGivesOneShortToneWithoutRest) {
  // D = 96000 div (250 * 64) = 6 units; tone 6 * 7 div 8 = 5 units, rest 0.
  // F in octave 1: 5588 / 32 = 174.6 -> 175 Hz.
  EXPECT_EQ(play({"mbmnt250l64", "o1f"}), (std::vector<Tone>{{175, 7}}));
}

TEST(MusicInterpreter, NoteFrequenciesAcrossOctaves) {
  // The highest octave, number 6, from C to B; the lower ones are derived from it by halving.
  const double top[12] = {4186, 4435, 4699, 4978, 5274, 5588, 5920, 6272, 6645, 7040, 7459, 7902};
  struct Case {
    const char* note;
    int semitone;  // C = 1
    int octave;
  };
  // 4186 / 4, 4699 / 2 and 5274 / 4 end in a half, rounded up.
  for (const Case c : {Case{"c", 1, 4}, Case{"d", 3, 5}, Case{"e", 5, 4}, Case{"c", 1, 0},
                       Case{"b", 12, 6}, Case{"a-", 9, 0}, Case{"c#", 2, 3}, Case{"c+", 2, 3},
                       Case{"d-", 2, 3}, Case{"g", 8, 2}, Case{"f#", 7, 1}, Case{"a", 10, 4}}) {
    const std::string text = "mbo" + std::to_string(c.octave) + c.note;
    // Adding 0.5 and taking the floor rounds halves up, so 4186 / 4 = 1046.5 gives 1047. Rounding
    // halves to even would give 1046.
    const auto expected =
        static_cast<int>(std::floor(top[c.semitone - 1] / std::ldexp(1.0, 6 - c.octave) + 0.5));
    const std::vector<Tone> events = play({text});
    ASSERT_FALSE(events.empty()) << text;
    EXPECT_EQ(events.front().frequency, expected) << text;
  }
}

TEST(MusicInterpreter, LengthsDotsTempoAndArticulation) {
  // D is 96000 div (tempo * length). By default the tone gets D * 7 div 8 and the rest D div 8; ML
  // gives the tone all of D, MS three quarters. Both divisions round down, so D = 100 becomes 87
  // and 12 and one unit is lost.
  struct Case {
    const char* text;
    std::vector<Tone> expected;  // frequencies 0: rests
  };
  const int c4 = 1047;
  // Default T120 L4: D = 96000 div 480 = 200 units.
  const Case cases[] = {
      {"c", {{c4, ticks(175)}, {0, ticks(25)}}},
      {"mlc", {{c4, ticks(200)}}},
      {"msc", {{c4, ticks(150)}, {0, ticks(50)}}},
      {"c8", {{c4, ticks(87)}, {0, ticks(12)}}},  // D = 100
      {"mlc.", {{c4, ticks(300)}}},               // 200 + 100
      {"mlc8.", {{c4, ticks(150)}}},              // 100 + 50
      {"mlc..", {{c4, ticks(450)}}},              // 300 + 150
      {"mlt32c", {{c4, ticks(750)}}},             // 96000 div 128
      {"mlt255l64c", {{c4, ticks(5)}}},           // 96000 div 16320
      {"mll1t32c", {{c4, ticks(3000)}}},          // 96000 div 32
      {"l16mlc", {{c4, ticks(50)}}},              // 96000 div 1920
      {"mll16c2", {{c4, ticks(400)}}},            // an own length beats L
      {"t255l64c", {{c4, ticks(4)}}},             // rest 5 div 8 = 0 left out
      {"M L  O 4 C 8 .", {{c4, ticks(150)}}},     // case and blanks
  };
  for (const Case& c : cases) {
    std::vector<Tone> expected = c.expected;
    expected.push_back(RecordingSink::kWait);  // foreground by default
    EXPECT_EQ(play({c.text}), expected) << c.text;
  }
}

TEST(MusicInterpreter, SettingsLastFromTextToText) {
  // The first text holds settings alone and adds no event. The E is 5274 / 16 = 329.6, so 330 Hz,
  // and D = 96000 div (60 * 8) = 200 units.
  EXPECT_EQ(play({"mbmlo2t60l8", "e"}), (std::vector<Tone>{{330, ticks(200)}}));
}

TEST(MusicInterpreter, ForegroundWaitsAfterTheTextBackgroundDoesNot) {
  const Tone note{1047, ticks(200)};
  EXPECT_EQ(play({"mlcc"}), (std::vector<Tone>{note, note, RecordingSink::kWait}));
  EXPECT_EQ(play({"mbmlcc"}), (std::vector<Tone>{note, note}));
  EXPECT_EQ(play({"mb", "mfmlc"}), (std::vector<Tone>{note, RecordingSink::kWait}));
  // A text without commands queues nothing, not even the wait that foreground mode adds after
  // notes.
  EXPECT_EQ(play({"", "  "}), std::vector<Tone>{});
}

TEST(MusicInterpreter, BadTextsAreIllegalFunctionCalls) {
  // The numbers sit just outside the limits: tempo 32 to 255, length 1 to 64, octave up to 6. A
  // note's own length obeys the same limits as L, and a sharp or flat is refused where it has no
  // black key, as in B# or F-.
  for (const char* text :
       {"t31", "t256", "o7", "l0", "l65", "c0", "c65", "t",  "o", "l", "ox",       "b#",
        "e+",  "f-",   "c-", "n",  "p",   "x",  "h",   "mx", "m", "5", "c99999999"}) {
    RecordingSink sink;
    MusicInterpreter music(sink);
    EXPECT_THROW(music.playMusic(text), IllegalFunctionCall) << text;
  }
}

TEST(MusicInterpreter, NotesBeforeABadCommandAreQueued) {
  RecordingSink sink;
  MusicInterpreter music(sink);
  EXPECT_THROW(music.playMusic("mbmlcdx"), IllegalFunctionCall);
  // Nothing is rolled back: C and D reached the sink before the x was parsed. D is 4699 / 4 =
  // 1174.75, so 1175 Hz.
  EXPECT_EQ(sink.events, (std::vector<Tone>{{1047, 300}, {1175, 300}}));
}

}  // namespace
}  // namespace spin
