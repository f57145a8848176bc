// The melody step call by call against the tunes, and where the frame loop
// runs it when a key stops the show.
#include "saver/features/melody.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "programs/programs.h"
#include "saver/fake_services.h"
#include "saver/frame_loop.h"
#include "saver/slide_table.h"

namespace spin::test {
namespace {

using Tune = std::array<const char*, 15>;
const std::array<Tune, 8> kTunes = {{
    {"o1f", "o1f", "o1e", "o1e", "o1e-", "o1e-", "o1d", "o1d", "o1d-", "o1d-", "o1c", "o1c", "o1c",
     "o1c", "o1c"},
    {"o1f", "o1f", "o1e", "o1e", "o1e-", "o1e-", "o1d", "o1d", "o4c", "o4e-", "o4g", "o1c", "o1c",
     "o1c", "o1c"},
    {"o1f", "o1f", "o1e", "o1e", "o1e-", "o1e-", "o1d", "o1d", "o4a-", "o4e-", "o4c", "o1c", "o1c",
     "o1c", "o1c"},
    {"o1f", "o1f", "o1e", "o1e", "o1e-", "o1e-", "o1d", "o1d", "o1d-", "o1d-", "o1c", "o1c", "o4e-",
     "o4g", "o4c"},
    {"o1f", "o1f", "o1e", "o1e", "o4e-", "o4g", "o1d", "o1d", "o4c", "o4e-", "o4g", "o1c", "o4c",
     "o4g", "o1c"},
    {"o1f", "o1f", "o1e", "o1e", "o1e-", "o1e-", "o1d", "o4a-", "o4g", "o4e-", "o4c", "o3a-", "o3g",
     "o3e-", "o3c"},
    {"o4c", "o3g", "o1e", "o1e", "o1e-", "o1e-", "o1d", "o1d", "o1d-", "o1d-", "o1c", "o1c", "o3c",
     "o3g", "o1c"},
    {"o0f", "o0f", "o0e", "o0e", "o0e-", "o0e-", "o0d", "o0d", "o0d-", "o0d-", "o0c", "o0c", "o0c",
     "o0c", "o0c"},
}};

struct SongRun {
  explicit SongRun(Int16 sliding = 0) {
    run().options.melody = 1;
    run().options.colourSliding = sliding;
  }
  SaverRun& run() { return fake.run; }
  std::vector<Call> played() const { return fake.fake.log.only("playMusic"); }

  Melody melody;
  FakeRun fake{spinsongTraits(), &melody};
};

TEST(StartMelody, SetsUpBackgroundMusicOnceWithoutANote) {
  SongRun song;
  song.melody.startMelody(song.run());
  const std::vector<Call> played = song.played();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].text, "mbmnt250l64");
  EXPECT_EQ(song.fake.fake.random.draws, 0);
}

// What call n (from 1) queues: tunes are drawn at calls 31, 62, 93, ...;
// at the m-th call after a draw column m / 2 sounds, and the calls of the
// draw and the one after it repeat the last column of the tune before.
std::string expectedNote(int n, const std::vector<int>& tunes) {
  if (n < 33) return "";
  const int j = (n - 31) / 31;
  const int m = (n - 31) % 31;
  if (m < 2) return kTunes[tunes[j - 1] - 1][14];
  return kTunes[tunes[j] - 1][m / 2 - 1];
}

TEST(MelodyStep, PlaysEachColumnTwiceAndTheLastThreeTimes) {
  SongRun song;
  CountingRandom& random = song.fake.fake.random;
  const std::vector<int> tunes = {6, 2, 8, 1};
  random.scripted = {0.7f, 0.15f, 0.99f, 0.0f};  // draws of 8: 5, 1, 7, 0
  const int calls = 31 * 4 + 2;
  for (int n = 1; n <= calls; ++n) {
    const std::size_t before = song.played().size();
    song.melody.melodyStep(song.run());
    const std::vector<Call> played = song.played();
    const std::string expected = expectedNote(n, tunes);
    if (expected.empty()) {
      EXPECT_EQ(played.size(), before) << "call " << n << " should be silent";
    } else {
      ASSERT_EQ(played.size(), before + 1) << "call " << n;
      EXPECT_EQ(played.back().text, expected) << "call " << n;
    }
    EXPECT_EQ(random.draws, n < 31 ? 0 : (n - 31) / 31 + 1) << "call " << n;
  }
  // Spelt out: frames 33 and 34 the first column, 61 to 63 the last.
  const std::vector<Call> played = song.played();
  EXPECT_EQ(played[0].text, "o1f");
  EXPECT_EQ(played[1].text, "o1f");
  EXPECT_EQ(played[2].text, "o1f");  // column 2 of tune 6 is the same note
  EXPECT_EQ(played[4].text, "o1e");
  EXPECT_EQ(played[28].text, "o3c");
  EXPECT_EQ(played[29].text, "o3c");
  EXPECT_EQ(played[30].text, "o3c");
  EXPECT_EQ(played[31].text, "o1f");
}

// A key taken by the end-of-frame poll ends the loop before the melody
// step; one taken by the slide step lets the frame's step run.
TEST(MelodyInTheLoop, RunsOnceMoreOnlyWhenTheSlideStepTookTheKey) {
  struct Case {
    const char* name;
    Int16 sliding;
    int keyAtPoll;  // polls before the key arrives
    double stepCounter;
  };
  constexpr int kPollsPerSlidingFrame = 45 + 1;
  const Case cases[] = {
      {"end-of-frame poll", 0, 4, 2.0},  // 4 steps
      {"end-of-frame poll, sliding", 1, 5 * kPollsPerSlidingFrame - 1, 2.0},
      {"slide step", 1, 4 * kPollsPerSlidingFrame + 10, 2.5},  // 5 steps
  };
  for (const Case& c : cases) {
    SongRun song(c.sliding);
    FakeKeyboard& keyboard = song.fake.fake.keyboard;
    keyboard.beforePoll = [&keyboard, &c](int polls) {
      if (polls == c.keyAtPoll) keyboard.keys.push_back("x");
    };
    song.fake.fake.log.recording = false;
    initTrail(song.run());
    if (c.sliding == 1) resetSlideTable(song.run());
    runFrameLoop(song.run());
    EXPECT_EQ(song.run().trail.entries[0].radius, 5) << c.name;
    EXPECT_EQ(song.melody.stepCounter, c.stepCounter) << c.name;
    EXPECT_EQ(keyboard.polls, c.keyAtPoll + 1 + (c.stepCounter == 2.5 ? 1 : 0)) << c.name;
  }
}

}  // namespace
}  // namespace spin::test
