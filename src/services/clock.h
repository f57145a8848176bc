// The clock service: seconds since midnight in whole ticks of
// 65536 / 1193182 s, wrapping to 0 at midnight.
#pragma once

#include "services/numeric.h"

namespace spin {

inline constexpr double kClockTickSeconds = 65536.0 / 1193182.0;
// Ticks in one day, as the PC's timer counts them before it wraps.
inline constexpr std::int32_t kClockTicksPerDay = 0x1800B0;

// Seconds since midnight of a tick count, as a single.
inline Single clockReading(std::int32_t ticks) {
  return static_cast<Single>(static_cast<double>(ticks) * kClockTickSeconds);
}

class Clock {
 public:
  virtual ~Clock() = default;
  virtual Single clock() = 0;
};

}  // namespace spin
