// How frames end: spinsong's key test and melody step, spinpace's pacing
// wait, spinkeys' key read.
#include <gtest/gtest.h>

#include "programs/programs.h"
#include "saver/fake_services.h"
#include "saver/frame_loop.h"
#include "saver/frame_step.h"
#include "saver/slide_table.h"

namespace spin::test {
namespace {

class LoggedMelody final : public FrameVariant {
 public:
  explicit LoggedMelody(CallLog& log) : log_(log) {}
  void melodyStep(SaverRun&) override { log_.add("melodyStep"); }

 private:
  CallLog& log_;
};

struct SongLoop {
  explicit SongLoop(Int16 melody, Int16 sliding) : melodyHook(fake.log) {
    run.options.melody = melody;
    run.options.colourSliding = sliding;
    initTrail(run);
    if (sliding == 1) resetSlideTable(run);
  }
  FakePlatform fake;
  LoggedMelody melodyHook;
  SaverRun run{fake.platform, spinsongTraits(), melodyHook};
};

TEST(SongFrameEnd, KeyStopsAtOnceWithoutTheMelodyStep) {
  SongLoop s(1, 0);
  s.fake.keyboard.beforePoll = [&](int polls) {
    if (polls == 4) s.fake.keyboard.keys.push_back(" ");
  };
  runFrameLoop(s.run);
  EXPECT_EQ(s.run.stopRequest, "x");
  EXPECT_EQ(s.fake.log.count("frameDone"), 5);
  EXPECT_EQ(s.fake.log.count("melodyStep"), 4);
  EXPECT_EQ(s.fake.log.calls.back().op, "pollKey");
  // Each melody step right after its frame's poll.
  const std::vector<std::string> ops = s.fake.log.ops({"drawArc", "defineWindow", "nextRandom"});
  for (std::size_t i = 0; i < ops.size(); ++i) {
    if (ops[i] == "melodyStep") {
      EXPECT_EQ(ops[i - 1], "pollKey");
    }
  }
}

TEST(SongFrameEnd, NoMelodyStepWithoutTheOption) {
  SongLoop s(0, 0);
  s.fake.keyboard.beforePoll = [&](int polls) {
    if (polls == 9) s.fake.keyboard.keys.push_back("q");
  };
  runFrameLoop(s.run);
  EXPECT_EQ(s.fake.log.count("frameDone"), 10);
  EXPECT_EQ(s.fake.log.count("melodyStep"), 0);
}

TEST(SongFrameEnd, KeyTakenBySlideStepEndsAfterTheWholeFrame) {
  SongLoop s(1, 1);
  // The frame's polls: 45 in the slide step, then one at its end. The key
  // arrives at the slide step of the third frame.
  s.fake.keyboard.beforePoll = [&](int polls) {
    if (polls == 2 * 46 + 10) s.fake.keyboard.keys.push_back("k");
  };
  runFrameLoop(s.run);
  EXPECT_EQ(s.run.stopRequest, "x");
  EXPECT_EQ(s.fake.log.count("frameDone"), 3);
  EXPECT_EQ(s.fake.log.count("melodyStep"), 3);
  EXPECT_EQ(s.fake.keyboard.polls, 2 * 46 + 11 + 1);
  // Head and erase were still drawn in the stopped frame: 9 + 9 arcs
  // (8 divisions at most from the start, but the first frames keep 4).
  EXPECT_EQ(s.fake.log.count("drawArc"), 3 * 10);
  EXPECT_EQ(s.fake.log.calls.back().op, "melodyStep");
}

struct PaceLoop {
  PaceLoop() {
    run.options.colourSliding = 0;
    initTrail(run);
    fake.log.recording = true;
  }
  FakeRun f{spinpaceTraits()};
  FakePlatform& fake = f.fake;
  SaverRun& run = f.run;
};

// The readings of one paced frame: frame start, reseed, then the wait.
TEST(PacingWait, HoldsTheFrameUntilTheClockHasMoved) {
  struct Case {
    const char* name;
    std::vector<Single> readings;  // frame start, reseed, then the wait's
    int passes;
    int polls;
  };
  const Case cases[] = {
      // Two passes at the same tick, then the next tick (0.055 s on).
      {"one tick", {100.0f, 100.0f, 100.0f, 100.0f, 100.0f, 100.0f, 100.055f, 100.055f}, 2, 2},
      // 0.05 s already used: no pass, but one poll of our own.
      {"late", {100.0f, 100.06f, 100.06f, 100.06f}, 0, 1},
      // The clock wraps during the wait: ends on the reading after midnight.
      {"midnight", {86399.98f, 86399.98f, 86399.99f, 86399.99f, 86399.99f, 0.02f}, 1, 1},
      // In the first second after midnight frames are not paced.
      {"first second", {0.5f, 0.5f, 0.5f, 0.5f}, 0, 1},
  };
  for (const Case& c : cases) {
    PaceLoop p;
    p.fake.clock.reading = [&](int i) {
      return c.readings[std::min<std::size_t>(i, c.readings.size() - 1)];
    };
    EXPECT_TRUE(runOneFrame(p.run)) << c.name;
    EXPECT_EQ(p.run.frameStart, c.readings[0]) << c.name;
    EXPECT_EQ(p.fake.log.count("idle"), c.passes) << c.name;
    EXPECT_EQ(p.fake.keyboard.polls, c.polls) << c.name;
    EXPECT_EQ(p.fake.clock.readings, static_cast<int>(c.readings.size())) << c.name;
    EXPECT_EQ(p.fake.log.calls[0].op, "clock");
    EXPECT_EQ(p.fake.log.calls[2].op, "reseed");
    EXPECT_EQ(p.fake.log.calls[2].args[0], double(c.readings[1]));
  }
}

TEST(PacingWait, KeyEndsTheWaitAndTheShow) {
  for (bool late : {false, true}) {
    PaceLoop p;
    // Late: every reading 0.06 s after the one before, so no frame waits.
    p.fake.clock.reading = [&](int i) {
      return late ? 100.0f + 0.06f * static_cast<Single>(i) : 100.0f;
    };
    p.fake.keyboard.beforePoll = [&](int polls) {
      if (polls == 3) p.fake.keyboard.keys.push_back("k");
    };
    int frames = 0;
    while (runOneFrame(p.run)) ++frames;
    EXPECT_EQ(p.run.stopRequest, "x");
    // Stuck clock: the fourth poll is in the first frame's wait; late
    // clock: one poll a frame.
    EXPECT_EQ(frames, late ? 3 : 0);
    EXPECT_EQ(p.fake.keyboard.polls, 4);
  }
}

TEST(KeyRead, KeepsTheLowerCasedKeyAndStopsOnEscape) {
  FakeRun f(spinkeysTraits());
  f.run.options.colourSliding = 0;
  initTrail(f.run);
  f.fake.keyboard.keys = {"Q", "", std::string("\0H", 2), "5", "\x1b", "z"};
  std::vector<std::string> seen;
  while (runOneFrame(f.run)) seen.push_back(f.run.frameKey);
  const std::vector<std::string> expected = {"q", "", std::string("\0h", 2), "5"};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(f.run.frameKey, "\x1b");
  EXPECT_EQ(f.fake.keyboard.keys.size(), 1u);  // nothing read after Escape
  EXPECT_EQ(f.fake.log.count("frameDone"), 5);
}

}  // namespace
}  // namespace spin::test
