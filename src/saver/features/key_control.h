// Steering the rings from the keyboard: key effects at fixed points of the
// head update.
#pragma once

#include "saver/feature.h"

namespace spin {

class KeyControl final : public FrameVariant {
 public:
  bool opensDivisionGate(const SaverRun& run) const override;
  void afterDivisions(SaverRun& run) override;
  bool flipsDirection(const SaverRun& run) const override;
  void afterDirection(SaverRun& run) override;
  bool opensColourGates(const SaverRun& run) const override;
  void afterColour(SaverRun& run) override;
  void beforeAngleStep(SaverRun& run) override;
};

}  // namespace spin
