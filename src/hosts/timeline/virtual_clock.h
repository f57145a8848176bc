// The clock service on virtual time: each reading first lets a fixed step
// pass, then reads whole timer ticks since midnight.
#pragma once

#include <cstdint>

#include "hosts/timeline/virtual_time.h"
#include "services/clock.h"

namespace spin {

class VirtualClock final : public Clock {
 public:
  VirtualClock(VirtualTime& time, double startSeconds, double stepSeconds)
      : time_(time), start_(startSeconds), step_(stepSeconds) {}

  Single clock() override;

 private:
  VirtualTime& time_;
  double start_;
  double step_;
};

}  // namespace spin
