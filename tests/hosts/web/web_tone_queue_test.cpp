/*
 * Checks when WebToneQueue starts each tone and when it makes its caller wait. The queue works out
 * start and end times from the output's clock and the lengths of the entries before. FakeOutput
 * records the calls and jumps its clock to the time waited for, so the tests run without sound or
 * delay.
 */
#include "hosts/web/web_tone_queue.h"

#include <gtest/gtest.h>

#include <vector>

namespace spin {
namespace {

// A page whose clock moves only when the player waits.
class FakeOutput final : public ToneOutput {
 public:
  double now() override { return clock; }
  void waitUntil(double t) override {
    waits.push_back(t);
    clock = t;
  }
  void play(int frequency, double start, double end) override {
    played.push_back({frequency, start, end});
  }
  void hush() override { ++hushes; }

  struct Played {
    int frequency;
    double start, end;
  };
  // Not 0, so that a time wrongly counted from the start of the queue would show.
  double clock = 100.0;
  std::vector<double> waits;
  std::vector<Played> played;
  int hushes = 0;
};

constexpr std::int32_t kNoteTicks = 7;  // a 1/64 note at tempo 250: 12 ms
constexpr double kNoteSeconds = kNoteTicks * 2048.0 / 1193182.0;

TEST(WebToneQueue, TonesFollowEachOtherAndRestsAreNotPlayed) {
  FakeOutput page;
  WebToneQueue queue(page);
  queue.enqueue({175, kNoteTicks});
  queue.enqueue({0, kNoteTicks});
  queue.enqueue({1047, kNoteTicks});
  ASSERT_EQ(page.played.size(), 2u);
  EXPECT_EQ(page.played[0].frequency, 175);
  EXPECT_DOUBLE_EQ(page.played[0].start, 100.0);
  EXPECT_DOUBLE_EQ(page.played[0].end, 100.0 + kNoteSeconds);
  // The rest isn't played but still takes its length, so the second tone starts two lengths in.
  EXPECT_DOUBLE_EQ(page.played[1].start, 100.0 + 2 * kNoteSeconds);
  EXPECT_TRUE(page.waits.empty());
}

TEST(WebToneQueue, The39thEntryWaitsUntilTheFirstHasPlayed) {
  FakeOutput page;
  WebToneQueue queue(page);
  for (int i = 0; i < 38; ++i) queue.enqueue({440, kNoteTicks});
  EXPECT_TRUE(page.waits.empty());
  queue.enqueue({440, kNoteTicks});
  ASSERT_EQ(page.waits.size(), 1u);
  // The queue is full with 38 entries; the end of the first, one length in, frees a place.
  EXPECT_DOUBLE_EQ(page.waits[0], 100.0 + kNoteSeconds);
  EXPECT_NEAR(page.played.back().start, 100.0 + 38 * kNoteSeconds, 1e-9);  // sums of lengths
}

TEST(WebToneQueue, ForegroundWaitEndsWhenTheLastEntryStartsAndSilenceHushes) {
  FakeOutput page;
  WebToneQueue queue(page);
  for (int i = 0; i < 3; ++i) queue.enqueue({440, kNoteTicks});
  queue.waitUntilNearlyDone();
  ASSERT_EQ(page.waits.size(), 1u);
  // The third entry starts after two lengths, and the wait ends there while it still has its own
  // length to sound.
  EXPECT_DOUBLE_EQ(page.waits[0], 100.0 + 2 * kNoteSeconds);
  queue.silence();
  EXPECT_EQ(page.hushes, 1);
  // After silence the next tone starts now, not after the dropped ones.
  queue.enqueue({440, kNoteTicks});
  // Without the silence this tone would start one length later, at the end of the third entry.
  EXPECT_DOUBLE_EQ(page.played.back().start, page.clock);
}

}  // namespace
}  // namespace spin
