#include "hosts/window/window_host.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "hosts/live/live_host.h"
#include "hosts/window/monitor_choice.h"
#include "hosts/window/sdl_screen.h"
#include "hosts/window/window_events.h"
#include "hosts/x11/x_errors.h"
#include "services/text.h"

namespace spin {
namespace {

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

class WindowHost final : public LiveHost {
 public:
  WindowHost(ScaleMode mode, int argc, char** argv, CaptureSettings capture)
      : LiveHost(argc, argv, std::move(capture)), screen_(mode), events_(keys(), screen_) {}

  ~WindowHost() override { closeLive(); }

  bool open(bool fullscreen, std::optional<int> framesPerSecond, std::string& error) {
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Signals are ours: they end the program with their own status.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!displayNamed()) {
      error = "no display could be opened (neither DISPLAY nor WAYLAND_DISPLAY is set)";
      return false;
    }
    if (!startLive(error)) return false;  // before SDL starts its threads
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
        !screen_.open(programName(), fullscreen, monitor, error)) {
      return false;
    }
    SDL_StartTextInput();
    paceFrames(framesPerSecond, screen_.refreshRate());
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11") watchXConnection();
    return true;
  }

 private:
  // A window destroyed by another program ends the show as its close
  // button does: SDL's requests on it fail, and the errors are only
  // noted. A lost connection ends it without the screen.
  void watchXConnection() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(screen_.window(), &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11) {
      return;
    }
    xDisplay_ = info.info.x11.display;
    noteXErrors();
    onLostXConnection(endOnLostConnection, this);
    events_.watchDestruction();
  }
  static void endOnLostConnection(void* host, const char* displayName) {
    static_cast<WindowHost*>(host)->endWithoutScreen(
        "the connection to the X server " + setting_text::quoted(displayName) + " was lost");
  }

  void pumpEvents(int timeoutMs) override {
    screen_.keepKeyboard();
    events_.pump(timeoutMs);
  }
  void present() override { screen_.show(machine().display); }
  bool closed() const override { return events_.closed(); }

  void closeScreen() override {
    screen_.close();
    // The errors of closing a window already destroyed come now, while
    // they are only noted, not once SDL has put back Xlib's handler.
    if (xDisplay_ != nullptr) {
      syncAndTakeXError(xDisplay_);
      xDisplay_ = nullptr;
    }
    if (videoUp_) {
      SDL_Quit();
      videoUp_ = false;
    }
    onLostXConnection(nullptr, nullptr);  // no connection left to lose
  }

  const ScreenCounts* screenCounts() const override { return &screen_.counts(); }

  bool videoUp_ = false;
  ::Display* xDisplay_ = nullptr;  // SDL's X connection, on X11
  SdlScreen screen_;
  WindowEvents events_;
};

std::unique_ptr<Host> openWindow(bool fullscreen, ScaleMode mode, int argc, char** argv,
                                 std::string& error) {
  LiveSettings settings;
  if (!liveSettingsFromEnvironment(settings, error)) return nullptr;
  auto host = std::make_unique<WindowHost>(mode, argc, argv, std::move(settings.capture));
  if (!host->open(fullscreen, settings.framesPerSecond, error)) return nullptr;
  return host;
}

}  // namespace

std::unique_ptr<Host> makeWindowHost(ScaleMode mode, int argc, char** argv, std::string& error) {
  return openWindow(false, mode, argc, argv, error);
}

std::unique_ptr<Host> makeFullscreenHost(ScaleMode mode, int argc, char** argv,
                                         std::string& error) {
  return openWindow(true, mode, argc, argv, error);
}

}  // namespace spin
