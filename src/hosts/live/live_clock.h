// The clock service on the system clock: seconds since local midnight in
// whole timer ticks, wrapping to 0 at midnight.
#pragma once

#include <cstdint>

#include "services/clock.h"

namespace spin {

// The tick count of a time of day (seconds since midnight), as the PC's
// timer would show it: whole ticks, 0 again from the last part-tick of the
// day on.
std::int32_t clockTicksOfDay(double secondsSinceMidnight);

class LiveClock final : public Clock {
 public:
  Single clock() override;
};

}  // namespace spin
