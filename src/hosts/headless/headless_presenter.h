// Frames need not be shown headless; a polling loop lets a moment pass.
#pragma once

#include "hosts/headless/virtual_time.h"
#include "services/presenter.h"

namespace spin {

class HeadlessPresenter final : public Presenter {
 public:
  static constexpr double kIdleSeconds = 0.001;

  explicit HeadlessPresenter(VirtualTime& time) : time_(time) {}
  void frameDone() override {}
  void idle() override { time_.pass(kIdleSeconds); }

 private:
  VirtualTime& time_;
};

}  // namespace spin
