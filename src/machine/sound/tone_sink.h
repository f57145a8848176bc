// What the music interpreter hands its tones to: the host's player.
#pragma once

#include <cstdint>

namespace spin {

// One tone (frequency in Hz) or rest (frequency 0), lasting a whole number
// of ticks of 2048 / 1193182 s.
struct Tone {
  int frequency = 0;
  std::int32_t ticks = 0;
  bool operator==(const Tone&) const = default;
};

inline constexpr double kToneTickSeconds = 2048.0 / 1193182.0;
// Tones and rests that may wait in the queue at once.
inline constexpr int kToneQueueCapacity = 38;

class ToneSink {
 public:
  virtual ~ToneSink() = default;
  // Appends one entry; waits (in real or virtual time) while the queue
  // holds kToneQueueCapacity entries.
  virtual void enqueue(const Tone& tone) = 0;
  // Foreground mode: waits until the music has nearly ended (at most one
  // entry still sounding).
  virtual void waitUntilNearlyDone() = 0;
  // Stops the music at once and drops what is queued.
  virtual void silence() = 0;
};

}  // namespace spin
