#include <gtest/gtest.h>

#include "machine/sound/tone_timeline.h"

namespace spin {
namespace {

constexpr double kTick = 2048.0 / 1193182.0;

TEST(ToneTimeline, EntriesPlayBackToBackOrFromWhenTheyCome) {
  ToneTimeline line;
  EXPECT_EQ(line.enqueue({440, 10}, 0.0), 0.0);
  EXPECT_EQ(line.enqueue({0, 5}, 0.0), 0.0);
  EXPECT_EQ(line.enqueue({880, 20}, 1.0), 1.0);  // after a gap: starts at once
  const auto& played = line.played();
  ASSERT_EQ(played.size(), 3u);
  EXPECT_DOUBLE_EQ(played[0].end, 10 * kTick);
  EXPECT_DOUBLE_EQ(played[1].start, 10 * kTick);
  EXPECT_DOUBLE_EQ(played[1].end, 15 * kTick);
  EXPECT_EQ(played[2].start, 1.0);
  EXPECT_DOUBLE_EQ(played[2].end, 1.0 + 20 * kTick);
  EXPECT_EQ(played[2].tone, (Tone{880, 20}));
}

TEST(ToneTimeline, AFullQueueMakesTheNextEntryWaitForTheOldest) {
  ToneTimeline line;
  for (int i = 0; i < 38; ++i) EXPECT_EQ(line.enqueue({440, 100}, 0.0), 0.0) << i;
  const double firstEnd = line.played().front().end;
  EXPECT_DOUBLE_EQ(line.enqueue({440, 100}, 0.0), firstEnd);
  EXPECT_DOUBLE_EQ(line.played().back().start, 38 * 100 * kTick);
  // Half way into the second entry 38 still wait: the next waits for it.
  EXPECT_DOUBLE_EQ(line.enqueue({440, 100}, firstEnd + 50 * kTick), 2 * firstEnd);
  // Once four have played there is room at once.
  EXPECT_EQ(line.enqueue({440, 100}, 4 * firstEnd + kTick), 4 * firstEnd + kTick);
}

TEST(ToneTimeline, WithoutHistoryOnlyTheWaitingEntriesStayAndTheQueueStillFills) {
  ToneTimeline line(false);
  for (int i = 0; i < 38; ++i) EXPECT_EQ(line.enqueue({440, 100}, 0.0), 0.0) << i;
  const double firstEnd = 100 * kTick;
  EXPECT_DOUBLE_EQ(line.enqueue({440, 100}, 0.0), firstEnd);
  // At the first end one entry has played and is dropped: 38 remain.
  EXPECT_EQ(line.played().size(), 38u);
  EXPECT_DOUBLE_EQ(line.played().front().start, firstEnd);
  // Long after the last one, only the new entry is left.
  EXPECT_EQ(line.enqueue({440, 100}, 100.0), 100.0);
  ASSERT_EQ(line.played().size(), 1u);
  EXPECT_EQ(line.played().front().start, 100.0);
}

TEST(ToneTimeline, NearlyDoneWhenTheLastEntryHasStarted) {
  ToneTimeline line;
  EXPECT_EQ(line.nearlyDoneTime(2.0), 2.0);
  for (int i = 0; i < 3; ++i) line.enqueue({440, 100}, 0.0);
  EXPECT_DOUBLE_EQ(line.nearlyDoneTime(0.0), 200 * kTick);
  EXPECT_EQ(line.nearlyDoneTime(1.0), 1.0);
}

TEST(ToneTimeline, SilenceCutsTheSoundingEntryAndDropsTheRest) {
  ToneTimeline line;
  for (int i = 0; i < 4; ++i) line.enqueue({440 + i, 100}, 0.0);
  const double cut = 150 * kTick;
  line.silence(cut);
  ASSERT_EQ(line.played().size(), 2u);
  EXPECT_DOUBLE_EQ(line.played()[0].end, 100 * kTick);
  EXPECT_EQ(line.played()[1].end, cut);
  EXPECT_EQ(line.enqueue({220, 10}, cut), cut);
  EXPECT_EQ(line.played().back().start, cut);
  line.silence(10.0);  // all played: nothing changes
  EXPECT_EQ(line.played().size(), 3u);
}

}  // namespace
}  // namespace spin
