// The plain show's frame end, which a feature without one of its own keeps:
// any key stops the show, one the slide step took after the whole frame.
#include <gtest/gtest.h>

#include "programs/programs.h"
#include "saver/fake_services.h"
#include "saver/feature.h"
#include "saver/frame_loop.h"
#include "saver/slide_table.h"

namespace spin::test {
namespace {

TEST(PlainFrameEnd, AnyKeyStopsTheShow) {
  struct Case {
    const char* name;
    bool sliding;
    int keyAtPoll;  // polls before the key arrives
    int frames;
    int polls;
  };
  constexpr int kPollsPerSlidingFrame = 45 + 1;
  const Case cases[] = {
      {"end-of-frame poll", false, 4, 5, 5},
      {"end-of-frame poll, sliding", true, 2 * kPollsPerSlidingFrame - 1, 2,
       2 * kPollsPerSlidingFrame},
      // The key stops the slide step; the frame is drawn and its end still polls.
      {"slide step", true, 2 * kPollsPerSlidingFrame + 10, 3, 2 * kPollsPerSlidingFrame + 12},
  };
  for (const Case& c : cases) {
    Feature plain;
    FakeRun f(spinsongTraits(), &plain);
    f.run.options.colourSliding = c.sliding;
    f.fake.keyboard.beforePoll = [&](int polls) {
      if (polls == c.keyAtPoll) f.fake.keyboard.keys.push_back("k");
    };
    initTrail(f.run);
    if (c.sliding) resetSlideTable(f.run);
    runFrameLoop(f.run);
    EXPECT_TRUE(f.run.stopRequested) << c.name;
    EXPECT_EQ(f.fake.log.count("frameDone"), c.frames) << c.name;
    EXPECT_EQ(f.fake.keyboard.polls, c.polls) << c.name;
    EXPECT_EQ(f.fake.log.calls.back().op, "pollKey") << c.name;
  }
}

}  // namespace
}  // namespace spin::test
