// The screenshots of a run, taken when the host's time reaches them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "hosts/capture/capture_settings.h"
#include "machine/display/emulated_display.h"

namespace spin {

class ShotSchedule {
 public:
  ShotSchedule(const EmulatedDisplay& display, std::vector<ScheduledShot> shots);

  // Takes the timed shots that are due.
  void timeReached(double now);
  // The screen as the program leaves it at end seconds: the "end" shots;
  // a timed shot still to come is noted as a problem, for it never was.
  void takeEndShots(double end);
  // One line for each file that could not be written or taken.
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  void take(const ScheduledShot& shot);

  const EmulatedDisplay& display_;
  std::vector<ScheduledShot> timed_;  // in time order
  std::vector<ScheduledShot> atEnd_;
  std::size_t next_ = 0;
  std::vector<std::uint32_t> pixels_;
  std::vector<std::string> problems_;
};

}  // namespace spin
