// Steering the rings from the keyboard: the key read at the end of one
// frame acts at fixed points of the next one's head update; only Escape
// stops the show, and the rings repeat on a grid of cells.
#pragma once

#include <string>

#include "saver/feature.h"

namespace spin {

class KeyControl final : public Feature {
 public:
  bool opensDivisionGate(const SaverRun& run) const override;
  void afterDivisionStep(SaverRun& run) override;
  bool flipsDirection(const SaverRun& run) const override;
  void afterDirectionStep(SaverRun& run) override;
  bool opensColourGates(const SaverRun& run) const override;
  void afterColourChange(SaverRun& run) override;
  void afterSlideStep(SaverRun& run) override;
  // Reads the key for the next frame; returns false on Escape.
  bool atFrameEnd(SaverRun& run) override;
  bool anyKeyStopsTheShow() const override { return false; }
  bool ringsOnGrid() const override { return true; }

  std::string frameKey;  // lower case, read at the end of the previous frame
};

}  // namespace spin
