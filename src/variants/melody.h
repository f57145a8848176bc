// The background melody: random tunes, one short note per frame.
#pragma once

#include <string>

#include "platform/numeric.h"
#include "rings/frame_variant.h"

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
