// The services that every live host builds alike: the emulated screen, the
// real clock, the random generator, the tone queue with its player and
// device, the captures, the music reader and the program's end. The host
// brings the keyboard and the presenter.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "hosts/capture/capture_settings.h"
#include "hosts/capture/recording.h"
#include "hosts/live/live_clock.h"
#include "hosts/live/live_player.h"
#include "hosts/live/sound_output.h"
#include "machine/display/emulated_display.h"
#include "machine/lcg24_random.h"
#include "machine/program_system.h"
#include "machine/sound/live_tone_queue.h"
#include "machine/sound/music_interpreter.h"
#include "services/platform.h"

namespace spin {

class LiveMachine {
 public:
  // whileWaiting runs while the music waits for room in the tone queue.
  LiveMachine(int argc, char** argv, CaptureSettings capture, Keyboard& keyboard,
              Presenter& presenter, std::function<void()> whileWaiting);

  // Creates the capture files that must exist before the show (the video);
  // false with a one-line message.
  bool openCaptures(std::string& error) { return recording_.open(error); }
  // Silences and closes the sound; it is not opened again. The device is
  // opened when the first tone is queued (without one the run is silent).
  void stopSound();
  // Asked once, at the first tone, before the sound device is opened:
  // false keeps this run silent (its tones still take their time).
  void claimSoundWith(std::function<bool()> claim) { soundClaim_ = std::move(claim); }
  // Writes the captures; returns the exit status, 1 instead of 0 when a
  // file could not be written (each said on standard error).
  int finishCaptures(int status);

  EmulatedDisplay display;
  LiveRecording& recording() { return recording_; }
  Platform& platform() { return platform_; }

 private:
  // The sound device for the first tone, unless the claim keeps it shut.
  void openSound();

  std::string programName_;
  LiveToneQueue tones_;
  LivePlayer player_;
  LiveRecording recording_;
  MusicInterpreter music_;
  LiveClock clock_;
  Lcg24Random random_;
  ProgramSystem system_;
  Platform platform_;
  std::optional<SoundOutput> audio_;
  std::function<bool()> soundClaim_;
  bool soundStopped_ = false;
};

}  // namespace spin
