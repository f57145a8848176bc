/*
 * Plays both sides of a tone queue: a program that enqueues tones, each a frequency and a length
 * in ticks, and a device that takes samples through render. As the tests render by hand, the
 * number of frames they ask for decides when an entry leaves and when a blocked producer goes on.
 * Once the queue is told there is no device, time takes over that role.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "machine/sound/live_tone_queue.h"
#include "machine/sound/tone_frames.h"

namespace spin {
namespace {

constexpr int kRate = 48000;

std::vector<std::int16_t> renderFrames(LiveToneQueue& queue, int frames) {
  // Filled with 99 so that silence has to be written: a frame that render skipped would not read
  // as 0.
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames), 99);
  queue.render(out.data(), frames, kRate);
  return out;
}

bool allSilent(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
  return std::all_of(samples.begin() + static_cast<std::ptrdiff_t>(from),
                     samples.begin() + static_cast<std::ptrdiff_t>(to),
                     [](std::int16_t s) { return s == 0; });
}

TEST(LiveToneQueue, EmptyQueueRendersSilence) {
  LiveToneQueue queue;
  const std::vector<std::int16_t> out = renderFrames(queue, 256);
  EXPECT_TRUE(allSilent(out, 0, out.size()));
}

TEST(LiveToneQueue, AnEntryLeavesWhenItsLastFrameIsRendered) {
  LiveToneQueue queue;
  queue.enqueue({1000, 50});
  queue.enqueue({0, 20});
  ToneFrames lengths(kRate);
  const auto tone = static_cast<int>(lengths.framesFor(50));
  const auto rest = static_cast<int>(lengths.framesFor(20));

  std::vector<std::int16_t> out = renderFrames(queue, tone - 1);
  // One frame of the tone is still missing, and an entry that is partly played counts as waiting.
  EXPECT_EQ(queue.waiting(), 2);
  const std::vector<std::int16_t> more = renderFrames(queue, 1 + rest + 100);
  out.insert(out.end(), more.begin(), more.end());
  EXPECT_EQ(queue.waiting(), 0);
  EXPECT_FALSE(allSilent(out, 0, static_cast<std::size_t>(tone)));
  EXPECT_TRUE(allSilent(out, static_cast<std::size_t>(tone), out.size()));
}

TEST(LiveToneQueue, ProducerWaitsWhileFullAndGoesOnAsTheDeviceRenders) {
  LiveToneQueue queue;
  std::atomic<int> queued{0};
  std::atomic<bool> nearlyDone{false};
  std::thread program([&] {
    for (int i = 0; i < 40; ++i) {
      queue.enqueue({440, 10});
      ++queued;
    }
    queue.waitUntilNearlyDone();
    nearlyDone = true;
  });
  while (queued < 38) std::this_thread::yield();
  // Gives a producer that wrongly failed to block the time to queue a 39th entry.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(queued, 38);  // the 39th waits for room

  // One entry of 10 ticks is about 823 frames; 2000 frames finish two.
  renderFrames(queue, 2000);
  while (queued < 40) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Two entries left and two came in, so 38 are waiting again, far from nearly done.
  EXPECT_FALSE(nearlyDone);

  while (queue.waiting() > 1) renderFrames(queue, 512);
  // The wait ends with one entry still waiting; joining first makes sure the flag has been set
  // before it is read.
  program.join();
  EXPECT_TRUE(nearlyDone);
}

TEST(LiveToneQueue, SilenceDropsWhatIsQueuedButNotWhatComesAfter) {
  LiveToneQueue queue;
  for (int i = 0; i < 5; ++i) queue.enqueue({440, 100});
  renderFrames(queue, 100);
  queue.silence();
  queue.enqueue({0, 10});
  queue.enqueue({880, 1000});
  // If the silenced tones were still there, the rest of their 100 ticks (over 8000 frames) would
  // fill this whole buffer with sound.
  const std::vector<std::int16_t> out = renderFrames(queue, 2000);
  EXPECT_EQ(queue.waiting(), 1);  // the 880 Hz tone is sounding
  ToneFrames lengths(kRate);
  const auto rest = static_cast<std::size_t>(lengths.framesFor(10));
  EXPECT_TRUE(allSilent(out, 0, rest));
  EXPECT_FALSE(allSilent(out, rest, out.size()));
}

TEST(LiveToneQueue, WithoutADeviceEntriesPassInRealTime) {
  LiveToneQueue queue;
  std::thread program([&] {
    for (int i = 0; i < 39; ++i) queue.enqueue({440, 1});
  });
  while (queue.waiting() < 38) std::this_thread::yield();
  queue.markNoDevice();  // lets the waiting 39th go
  program.join();
  EXPECT_LE(queue.waiting(), 1);  // the entries the device never took are gone

  // 38 entries of 6 ticks (about 10 ms each); the 39th waits for the first.
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 39; ++i) queue.enqueue({440, 6});
  // The loop can only finish after the first entry's time has passed, so it takes at least about
  // one entry's length.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::microseconds(10300));
  queue.silence();
  queue.waitUntilNearlyDone();  // nothing left to wait for
}

}  // namespace
}  // namespace spin
