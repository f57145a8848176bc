/*
 * Lets SDL pull sound from the tone queue: once the constructor has opened and started the device,
 * SDL calls fill on its audio thread each time it needs samples. When sound is off, when opening
 * fails and after the device is closed, the queue is marked as having no device. A successful
 * start of SDL's audio part is matched by one quit, in open on failure or else in the destructor.
 */
#include "hosts/live/sdl_audio_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "hosts/capture/host_messages.h"
#include "hosts/capture/settings_reader.h"
#include "machine/sound/live_tone_queue.h"

namespace spin {
namespace {

// The sound libraries below SDL report a missing device at length on
// standard error; while a device is sought that goes nowhere, and the
// outcome is told in one line of our own.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(dup(STDERR_FILENO)) {
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Redirects only when both descriptors exist; otherwise standard error stays as it was.
    if (saved_ >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
    // Standard error now holds its own duplicate, so this descriptor is no longer needed.
    if (nowhere >= 0) close(nowhere);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

}  // namespace

bool soundWanted() {
  return soundWantedInEnvironment();
}

SdlAudioOutput::SdlAudioOutput(LiveToneQueue& queue, const std::string& programName)
    : queue_(queue) {
  if (!soundWanted()) {
    queue_.markNoDevice();
    return;
  }
  std::string failure;
  {
    // The inner scope restores standard error before the failure is reported below; otherwise that
    // line would vanish too.
    const QuietStandardError quiet;
    failure = open();
  }
  if (!failure.empty()) {
    reportLine(programName, "no sound: " + failure);
    queue_.markNoDevice();
    return;
  }
  // SDL opens a device paused, so fill is first called after this, when sampleRate_ already holds
  // the device's rate.
  SDL_PauseAudioDevice(device_, 0);
}

std::string SdlAudioOutput::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
  SDL_AudioSpec wanted = {};
  wanted.freq = sampleRate_;
  // Signed 16-bit samples in the machine's byte order, which is what fill casts the stream to.
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 512;  // about 11 ms: notes start close to when queued
  wanted.callback = &SdlAudioOutput::fill;
  wanted.userdata = this;
  SDL_AudioSpec got = {};
  // Only the rate may differ from the one wanted; SDL converts the rest, so fill can count on mono
  // 16-bit samples.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    // Copied before the quit, as later SDL calls may change the error text.
    std::string failure = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return failure;
  }
  sampleRate_ = got.freq;
  return {};
}

SdlAudioOutput::~SdlAudioOutput() {
  if (device_ == 0) return;
  // Closing ends the callbacks, so fill no longer uses the queue or this object afterwards.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  queue_.markNoDevice();
}

void SdlAudioOutput::fill(void* self, Uint8* stream, int bytes) {
  auto& output = *static_cast<SdlAudioOutput*>(self);
  // SDL counts in bytes and the queue in samples: 1024 bytes are 512 samples.
  output.queue_.render(reinterpret_cast<std::int16_t*>(stream),
                       bytes / static_cast<int>(sizeof(std::int16_t)), output.sampleRate_);
}

}  // namespace spin
