// Frames held to the system clock: each one lasts at least 0.05 s, and a
// key may stop the show while the frame waits.
#pragma once

#include "saver/feature.h"
#include "services/numeric.h"

namespace spin {

class ClockPacing final : public Feature {
 public:
  void atFrameStart(SaverRun& run) override;
  bool atFrameEnd(SaverRun& run) override;

  Single frameStart = 0;  // the clock at the start of the frame
};

}  // namespace spin
