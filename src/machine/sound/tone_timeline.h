// The tone queue in virtual time: when each entry starts and ends. The
// headless host uses it to let virtual time pass while the music service
// waits, and to render the sound of a run.
#pragma once

#include <vector>

#include "machine/sound/tone_sink.h"

namespace spin {

struct PlayedTone {
  Tone tone;
  double start = 0;  // virtual seconds
  double end = 0;
};

class ToneTimeline {
 public:
  // Without history only the entries still waiting are kept, so a run
  // that writes no sound file does not grow with every note.
  explicit ToneTimeline(bool keepsHistory = true) : keepsHistory_(keepsHistory) {
    if (!keepsHistory_) played_.reserve(kToneQueueCapacity + 1);
  }

  // Appends an entry at virtual time now. Returns the virtual time at which
  // the entry could be appended: now, or later when kToneQueueCapacity
  // entries were still unfinished at now (the caller lets time pass).
  double enqueue(const Tone& tone, double now);
  // The virtual time from which at most one entry is still sounding.
  double nearlyDoneTime(double now) const;
  // Cuts the entry sounding at now and drops the ones not yet started.
  void silence(double now);
  // Every entry since the start with history, else the unfinished ones.
  const std::vector<PlayedTone>& played() const { return played_; }
  // Drops the first count entries, which the caller has done with (all
  // finished).
  void forget(std::size_t count) {
    played_.erase(played_.begin(), played_.begin() + static_cast<std::ptrdiff_t>(count));
  }

 private:
  bool keepsHistory_;
  std::vector<PlayedTone> played_;
};

}  // namespace spin
