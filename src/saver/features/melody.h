// The background melody: random tunes, one short note per frame.
#pragma once

#include <string>

#include "saver/feature.h"
#include "services/numeric.h"

namespace spin {

class Melody final : public FrameVariant {
 public:
  void startMelody(SaverRun& run) override;
  void melodyStep(SaverRun& run) override;

  double stepCounter = 0.0;
  Int16 tuneNumber = 0;
  std::string noteText;
};

}  // namespace spin
