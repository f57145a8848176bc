// The sliding palette levels: start table, steps, bounds and the key stop.
#include "saver/slide_table.h"

#include <gtest/gtest.h>

#include "programs/programs.h"
#include "saver/fake_services.h"

namespace spin::test {
namespace {

// Row a holds palette attribute a + 1, as red, green and blue levels: kStart[2] is attribute 3
// with 30, 20 and 1.
constexpr Int16 kStart[15][3] = {{46, 4, 4},   {2, 40, 2},  {30, 20, 1},  {2, 2, 39},
                                 {42, 2, 37},  {2, 23, 63}, {39, 39, 39}, {20, 20, 20},
                                 {63, 22, 22}, {5, 60, 5},  {57, 57, 2},  {2, 2, 63},
                                 {58, 5, 58},  {9, 61, 62}, {63, 63, 63}};

TEST(SlideTable, ResetFillsTheStartTableAndWritesNoPalette) {
  FakeRun f(spinsongTraits());
  // A flag set on purpose, so that the loop below shows that the reset clears it.
  f.run.slide.falling[3][1] = 1;
  resetSlideTable(f.run);
  for (int a = 0; a < 15; ++a) {
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(f.run.slide.level[a][c], kStart[a][c]) << a << c;
      EXPECT_EQ(f.run.slide.falling[a][c], 0) << a << c;
    }
  }
  EXPECT_TRUE(f.fake.log.calls.empty());
}

TEST(SlideTable, LevelsStayInRangeAndEveryStepWritesAttributes1To15) {
  for (const ProgramTraits* traits : {&spinsongTraits(), &spinkeysTraits()}) {
    FakeRun f(*traits);
    resetSlideTable(f.run);
    for (int step = 0; step < 5000; ++step) {
      // Emptied before each step, so the counts below are for one step: 15 attributes of three
      // levels, hence 15 writes and 45 draws.
      f.fake.log.calls.clear();
      stepSlideTable(f.run);
      const std::vector<Call> writes = f.fake.log.only("setPaletteEntry");
      ASSERT_EQ(writes.size(), 15u);
      ASSERT_EQ(f.fake.log.count("nextRandom"), 45);
      // Only spinkeys, where a key steers, leaves the keys alone.
      ASSERT_EQ(f.fake.log.count("pollKey"), traits->name == "spinkeys" ? 0 : 45);
      for (int a = 0; a < 15; ++a) {
        const auto& level = f.run.slide.level[a];
        for (Int16 v : level) ASSERT_TRUE(v >= 1 && v <= 63) << a << " " << v;
        EXPECT_EQ(writes[a].args[0], a + 1);
        // The levels are packed with red lowest: 46, 4, 4 gives 46 + 1024 + 262144 = 263214.
        EXPECT_EQ(writes[a].args[1], level[0] + 256.0 * level[1] + 65536.0 * level[2]);
      }
    }
  }
}

// A step moves a level by twice the random number, up or down. The direction is settled first,
// from the old level: 59 turns to falling, then 59 - 1.98 = 57.02 rounds to 57, while 58 still
// rises, to 59.98 and so 60.
TEST(SlideTable, StepRoundsHalvesToEvenAndTurnsAtTheBounds) {
  struct Case {
    Int16 level;
    Int16 falling;
    Single r;
    Int16 expectedLevel;
    Int16 expectedFalling;
  };
  const Case cases[] = {
      {10, 0, 0.25f, 10, 0},                         // 10.5 goes to 10
      {11, 0, 0.25f, 12, 0},                         // 11.5 goes to 12
      {11, 1, 0.25f, 10, 1},                         // 10.5 goes to 10
      {13, 1, 0.25f, 12, 1}, {58, 0, 0.99f, 60, 0},  // the highest a rising level reaches
      {59, 0, 0.99f, 57, 1},                         // above 58 falls in the same step
      {63, 0, 0.0f, 63, 1},  {5, 1, 0.99f, 3, 1},    // the lowest a falling level reaches
      {4, 1, 0.99f, 6, 0},                           // below 5 rises in the same step
      {20, 0, 0.2f, 20, 0},                          // 20.4
      {20, 0, 0.3f, 21, 0},                          // 20.6
      {20, 0, 0.8f, 22, 0},                          // 21.6
  };
  for (const Case& c : cases) {
    FakeRun f(spinkeysTraits());
    resetSlideTable(f.run);
    f.run.slide.level[4][1] = c.level;
    f.run.slide.falling[4][1] = c.falling;
    f.fake.random.scripted.assign(45, 0.5f);
    // Numbers are drawn attribute by attribute in the order red, green, blue, so level[4][1] takes
    // number 4 * 3 + 1 = 13, counted from 0. The other levels get 0.5.
    f.fake.random.scripted[4 * 3 + 1] = c.r;
    stepSlideTable(f.run);
    EXPECT_EQ(f.run.slide.level[4][1], c.expectedLevel) << c.level << " r " << c.r;
    EXPECT_EQ(f.run.slide.falling[4][1], c.expectedFalling) << c.level << " r " << c.r;
  }
}

TEST(SlideTable, KeyStopsTheStepAtOnceKeepingEarlierWrites) {
  FakeRun f(spinsongTraits());
  resetSlideTable(f.run);
  // The key arrives for the eighth poll: attribute 3, green.
  f.fake.keyboard.beforePoll = [&](int polls) {
    // polls is the number of polls already made, so 7 means the eighth is about to run.
    if (polls == 7) f.fake.keyboard.keys.push_back("k");
  };
  stepSlideTable(f.run);
  EXPECT_TRUE(f.run.stopRequested);
  EXPECT_EQ(f.fake.random.draws, 8);
  EXPECT_EQ(f.fake.keyboard.polls, 8);
  const std::vector<Call> writes = f.fake.log.only("setPaletteEntry");
  // Seven polls passed: three each for attributes 1 and 2, whose writes stand, and one for the red
  // of attribute 3. The eighth stops the step before attribute 3 is written.
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[1].args[0], 2.0);
  EXPECT_EQ(f.fake.log.calls.back().op, "pollKey");
  EXPECT_EQ(f.run.slide.level[2][2], 1);  // blue of attribute 3 not stepped
  EXPECT_EQ(f.run.slide.level[3][0], 2);
}

TEST(SlideTable, SpinkeysLeavesWaitingKeysAlone) {
  FakeRun f(spinkeysTraits());
  resetSlideTable(f.run);
  f.fake.keyboard.keys = {"a", "b"};
  stepSlideTable(f.run);
  EXPECT_FALSE(f.run.stopRequested);
  // Both keys stay queued and the step runs through to its fifteenth write.
  EXPECT_EQ(f.fake.keyboard.keys.size(), 2u);
  EXPECT_EQ(f.fake.log.count("setPaletteEntry"), 15);
}

}  // namespace
}  // namespace spin::test
