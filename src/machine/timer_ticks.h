// The PC timer's count at a time of day.
#pragma once

#include <cstdint>

namespace spin {

// Timer ticks since midnight at a number of seconds since midnight: whole
// ticks, wrapped into one day as the timer wraps, so the last part-tick of
// the day reads 0 again.
std::int32_t clockTicksAt(double secondsSinceMidnight);

}  // namespace spin
