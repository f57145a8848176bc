#include "machine/timer_ticks.h"

#include <cmath>

#include "services/clock.h"

namespace spin {

std::int32_t clockTicksAt(double secondsSinceMidnight) {
  // 1193182 / 65536 is exact in binary, so this is the one rounding.
  constexpr double kTicksPerSecond = 1193182.0 / 65536.0;
  const auto ticks = static_cast<std::int64_t>(std::floor(secondsSinceMidnight * kTicksPerSecond));
  const std::int64_t wrapped = ticks % kClockTicksPerDay;
  return static_cast<std::int32_t>(wrapped < 0 ? wrapped + kClockTicksPerDay : wrapped);
}

}  // namespace spin
