#include "hosts/live/live_player.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "machine/sound/live_tone_queue.h"
#include "services/errors.h"

namespace spin {
namespace {

// A queue filled to capacity with one-tick tones (about 82 samples each at
// 48000 per second), and a host whose waiting work lets the device play a
// little.
class FullQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < kToneQueueCapacity; ++i) queue.enqueue({440, 1});
    ASSERT_EQ(queue.waiting(), kToneQueueCapacity);
  }
  void playABit() {
    ++waits;
    std::array<std::int16_t, 100> samples{};
    queue.render(samples.data(), static_cast<int>(samples.size()), 48000);
  }

  LiveToneQueue queue;
  int waits = 0;
  LivePlayer player{queue, [this] { playABit(); }};
};

TEST_F(FullQueue, AFullQueueKeepsTheHostWorkingUntilThereIsRoom) {
  player.enqueue({880, 1});
  EXPECT_GE(waits, 1);
  EXPECT_LE(queue.waiting(), kToneQueueCapacity);
}

TEST_F(FullQueue, ForegroundWaitKeepsTheHostWorkingUntilOneEntryIsLeft) {
  player.waitUntilNearlyDone();
  EXPECT_LE(queue.waiting(), 1);
  // 37 entries of about 82 samples had to play, 100 samples a wait.
  EXPECT_GE(waits, 30);
}

TEST_F(FullQueue, TheHostCanEndTheProgramDuringAWait) {
  LivePlayer closing{queue, [] { throw ProgramExit{0}; }};
  EXPECT_THROW(closing.enqueue({880, 1}), ProgramExit);
  EXPECT_EQ(queue.waiting(), kToneQueueCapacity);
}

TEST(LivePlayer, RoomInTheQueueMeansNoWait) {
  LiveToneQueue queue;
  int waits = 0;
  LivePlayer player{queue, [&] { ++waits; }};
  player.enqueue({440, 10});
  EXPECT_EQ(waits, 0);
  EXPECT_EQ(queue.waiting(), 1);
}

// The sound device is opened for the first tone, not before and not again.
TEST(LivePlayerDevice, IsAskedForOnceAtTheFirstTone) {
  LiveToneQueue queue;
  int opened = 0;
  LivePlayer player{queue, [] {}, [&] { ++opened; }};
  player.waitUntilNearlyDone();
  player.silence();
  EXPECT_EQ(opened, 0);
  player.enqueue({440, 1});
  EXPECT_EQ(opened, 1);
  player.enqueue({440, 1});
  EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace spin
