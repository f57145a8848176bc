// The music player on virtual time: where the real player would wait for
// the queue, virtual time passes instead, and the tones are kept for the
// sound file.
#pragma once

#include "hosts/timeline/virtual_time.h"
#include "machine/sound/tone_sink.h"
#include "machine/sound/tone_timeline.h"

namespace spin {

class VirtualToneSink final : public ToneSink {
 public:
  // keepsHistory: every tone is kept for the sound file of the run.
  VirtualToneSink(VirtualTime& time, bool keepsHistory) : time_(time), timeline_(keepsHistory) {}

  void enqueue(const Tone& tone) override;
  void waitUntilNearlyDone() override;
  void silence() override;
  const ToneTimeline& timeline() const { return timeline_; }

 private:
  VirtualTime& time_;
  ToneTimeline timeline_;
};

}  // namespace spin
