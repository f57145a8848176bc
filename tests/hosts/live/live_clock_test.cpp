#include "hosts/live/live_clock.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "machine/timer_ticks.h"

namespace spin {
namespace {

// The middle of tick t, in seconds since midnight: 65536 / 1193182 s a tick.
double middleOfTick(std::int64_t t) {
  return (static_cast<double>(t) + 0.5) * 65536.0 / 1193182.0;
}

TEST(LiveClock, CountsWholeTicksOfTheTimer) {
  EXPECT_EQ(clockTicksAt(0.0), 0);
  EXPECT_EQ(clockTicksAt(0.05), 0);  // a tick is 0.0549 s
  EXPECT_EQ(clockTicksAt(0.055), 1);
  for (std::int64_t t : {1LL, 17LL, 18LL, 65535LL, 786512LL, 1573039LL}) {
    EXPECT_EQ(clockTicksAt(middleOfTick(t)), t);
  }
  // Noon: 43200 s of 1193182 / 65536 ticks each, rounded down.
  EXPECT_EQ(clockTicksAt(43200.0), 43200LL * 1193182 / 65536);
}

TEST(LiveClock, WrapsToZeroAfterTheLastWholeTickOfTheDay) {
  // 0x1800B0 ticks make the timer's day; it wraps to 0 then and counts on
  // through what is left of the clock's day.
  const double lastWholeTickEnds = 0x1800B0 * 65536.0 / 1193182.0;
  EXPECT_EQ(clockTicksAt(lastWholeTickEnds - 0.01), 0x1800AF);
  EXPECT_EQ(clockTicksAt(lastWholeTickEnds + 0.001), 0);
  EXPECT_EQ(clockTicksAt(86399.999), 1573042 - 0x1800B0);
}

TEST(LiveClock, ReadsTheSystemClockWithinTheDay) {
  LiveClock clock;
  const Single reading = clock.clock();
  EXPECT_GE(reading, 0.0f);
  EXPECT_LT(reading, 86400.0f);
}

}  // namespace
}  // namespace spin
