// Plays the live tone queue through the wave output API: a thread of its
// own keeps a few short buffers queued at the device, each filled as the
// device hands it back.
#pragma once

// The wave output API needs the base header first.
// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace spin {

class LiveToneQueue;

class WaveOutput {
 public:
  // Without a device (or with SPIN_SOUND=0) the queue is marked as having
  // none and the program runs silently; a missing device is said in one
  // line on standard error, beginning with the program's name.
  WaveOutput(LiveToneQueue& queue, const std::string& programName);
  ~WaveOutput();
  WaveOutput(const WaveOutput&) = delete;
  WaveOutput& operator=(const WaveOutput&) = delete;

  bool playing() const { return device_ != nullptr; }

 private:
  static constexpr int kSampleRate = 48000;
  static constexpr int kBuffers = 4;
  static constexpr int kFrames = 512;  // about 11 ms: notes start close to when queued

  void feed();

  LiveToneQueue& queue_;
  HWAVEOUT device_ = nullptr;
  HANDLE bufferDone_ = nullptr;
  std::array<std::array<std::int16_t, kFrames>, kBuffers> samples_{};
  std::array<WAVEHDR, kBuffers> headers_{};
  std::atomic<bool> stopping_{false};
  std::thread feeder_;
};

}  // namespace spin
