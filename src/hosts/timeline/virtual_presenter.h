// The presenter on virtual time: frames need not be shown, and a polling
// loop lets a moment pass.
#pragma once

#include "hosts/timeline/virtual_time.h"
#include "services/presenter.h"

namespace spin {

class VirtualPresenter final : public Presenter {
 public:
  static constexpr double kIdleSeconds = 0.001;

  explicit VirtualPresenter(VirtualTime& time) : time_(time) {}
  void frameDone() override {}
  void idle() override { time_.pass(kIdleSeconds); }

 private:
  VirtualTime& time_;
};

}  // namespace spin
