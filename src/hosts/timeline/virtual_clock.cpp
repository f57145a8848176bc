/*
 * Passes one step, which may end the run by throwing, then reads ticks.
 */
#include "hosts/timeline/virtual_clock.h"

#include "machine/timer_ticks.h"

namespace spin {

Single VirtualClock::clock() {
  time_.pass(step_);
  return clockReading(clockTicksAt(start_ + time_.now()));
}

}  // namespace spin
