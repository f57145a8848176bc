// spinpace's frames held to the clock: the frame start, the wait and the
// key that may end it.
#include "saver/features/pacing.h"

#include <gtest/gtest.h>

#include "programs/programs.h"
#include "saver/fake_services.h"
#include "saver/frame_loop.h"

namespace spin::test {
namespace {

struct PaceLoop {
  PaceLoop() {
    run.options.colourSliding = false;
    initTrail(run);
  }
  ClockPacing pacing;
  FakeRun f{spinpaceTraits(), &pacing};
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
    EXPECT_EQ(p.pacing.frameStart, c.readings[0]) << c.name;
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
    EXPECT_TRUE(p.run.stopRequested);
    // Stuck clock: the fourth poll is in the first frame's wait; late
    // clock: one poll a frame.
    EXPECT_EQ(frames, late ? 3 : 0);
    EXPECT_EQ(p.fake.keyboard.polls, 4);
  }
}

}  // namespace
}  // namespace spin::test
