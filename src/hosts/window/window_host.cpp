#include "hosts/window/window_host.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <thread>

#include "hosts/capture/host_messages.h"
#include "hosts/capture/output_file.h"
#include "hosts/capture/settings_reader.h"
#include "hosts/live/frame_pacer.h"
#include "hosts/live/key_queue.h"
#include "hosts/live/live_machine.h"
#include "hosts/live/live_text_screen.h"
#include "hosts/live/signal_exit.h"
#include "hosts/window/monitor_choice.h"
#include "hosts/window/sdl_screen.h"
#include "hosts/window/window_events.h"
#include "services/errors.h"
#include "services/text.h"

namespace spin {
namespace {

using Steady = std::chrono::steady_clock;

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

const char* namedDrivers() {
  const bool x11 = std::getenv("DISPLAY") != nullptr;
  const bool wayland = std::getenv("WAYLAND_DISPLAY") != nullptr;
  return x11 && wayland ? "wayland,x11" : wayland ? "wayland" : "x11";
}

std::string unreachableDisplay() {
  const auto named = [](const char* variable) -> std::string {
    const char* value = std::getenv(variable);
    if (value == nullptr) return {};
    return std::string(variable) + "=" + setting_text::quoted(value);
  };
  std::string names = named("DISPLAY");
  const std::string wayland = named("WAYLAND_DISPLAY");
  if (!names.empty() && !wayland.empty()) names += " or ";
  names += wayland;
  return "the display " + names + " could not be opened";
}

bool debugTiming() {
  const char* setting = std::getenv("SPIN_DEBUG_TIMING");
  return setting != nullptr && parseSwitch(setting).value_or(false);
}

class WindowHost final : public Host, private Presenter {
 public:
  WindowHost(int argc, char** argv, CaptureSettings capture, Steady::time_point started)
      : started_(started),
        keys_([this](int timeoutMs) { pumpWhileWaiting(timeoutMs); }),
        events_(keys_, screen_),
        machine_(argc, argv, std::move(capture), keys_, *this, [this] { pumpWhileWaiting(0); }),
        title_(programNameOf(argc, argv)) {}

  ~WindowHost() override { tearDown(); }

  bool open(bool fullscreen, std::optional<int> framesPerSecond, std::string& error) {
    if (!machine_.openCaptures(error)) return false;
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Signals are ours: they end the program with their own status.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!displayNamed()) {
      error = "no display could be opened (neither DISPLAY nor WAYLAND_DISPLAY is set)";
      return false;
    }
    installExitSignals(false);  // before SDL starts its threads
    // Only the drivers of the displays named are tried: the others would
    // only add their own complaints when the named one is not there.
    if (std::getenv("SDL_VIDEODRIVER") == nullptr)
      SDL_SetHint(SDL_HINT_VIDEODRIVER, namedDrivers());
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      error = unreachableDisplay() + ": " + SDL_GetError();
      return false;
    }
    videoUp_ = true;
    if (!showsOnAScreen(SDL_GetCurrentVideoDriver())) {
      // SDL falls back to drawing nowhere when the named display is not there.
      error = unreachableDisplay();
      return false;
    }
    int monitor = 0;
    if (!monitorFromEnvironment(monitor, error) ||
        !screen_.open(title_, fullscreen, monitor, error)) {
      return false;
    }
    SDL_StartTextInput();
    const int rate = framesPerSecond.value_or(screen_.refreshRate());
    pacer_.emplace(framesPerSecond ? rate : (rate > 0 ? rate : kFallbackFrameRate));
    return true;
  }

  Platform& platform() override { return machine_.platform(); }

  int finish(int status) override {
    if (debugTiming()) reportCounts();
    machine_.stopSound();
    status = machine_.finishCaptures(status);
    leaveTextScreen(machine_.display);
    tearDown();
    return status;
  }

 private:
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
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  // Key waits and music waits: the screen stays shown, events and signals
  // are seen.
  void pumpWhileWaiting(int timeoutMs) {
    throwIfExitSignalled();
    events_.pump(timeoutMs);
    if (pacer_->takeFrameIfDue()) show();
  }

  void show() {
    if (events_.closed()) return;
    screen_.show(machine_.display);
    machine_.recording().poll();
    if (!firstFrameShown_) {
      firstFrameShown_ = true;
      if (debugTiming()) {
        const std::chrono::duration<double, std::milli> took = Steady::now() - started_;
        char line[64];
        std::snprintf(line, sizeof line, "first frame shown %.1f ms after start", took.count());
        reportLine(title_, line);
      }
    }
  }

  void reportCounts() const {
    const ScreenCounts& counts = screen_.counts();
    const std::chrono::duration<double> took = Steady::now() - started_;
    std::fprintf(stderr,
                 "pictures shown %llu in %.2f s, %llu of them partial with %llu rectangles "
                 "of %llu pixels, %llu drawn as %llu filled rectangles\n",
                 static_cast<unsigned long long>(counts.shown), took.count(),
                 static_cast<unsigned long long>(counts.partial),
                 static_cast<unsigned long long>(counts.rectangles),
                 static_cast<unsigned long long>(counts.pixels),
                 static_cast<unsigned long long>(counts.filled),
                 static_cast<unsigned long long>(counts.fills));
  }

  void tearDown() {
    machine_.stopSound();
    screen_.close();
    if (videoUp_) {
      SDL_Quit();
      videoUp_ = false;
    }
  }

  Steady::time_point started_;
  bool videoUp_ = false;
  SdlScreen screen_;
  KeyQueue keys_;
  WindowEvents events_;
  LiveMachine machine_;
  std::string title_;
  std::optional<FramePacer> pacer_;
  bool firstFrameShown_ = false;
};

std::unique_ptr<Host> openWindow(bool fullscreen, int argc, char** argv, std::string& error) {
  const auto started = Steady::now();
  std::optional<int> framesPerSecond;
  CaptureSettings capture;
  if (!frameRateFromEnvironment(framesPerSecond, error) ||
      !captureSettingsFromEnvironment(capture, error) || !checkOutputs(outputsOf(capture), error)) {
    return nullptr;
  }
  auto host = std::make_unique<WindowHost>(argc, argv, std::move(capture), started);
  if (!host->open(fullscreen, framesPerSecond, error)) return nullptr;
  return host;
}

}  // namespace

std::unique_ptr<Host> makeWindowHost(int argc, char** argv, std::string& error) {
  return openWindow(false, argc, argv, error);
}

std::unique_ptr<Host> makeFullscreenHost(int argc, char** argv, std::string& error) {
  return openWindow(true, argc, argv, error);
}

}  // namespace spin
