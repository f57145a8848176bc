// The live tone queue as the music service sees it on a live host: where
// the queue would make the program wait, the host's waiting work (events,
// the screen, signals) goes on until there is room.
#pragma once

#include <functional>

#include "machine/sound/live_tone_queue.h"
#include "machine/sound/tone_sink.h"

namespace spin {

class LivePlayer final : public ToneSink {
 public:
  // whileWaiting is called about every millisecond of a wait; it may throw
  // ProgramExit to end the program. beforeFirstTone runs once, when the
  // first tone is queued: the sound device is opened only for a program
  // that plays.
  LivePlayer(LiveToneQueue& queue, std::function<void()> whileWaiting,
             std::function<void()> beforeFirstTone = {});

  void enqueue(const Tone& tone) override;
  void waitUntilNearlyDone() override;
  void silence() override { queue_.silence(); }

 private:
  void waitForAtMost(int entries);

  LiveToneQueue& queue_;
  std::function<void()> whileWaiting_;
  std::function<void()> beforeFirstTone_;
};

}  // namespace spin
