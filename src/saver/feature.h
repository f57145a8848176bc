// The points where a program's own feature hooks into the frame. The
// defaults do nothing, so a program without a feature uses this as it is.
#pragma once

namespace spin {

struct SaverRun;

class FrameVariant {
 public:
  virtual ~FrameVariant() = default;

  // Once, after the intro and before the trail set-up, when the melody
  // option is on.
  virtual void startMelody(SaverRun&) {}
  // End of a frame that no key stopped, when the melody option is on.
  virtual void melodyStep(SaverRun&) {}

  // Key effects woven into the head update, in frame order.
  virtual bool opensDivisionGate(const SaverRun&) const { return false; }  // with R3
  virtual void afterDivisions(SaverRun&) {}                                // after R3
  virtual bool flipsDirection(const SaverRun&) const { return false; }     // with R5
  virtual void afterDirection(SaverRun&) {}  // after R5, incl. speed restart
  virtual bool opensColourGates(const SaverRun&) const { return false; }  // with R7
  virtual void afterColour(SaverRun&) {}      // after R7: colour, dimension
  virtual void beforeAngleStep(SaverRun&) {}  // after the slide step
};

}  // namespace spin
