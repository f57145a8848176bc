/*
 * Runs a program in an SDL window, with one object acting as both the host and the presenter.
 * Frames, idle calls and the waits for keys or music all check for an exit signal, pump the
 * window's events and show the display, mostly at the pace the pacer sets. A signal leaves as a
 * thrown ProgramExit, after which runOnHost calls finish. The host may run a program only after
 * open has succeeded, since open creates the pacer.
 */
#include "platform/hosts/window/window_host.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <thread>

#include "platform/audio/live_tone_queue.h"
#include "platform/emulated_display.h"
#include "platform/errors.h"
#include "platform/hosts/frame_pacer.h"
#include "platform/hosts/key_queue.h"
#include "platform/hosts/live_clock.h"
#include "platform/hosts/live_player.h"
#include "platform/hosts/live_recording.h"
#include "platform/hosts/live_text_screen.h"
#include "platform/hosts/sdl_audio_output.h"
#include "platform/hosts/signal_exit.h"
#include "platform/hosts/window/sdl_screen.h"
#include "platform/hosts/window/window_events.h"
#include "platform/music_interpreter.h"
#include "platform/program_system.h"
#include "platform/random.h"
#include "platform/text.h"

namespace spin {
namespace {

using Steady = std::chrono::steady_clock;

// Frames per second when the settings give no rate and the display's own cannot be read.
constexpr int kFallbackFrameRate = 60;

// SDL falls back to drivers that draw nowhere; a window there would run
// unseen for ever. They count only when asked for by name.
bool displayNamed() {
  return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr ||
         std::getenv("SDL_VIDEODRIVER") != nullptr;
}

bool showsOnAScreen(const char* driver) {
  if (std::getenv("SDL_VIDEODRIVER") != nullptr) return true;
  const std::string_view name = driver == nullptr ? "" : driver;
  return name != "offscreen" && name != "dummy";
}

bool debugTiming() {
  const char* setting = std::getenv("SPIN_DEBUG_TIMING");
  return setting != nullptr && std::strcmp(setting, "1") == 0;
}

class WindowHost final : public Host, private Presenter {
 public:
  // The callbacks use pacer_, which is empty until open fills it, so neither may run before then.
  // Members are built in the order of their declarations below, not of this list.
  WindowHost(int argc, char** argv, RecordingSettings recording, Steady::time_point started)
      : started_(started),
        keys_([this](int timeoutMs) { pumpWhileWaiting(timeoutMs); }),
        events_(keys_, screen_),
        player_(tones_, [this] { pumpWhileWaiting(0); }),
        recording_(display_, player_, std::move(recording)),
        music_(recording_),
        system_(commandTailOf(argc, argv), recording_),
        platform_{display_, keys_, clock_, random_, music_, system_, *this},
        title_(programNameOf(argc, argv)) {}

  // Covers a host whose open failed halfway, for which finish is never called.
  ~WindowHost() override { tearDown(); }

  bool open(bool fullscreen, std::optional<int> framesPerSecond, std::string& error) {
    // Without this SDL keeps the screen saver off while the program runs. It is set ahead of
    // SDL_Init, which acts on it.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Signals are ours: they end the program with their own status.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The software renderer draws through the window's surface; this keeps SDL from putting that
    // surface on the screen through a 3D renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!displayNamed()) {
      error = "no display could be opened (neither DISPLAY nor WAYLAND_DISPLAY is set)";
      return false;
    }
    installExitSignals(false);  // before SDL starts its threads
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      error = std::string("no display could be opened: ") + SDL_GetError();
      return false;
    }
    // Noted at once, so that tearDown also calls SDL_Quit after the failures below.
    videoUp_ = true;
    if (!showsOnAScreen(SDL_GetCurrentVideoDriver())) {
      error = "no display could be opened (only an off-screen video driver was found)";
      return false;
    }
    if (!screen_.open(title_, fullscreen, error)) return false;
    SDL_StartTextInput();
    const int rate = framesPerSecond.value_or(screen_.refreshRate());
    // A rate from the settings is used as given. One read from the display is used only if above
    // 0: 75 stays 75, and 0 becomes 60.
    pacer_.emplace(framesPerSecond ? rate : (rate > 0 ? rate : kFallbackFrameRate));
    // Opened last, so a failed open never starts the sound.
    audio_.emplace(tones_);
    return true;
  }

  Platform& platform() override { return platform_; }

  void finish(int /*status*/) override {
    tones_.silence();
    audio_.reset();
    recording_.finish();
    leaveTextScreen(display_);
    tearDown();
  }

 private:
  // Shows the display on every call and leaves the waiting to the pacer, whereas idle shows only
  // when a frame is due.
  void frameDone() override {
    throwIfExitSignalled();
    events_.pump(0);
    show();
    pacer_->holdFrame();
  }

  void idle() override {
    throwIfExitSignalled();
    events_.pump(0);
    if (pacer_->takeFrameIfDue()) show();
    // A program that calls idle in a loop would otherwise keep a processor core busy.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  // Key waits and music waits: the screen stays shown, events and signals
  // are seen.
  void pumpWhileWaiting(int timeoutMs) {
    // The exception passes through the key queue or the player that called back here, so their
    // waits have to stand being left midway.
    throwIfExitSignalled();
    events_.pump(timeoutMs);
    if (pacer_->takeFrameIfDue()) show();
  }

  void show() {
    // Once the window is closed there is no more drawing or polling; timed shots that come due
    // later are left to the recording's finish.
    if (events_.closed()) return;
    screen_.show(display_);
    // During the run timed shots are polled only here, so one is taken with the first show after
    // its time.
    recording_.poll();
    if (!firstFrameShown_) {
      // Set whether or not timing is asked for, so the environment is looked at only once.
      firstFrameShown_ = true;
      if (debugTiming()) {
        const std::chrono::duration<double, std::milli> took = Steady::now() - started_;
        std::fprintf(stderr, "first frame shown %.1f ms after start\n", took.count());
      }
    }
  }

  // Audio and window go before SDL_Quit, which shuts down the library they use. Each step does
  // nothing the second time, so finish and the destructor can both call this.
  void tearDown() {
    audio_.reset();
    screen_.close();
    if (videoUp_) {
      SDL_Quit();
      videoUp_ = false;
    }
  }

  Steady::time_point started_;
  bool videoUp_ = false;
  EmulatedDisplay display_;
  SdlScreen screen_;
  KeyQueue keys_;
  WindowEvents events_;
  LiveClock clock_;
  Lcg24Random random_;
  // Declared before player_ and audio_, which are given it, and so destroyed after them.
  LiveToneQueue tones_;
  LivePlayer player_;
  LiveRecording recording_;
  MusicInterpreter music_;
  ProgramSystem system_;
  Platform platform_;
  std::string title_;
  std::optional<FramePacer> pacer_;
  std::optional<SdlAudioOutput> audio_;
  bool firstFrameShown_ = false;
};

}  // namespace

std::unique_ptr<Host> makeWindowHost(bool fullscreen, int argc, char** argv, std::string& error) {
  // Taken before anything else, so the first-frame time includes reading the settings and starting
  // SDL.
  const auto started = Steady::now();
  std::optional<int> framesPerSecond;
  RecordingSettings recording;
  if (!frameRateFromEnvironment(framesPerSecond, error) ||
      !recordingSettingsFromEnvironment(recording, error)) {
    return nullptr;
  }
  auto host = std::make_unique<WindowHost>(argc, argv, std::move(recording), started);
  // Dropping the host here runs its destructor, which undoes whatever open had started; the reason
  // stays in error.
  if (!host->open(fullscreen, framesPerSecond, error)) return nullptr;
  return host;
}

}  // namespace spin
