/*
 * Wires the music to the recording and the recording to the player, whose first tone opens the
 * sound device through openSound. After stopSound the device stays shut, and finishCaptures turns
 * capture problems into messages and an exit status.
 */
#include "hosts/live/live_machine.h"

#include "hosts/capture/host_messages.h"
#include "services/text.h"

namespace spin {

LiveMachine::LiveMachine(int argc, char** argv, CaptureSettings capture, Keyboard& keyboard,
                         Presenter& presenter, std::function<void()> whileWaiting)
    : programName_(programNameOf(argc, argv)),
      player_(tones_, std::move(whileWaiting), [this] { openSound(); }),
      recording_(display, player_, std::move(capture)),
      music_(recording_),
      system_(commandTailOf(argc, argv), recording_),
      platform_{display, keyboard, clock_, random_, music_, system_, presenter} {}

void LiveMachine::openSound() {
  // A first tone queued after stopSound would otherwise open the device during the shutdown.
  if (soundStopped_) return;
  if (soundClaim_ && !soundClaim_()) {
    tones_.markNoDevice();
    return;
  }
  audio_.emplace(tones_, programName_);
}

void LiveMachine::stopSound() {
  soundStopped_ = true;
  recording_.silence();
  audio_.reset();
}

int LiveMachine::finishCaptures(int status) {
  const std::vector<std::string> problems = recording_.finish();
  for (const std::string& problem : problems) reportLine(programName_, problem);
  if (!recording_.videoSummary().empty()) reportLine(programName_, recording_.videoSummary());
  // Only a 0 is replaced: with one problem 0 becomes 1, while 130 stays 130.
  return status == 0 && !problems.empty() ? 1 : status;
}

}  // namespace spin
