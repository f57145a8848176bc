// The tone queue between the program thread and the audio device's
// callback. The program side waits while kToneQueueCapacity entries are
// unfinished; the audio side never waits or allocates: it synthesises the
// entries in order and writes silence when the queue is empty. An entry
// counts as unfinished until its last sample has been rendered.
//
// Without a device (none found, or it was closed) nothing renders; the
// program side then lets each entry play for its length by the steady
// clock, waiting as it would with a device, and nothing sounds.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>

#include "machine/sound/square_wave.h"
#include "machine/sound/tone_frames.h"
#include "machine/sound/tone_sink.h"

namespace spin {

class LiveToneQueue final : public ToneSink {
 public:
  static constexpr int kDefaultSampleRate = 48000;

  LiveToneQueue() = default;

  // Program thread.
  void enqueue(const Tone& tone) override;
  void waitUntilNearlyDone() override;
  void silence() override;
  // Entries not yet fully rendered, as the program side sees them.
  // Program thread only.
  int waiting() const;

  // From then on render() is not called any more; a program thread waiting
  // for the device is let go. For good: the device does not come back.
  void markNoDevice();

  // Audio thread: frames of mono 16-bit samples.
  void render(std::int16_t* out, int frames, int sampleRate);

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr auto kCapacity = static_cast<std::uint64_t>(kToneQueueCapacity);

  std::uint64_t unfinished() const;
  // Waits until at most `count` entries are unfinished (or the device went).
  void waitForAtMost(std::uint64_t count);
  bool startNextEntry();

  // Program side without a device: end times of the unfinished entries.
  void enqueueTimed(const Tone& tone);
  void dropFinishedTimed(Clock::time_point now);

  std::array<Tone, kToneQueueCapacity> slots_{};
  std::atomic<std::uint64_t> tail_{0};     // entries queued so far (program thread)
  std::atomic<std::uint64_t> head_{0};     // entries fully rendered (audio thread)
  std::atomic<std::uint64_t> flushTo_{0};  // entries before this were silenced
  // Bumped whenever a waiting program thread may go on.
  std::atomic<std::uint32_t> progress_{0};
  std::atomic<bool> noDevice_{false};

  // Audio thread only.
  bool sounding_ = false;
  std::int64_t framesLeft_ = 0;
  ToneFrames frames_{kDefaultSampleRate};
  SquareWave wave_{kDefaultSampleRate};

  // Program thread only, without a device.
  std::array<Clock::time_point, kToneQueueCapacity> timedEnds_{};
  int timedFirst_ = 0;
  int timedCount_ = 0;
  Clock::time_point timedLastEnd_{};
};

}  // namespace spin
