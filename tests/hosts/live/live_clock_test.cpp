#include "hosts/live/live_clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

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

// Whole seconds since local midnight, from the C library's own calendar.
long localSecondsOfDay() {
  const std::time_t now = std::time(nullptr);
  std::tm local = {};
  localtime_r(&now, &local);
  return local.tm_hour * 3600L + local.tm_min * 60L + local.tm_sec;
}

// A zone 5 h 30 min east of UTC, so a reading of UTC (or of whole hours
// only) would stand hours or half an hour apart from the local time.
class InAnOddTimeZone : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("TZ");
    hadZone_ = old != nullptr;
    if (hadZone_) oldZone_ = old;
    setenv("TZ", "SPN-5:30", 1);
    tzset();
  }
  void TearDown() override {
    if (hadZone_) {
      setenv("TZ", oldZone_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  bool hadZone_ = false;
  std::string oldZone_;
};

TEST_F(InAnOddTimeZone, LiveClockReadsTheLocalTimeOfDay) {
  const long before = localSecondsOfDay();
  if (before > 86390) GTEST_SKIP() << "too close to midnight, the day would wrap";
  LiveClock clock;
  const double reading = clock.clock();
  const long after = localSecondsOfDay();
  // Whole ticks (0.055 s) of a float: a little below the second it was
  // read in, never past the end of the second read after it.
  EXPECT_GE(reading, static_cast<double>(before) - 0.06);
  EXPECT_LT(reading, static_cast<double>(after) + 1.01);
}

}  // namespace
}  // namespace spin
