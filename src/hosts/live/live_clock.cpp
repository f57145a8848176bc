/*
 * Turns the local time of day into seconds since midnight, then into timer ticks and the clock
 * reading made from them.
 */
#include "hosts/live/live_clock.h"

#include <chrono>
#include <ctime>

#include "machine/timer_ticks.h"

namespace spin {
namespace {

double secondsSinceLocalMidnight() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t whole = std::chrono::system_clock::to_time_t(now);
  std::tm local = {};
  localtime_r(&whole, &local);
  const std::chrono::duration<double> fraction =
      now - std::chrono::system_clock::from_time_t(whole);
  // The fraction restores what to_time_t dropped: 01:02:03.5 gives 3600 + 120 + 3 + 0.5 = 3723.5.
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction.count();
}

}  // namespace

Single LiveClock::clock() {
  return clockReading(clockTicksAt(secondsSinceLocalMidnight()));
}

}  // namespace spin
