#include "hosts/timeline/virtual_clock.h"

#include <gtest/gtest.h>

#include "machine/timer_ticks.h"
#include "services/errors.h"

namespace spin {
namespace {

// One timer tick is 65536 / 1193182 s; a day has 0x1800B0 of them, which is
// 86399.853 s, a little short of 86400.

TEST(VirtualClock, FirstReadingOfTheDefaultClockIsTheTickBeforeNoon) {
  VirtualTime time(60);
  VirtualClock clock(time, 43200, 0.001);
  // 43200.001 s is 786521.3 ticks; 786521 ticks read as this single.
  EXPECT_EQ(clock.clock(), 43199.98046875f);
}

TEST(VirtualClock, StepPassesBeforeEachReading) {
  VirtualTime time(60);
  VirtualClock clock(time, 0, 1);
  // 1 s = 18.2 ticks -> 18; 2 s = 36.4 -> 36.
  EXPECT_EQ(clock.clock(), 0.9886572360992432f);
  EXPECT_DOUBLE_EQ(time.now(), 1.0);
  EXPECT_EQ(clock.clock(), 1.9773144721984863f);
  EXPECT_DOUBLE_EQ(time.now(), 2.0);
}

TEST(VirtualClock, ZeroStepStandsStill) {
  VirtualTime time(60);
  VirtualClock clock(time, 0, 0);
  EXPECT_EQ(clock.clock(), 0.0f);
  EXPECT_EQ(clock.clock(), 0.0f);
  EXPECT_EQ(time.now(), 0.0);
}

TEST(VirtualClock, ReadingsWrapToZeroAtMidnight) {
  VirtualTime time(60);
  VirtualClock clock(time, 86399.8, 0.01);
  Single previous = clock.clock();
  EXPECT_GT(previous, 86399.7f);
  int calls = 1;
  Single reading = clock.clock();
  while (reading >= previous && calls < 100) {
    previous = reading;
    reading = clock.clock();
    ++calls;
  }
  EXPECT_EQ(reading, 0.0f);  // the first reading of the new day is tick 0
  EXPECT_LT(calls, 10);
}

TEST(VirtualClock, StartPastTheLastTickOfTheDayReadsTheNextDay) {
  VirtualTime time(60);
  VirtualClock clock(time, 86399.99, 0.001);
  // 86399.991 s is 1573042.8 ticks: 2 ticks into the next day.
  EXPECT_EQ(clock.clock(), static_cast<Single>(2 * 65536.0 / 1193182.0));
}

TEST(ClockTicksAt, WrapsWholeDays) {
  EXPECT_EQ(clockTicksAt(0), 0);
  EXPECT_EQ(clockTicksAt(86399.85), kClockTicksPerDay - 1);
  EXPECT_EQ(clockTicksAt(86399.86), 0);
  EXPECT_EQ(clockTicksAt(86399.86 + 86399.853), 0);
}

TEST(VirtualClock, ReadingAtTheEndOfTheRunEndsIt) {
  VirtualTime time(0.0025);
  VirtualClock clock(time, 0, 0.001);
  clock.clock();
  clock.clock();
  try {
    clock.clock();
    FAIL() << "the run should have ended";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 0);
  }
  EXPECT_DOUBLE_EQ(time.now(), 0.0025);
}

}  // namespace
}  // namespace spin
