// The screenshots of a run, taken when the host's time reaches them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "hosts/capture/capture_settings.h"
#include "machine/display/emulated_display.h"

namespace spin {

class ShotSchedule {
 public:
  ShotSchedule(const EmulatedDisplay& display, std::vector<ScheduledShot> shots);

  // Takes the timed shots that are due.
  void timeReached(double now);
  // The screen as the program leaves it: the "end" shots.
  void takeEndShots();
  // False once a file could not be written (reported on standard error).
  bool allWritten() const { return allWritten_; }

 private:
  void take(const ScheduledShot& shot);

  const EmulatedDisplay& display_;
  std::vector<ScheduledShot> timed_;  // in time order
  std::vector<ScheduledShot> atEnd_;
  std::size_t next_ = 0;
  std::vector<std::uint32_t> pixels_;
  bool allWritten_ = true;
};

}  // namespace spin
