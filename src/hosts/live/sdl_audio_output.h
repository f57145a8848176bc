// Plays the live tone queue through an SDL audio device. Without a device
// (or with SPIN_SOUND=0) the program runs silently.
#pragma once

#include <SDL.h>

#include <string>

namespace spin {

class LiveToneQueue;

class SdlAudioOutput {
 public:
  // Without a device, says so on standard error under the program's name.
  SdlAudioOutput(LiveToneQueue& queue, const std::string& programName);
  ~SdlAudioOutput();
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  bool playing() const { return device_ != 0; }

 private:
  // The device opened, or why not.
  std::string open();
  static void fill(void* self, Uint8* stream, int bytes);

  LiveToneQueue& queue_;
  SDL_AudioDeviceID device_ = 0;
  int sampleRate_ = 48000;
};

// False when SPIN_SOUND=0.
bool soundWanted();

}  // namespace spin
