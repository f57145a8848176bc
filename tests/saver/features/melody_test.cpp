// The melody: its option, the step call by call against the tunes, and
// where the frame's end runs it when a key stops the show.
#include "saver/features/melody.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "programs/programs.h"
#include "saver/fake_services.h"
#include "saver/frame_loop.h"
#include "saver/run_saver.h"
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
  explicit SongRun(bool sliding = false) {
    melody.playing = true;
    run().options.colourSliding = sliding;
  }
  SaverRun& run() { return fake.run; }
  std::vector<Call> played() const { return fake.fake.log.only("playMusic"); }

  Melody melody;
  FakeRun fake{spinsongTraits(), &melody};
};

// The tail as command-tail leaves it: capitals, leading blanks removed.
TEST(MelodyOption, AnyMinusMInTheTailInAnyCase) {
  const std::pair<const char*, bool> cases[] = {
      {"", false},      {"-M", true},        {"-m", true},  {"/-M", true}, {"-I ? -M", true},
      {"-I-S-M", true}, {"- S I- M", false}, {"M-", false}, {"-S", false},
  };
  for (const auto& [tail, wanted] : cases) {
    EXPECT_EQ(Melody::requested(tail), wanted) << "tail '" << tail << "'";
  }
}

TEST(MelodyAfterIntro, SetsUpBackgroundMusicOnceWithoutANoteWhenAsked) {
  for (const char* tail : {"-I -M", "-I"}) {
    SongRun song;
    song.melody.playing = false;
    song.run().commandTail = tail;
    song.melody.afterIntro(song.run());
    const bool asked = std::string_view(tail).ends_with("-M");
    EXPECT_EQ(song.melody.playing, asked) << tail;
    const std::vector<Call> played = song.played();
    ASSERT_EQ(played.size(), asked ? 1u : 0u) << tail;
    if (asked) {
      EXPECT_EQ(played[0].text, "mbmnt250l64");
    }
    EXPECT_EQ(song.fake.fake.random.draws, 0) << tail;
  }
}

// The whole run reads the command tail once; the melody takes its option
// from that reading.
TEST(MelodyAfterIntro, TheRunReadsTheTailOnce) {
  Melody melody;
  FakePlatform fake;
  fake.system.tail = "-I -M";
  fake.keyboard.keys = {"k"};
  EXPECT_THROW(runSaver(fake.platform, spinsongTraits(), melody), ProgramExit);
  EXPECT_EQ(fake.system.tailReads, 1);
  EXPECT_TRUE(melody.playing);
  const std::vector<Call> played = fake.log.only("playMusic");
  ASSERT_EQ(played.size(), 1u);  // the set-up: the first frames sound no note
  EXPECT_EQ(played[0].text, "mbmnt250l64");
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

// A tune half way through, so that every step plays a note: the notes in
// the log show where the steps ran.
void primeMidTune(Melody& melody) {
  melody.tuneNumber = 1;
  melody.stepCounter = 2.5;
  melody.noteText = "o1e";
}

TEST(MelodyFrameEnd, KeyStopsAtOnceWithoutTheMelodyStep) {
  SongRun song;
  primeMidTune(song.melody);
  FakePlatform& fake = song.fake.fake;
  fake.keyboard.beforePoll = [&](int polls) {
    if (polls == 4) fake.keyboard.keys.push_back(" ");
  };
  initTrail(song.run());
  runFrameLoop(song.run());
  EXPECT_TRUE(song.run().stopRequested);
  EXPECT_EQ(fake.log.count("frameDone"), 5);
  EXPECT_EQ(fake.log.count("playMusic"), 4);
  EXPECT_EQ(fake.log.calls.back().op, "pollKey");
  // Each melody step right after its frame's poll.
  const std::vector<std::string> ops = fake.log.ops({"drawArc", "defineWindow", "nextRandom"});
  for (std::size_t i = 0; i < ops.size(); ++i) {
    if (ops[i] == "playMusic") {
      EXPECT_EQ(ops[i - 1], "pollKey");
    }
  }
}

TEST(MelodyFrameEnd, NoMelodyStepWithoutTheOption) {
  SongRun song;
  primeMidTune(song.melody);
  song.melody.playing = false;
  FakePlatform& fake = song.fake.fake;
  fake.keyboard.beforePoll = [&](int polls) {
    if (polls == 9) fake.keyboard.keys.push_back("q");
  };
  initTrail(song.run());
  runFrameLoop(song.run());
  EXPECT_EQ(fake.log.count("frameDone"), 10);
  EXPECT_EQ(fake.log.count("playMusic"), 0);
  EXPECT_EQ(song.melody.stepCounter, 2.5);
}

TEST(MelodyFrameEnd, KeyTakenBySlideStepEndsAfterTheWholeFrame) {
  SongRun song(true);
  primeMidTune(song.melody);
  FakePlatform& fake = song.fake.fake;
  // The frame's polls: 45 in the slide step, then one at its end. The key
  // arrives at the slide step of the third frame.
  fake.keyboard.beforePoll = [&](int polls) {
    if (polls == 2 * 46 + 10) fake.keyboard.keys.push_back("k");
  };
  initTrail(song.run());
  resetSlideTable(song.run());
  runFrameLoop(song.run());
  EXPECT_TRUE(song.run().stopRequested);
  EXPECT_EQ(fake.log.count("frameDone"), 3);
  EXPECT_EQ(fake.log.count("playMusic"), 3);
  EXPECT_EQ(fake.keyboard.polls, 2 * 46 + 11 + 1);
  // Head and erase were still drawn in the stopped frame: 5 + 5 arcs
  // (the first frames keep the 4 divisions of the start).
  EXPECT_EQ(fake.log.count("drawArc"), 3 * 10);
  EXPECT_EQ(fake.log.calls.back().op, "playMusic");
}

// A key taken by the end-of-frame poll ends the loop before the melody
// step; one taken by the slide step lets the frame's step run.
TEST(MelodyInTheLoop, RunsOnceMoreOnlyWhenTheSlideStepTookTheKey) {
  struct Case {
    const char* name;
    bool sliding;
    int keyAtPoll;  // polls before the key arrives
    double stepCounter;
  };
  constexpr int kPollsPerSlidingFrame = 45 + 1;
  const Case cases[] = {
      {"end-of-frame poll", false, 4, 2.0},  // 4 steps
      {"end-of-frame poll, sliding", true, 5 * kPollsPerSlidingFrame - 1, 2.0},
      {"slide step", true, 4 * kPollsPerSlidingFrame + 10, 2.5},  // 5 steps
  };
  for (const Case& c : cases) {
    SongRun song(c.sliding);
    FakeKeyboard& keyboard = song.fake.fake.keyboard;
    keyboard.beforePoll = [&keyboard, &c](int polls) {
      if (polls == c.keyAtPoll) keyboard.keys.push_back("x");
    };
    song.fake.fake.log.recording = false;
    initTrail(song.run());
    if (c.sliding) resetSlideTable(song.run());
    runFrameLoop(song.run());
    EXPECT_EQ(song.run().trail.entries[0].radius, 5) << c.name;
    EXPECT_EQ(song.melody.stepCounter, c.stepCounter) << c.name;
    EXPECT_EQ(keyboard.polls, c.keyAtPoll + 1 + (c.stepCounter == 2.5 ? 1 : 0)) << c.name;
  }
}

}  // namespace
}  // namespace spin::test
