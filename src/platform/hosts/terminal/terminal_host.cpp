/*
 * Runs a program in a terminal, drawing from a display emulated in memory. The key queue and the
 * player call back into the screen's pump while they wait, and sound passes through the recording
 * on its way to the player. The maker reads the settings, installs the signal handlers and then
 * enters the terminal mode; finish takes all this down in a fixed order.
 */
#include "platform/hosts/terminal/terminal_host.h"

#include <optional>

#include "platform/audio/live_tone_queue.h"
#include "platform/emulated_display.h"
#include "platform/hosts/key_queue.h"
#include "platform/hosts/live_clock.h"
#include "platform/hosts/live_player.h"
#include "platform/hosts/live_recording.h"
#include "platform/hosts/live_text_screen.h"
#include "platform/hosts/sdl_audio_output.h"
#include "platform/hosts/signal_exit.h"
#include "platform/hosts/terminal/terminal_mode.h"
#include "platform/hosts/terminal/terminal_screen.h"
#include "platform/hosts/frame_pacer.h"
#include "platform/music_interpreter.h"
#include "platform/program_system.h"
#include "platform/random.h"
#include "platform/text.h"

namespace spin {
namespace {

// Terminals are slow to draw: fewer frames than a window shows.
constexpr int kDefaultFramesPerSecond = 30;

class TerminalHost final : public Host {
 public:
  // Both callbacks reach screen_, which is built after player_ and keys_, so neither may run
  // before the constructor is done.
  TerminalHost(int argc, char** argv, int framesPerSecond, RecordingSettings recording)
      : player_(tones_, [this] { screen_.pump(0); }),
        recording_(display_, player_, std::move(recording)),
        system_(commandTailOf(argc, argv), recording_),
        keys_([this](int timeoutMs) { screen_.pump(timeoutMs); }),
        screen_(display_, terminal_, keys_, recording_, framesPerSecond),
        platform_{display_, keys_, clock_, random_, music_, system_, screen_} {}

  bool start(std::string& error) {
    if (!terminal_.enter(error)) return false;
    // Sound needs no display; without a device the run is silent.
    audio_.emplace(tones_);
    return true;
  }

  Platform& platform() override { return platform_; }

  // The terminal is restored before recording_.finish and leaveTextScreen, because both may print
  // and their text has to land on the normal screen. The silence goes through recording_ so that
  // the time line notes it too, and must come before the sound file is written.
  void finish(int) override {
    recording_.silence();
    audio_.reset();
    terminal_.restore();
    recording_.finish();
    leaveTextScreen(display_);
  }

 private:
  // First in, last out: the terminal is put back after everything else.
  TerminalMode terminal_;
  EmulatedDisplay display_;
  LiveToneQueue tones_;
  LivePlayer player_;
  LiveRecording recording_;
  MusicInterpreter music_{recording_};
  LiveClock clock_;
  Lcg24Random random_;
  ProgramSystem system_;
  KeyQueue keys_;
  TerminalScreen screen_;
  Platform platform_;
  // Declared last and so destroyed first, ahead of the tones_ it was given.
  std::optional<SdlAudioOutput> audio_;
};

}  // namespace

std::unique_ptr<Host> makeTerminalHost(int argc, char** argv, std::string& error) {
  std::optional<int> framesPerSecond;
  RecordingSettings recording;
  if (!frameRateFromEnvironment(framesPerSecond, error) ||
      !recordingSettingsFromEnvironment(recording, error)) {
    return nullptr;
  }
  auto host = std::make_unique<TerminalHost>(
      argc, argv, framesPerSecond.value_or(kDefaultFramesPerSecond), std::move(recording));
  // Installed before the terminal mode is entered: from here on a first signal is only noted, so
  // it cannot kill the process while the terminal is still changed.
  installExitSignals(true);
  if (!host->start(error)) return nullptr;
  return host;
}

}  // namespace spin
