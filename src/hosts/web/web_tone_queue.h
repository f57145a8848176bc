// The music player of the page: the queue of 38 tones and rests kept on a
// time line in real seconds, each entry handed to the page's audio as it
// is queued. Where the queue would make the program wait, the page's own
// wait runs (it yields to the browser), so the page never freezes.
#pragma once

#include "machine/sound/tone_sink.h"
#include "machine/sound/tone_timeline.h"

namespace spin {

// What the player needs from the page.
class ToneOutput {
 public:
  virtual ~ToneOutput() = default;
  // Real seconds on a steady clock.
  virtual double now() = 0;
  // Returns at t or a little later; may throw ProgramExit.
  virtual void waitUntil(double t) = 0;
  // A tone (frequency > 0) from start to end, in the seconds of now().
  virtual void play(int frequency, double start, double end) = 0;
  // Stops what sounds and drops what is scheduled.
  virtual void hush() = 0;
};

class WebToneQueue final : public ToneSink {
 public:
  explicit WebToneQueue(ToneOutput& output) : output_(output), timeline_(false) {}

  void enqueue(const Tone& tone) override;
  void waitUntilNearlyDone() override;
  void silence() override;

 private:
  ToneOutput& output_;
  ToneTimeline timeline_;
};

}  // namespace spin
