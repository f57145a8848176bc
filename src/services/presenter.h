// The points where a host shows the picture and gets the processor back.
#pragma once

namespace spin {

class Presenter {
 public:
  virtual ~Presenter() = default;
  // The program finished a frame: a window host shows it (and may pace).
  virtual void frameDone() = 0;
  // A polling loop hands the processor back for a moment (at most 1 ms).
  virtual void idle() = 0;
};

}  // namespace spin
