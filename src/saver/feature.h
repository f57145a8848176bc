// How a program's own feature plugs into the show. Each hook is named after
// the step of the run it follows; the defaults are the plain show, in which
// any key stops the rings and each ring is drawn once about the centre.
#pragma once

namespace spin {

struct SaverRun;

class Feature {
 public:
  virtual ~Feature() = default;

  // Once, after the intro (or where it would have been), before the trail
  // is set up.
  virtual void afterIntro(SaverRun&) {}
  // At the start of every frame, before the trail shifts.
  virtual void atFrameStart(SaverRun&) {}

  // Within the head update, in frame order. A gate's own draw is taken
  // whether or not the feature opens the gate as well.
  virtual bool opensDivisionGate(const SaverRun&) const { return false; }
  virtual void afterDivisionStep(SaverRun&) {}
  virtual bool flipsDirection(const SaverRun&) const { return false; }
  virtual void afterDirectionStep(SaverRun&) {}
  virtual bool opensColourGates(const SaverRun&) const { return false; }
  virtual void afterColourChange(SaverRun&) {}
  // After the slide step (run or skipped), before the turn.
  virtual void afterSlideStep(SaverRun&) {}

  // After the frame is presented; returns whether the next frame runs.
  virtual bool atFrameEnd(SaverRun& run);

  // Whether any key stops the show, so that the slide step watches for one.
  virtual bool anyKeyStopsTheShow() const { return true; }
  // Whether each ring repeats about the centre of every cell of a grid.
  virtual bool ringsOnGrid() const { return false; }
};

// Polls for a key; one asks the show to stop. Returns whether a key came.
bool keyStopsTheShow(SaverRun& run);

}  // namespace spin
