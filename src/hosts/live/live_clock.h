// The clock service on the system clock: seconds since local midnight in
// whole timer ticks, wrapping to 0 at midnight.
#pragma once

#include <cstdint>

#include "services/clock.h"

namespace spin {

class LiveClock final : public Clock {
 public:
  Single clock() override;
};

}  // namespace spin
