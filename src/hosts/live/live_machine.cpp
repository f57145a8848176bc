#include "hosts/live/live_machine.h"

#include "services/text.h"

namespace spin {

LiveMachine::LiveMachine(int argc, char** argv, CaptureSettings capture, Keyboard& keyboard,
                         Presenter& presenter, std::function<void()> whileWaiting)
    : player_(tones_, std::move(whileWaiting),
              [this] {
                if (!soundStopped_) audio_.emplace(tones_);
              }),
      recording_(display, player_, std::move(capture)),
      music_(recording_),
      system_(commandTailOf(argc, argv), recording_),
      platform_{display, keyboard, clock_, random_, music_, system_, presenter} {}

void LiveMachine::stopSound() {
  soundStopped_ = true;
  recording_.silence();
  audio_.reset();
}

int LiveMachine::finishCaptures(int status) {
  const bool written = recording_.finish();
  return status == 0 && !written ? 1 : status;
}

}  // namespace spin
