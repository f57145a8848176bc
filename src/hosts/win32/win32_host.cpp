#include "hosts/win32/win32_host.h"

// The timer calls need the base header first.
// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on

#include <cstdlib>
#include <optional>

#include "hosts/live/live_host.h"
#include "hosts/win32/argument_list.h"
#include "hosts/win32/console_interrupt.h"
#include "services/text.h"

namespace spin {
namespace {

// The text screen left on the console is coloured with terminal sequences,
// which the Windows console reads only when asked to.
void letConsoleReadColours() {
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (output != nullptr && output != INVALID_HANDLE_VALUE && GetConsoleMode(output, &mode) != 0) {
    SetConsoleMode(output, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  }
}

class Win32Host final : public LiveHost {
 public:
  Win32Host(ScreenKind kind, HWND preview, ScaleMode scale, ArgumentList& arguments,
            CaptureSettings capture)
      : LiveHost(arguments.count(), arguments.values(), std::move(capture)),
        kind_(kind),
        screen_(keys(), kind, preview, scale) {}

  ~Win32Host() override { closeLive(); }

  bool open(std::optional<int> framesPerSecond, std::string& error) {
    if (!startLive(error)) return false;
    // Waits of a millisecond last about that long, not a scheduler tick
    // (the pacing's steady clock is the performance counter here).
    timeBeginPeriod(1);
    if (onConsole()) installConsoleInterrupt();
    timerRaised_ = true;
    const std::string& name = programName();
    if (!screen_.open(std::wstring(name.begin(), name.end()), error)) return false;
    paceFrames(framesPerSecond, screen_.refreshRate());
    // A preview is shown among other settings: it stays silent (the device
    // would open at the first note).
    if (kind_ == ScreenKind::kPreview) _putenv("SPIN_SOUND=0");
    return true;
  }

 private:
  bool onConsole() const {
    return kind_ == ScreenKind::kWindow || kind_ == ScreenKind::kFullScreen;
  }

  void pumpEvents(int timeoutMs) override { screen_.pump(timeoutMs); }
  void present() override { screen_.show(machine().display); }
  bool closed() const override { return screen_.closed(); }
  const ScreenCounts* screenCounts() const override { return &screen_.counts(); }

  void leaveText() override {
    if (!onConsole()) return;
    letConsoleReadColours();
    LiveHost::leaveText();
  }

  void closeScreen() override {
    screen_.close();
    if (timerRaised_) {
      timeEndPeriod(1);
      timerRaised_ = false;
    }
  }

  ScreenKind kind_;
  bool timerRaised_ = false;
  Win32Screen screen_;
};

}  // namespace

std::unique_ptr<Host> makeWin32Host(ScreenKind kind, HWND preview, ScaleMode scale,
                                    std::vector<std::string> arguments, std::string& error) {
  LiveSettings settings;
  if (!liveSettingsFromEnvironment(settings, error)) return nullptr;
  // The machine copies what it reads of them.
  ArgumentList kept(std::move(arguments));
  auto host = std::make_unique<Win32Host>(kind, preview, scale, kept, std::move(settings.capture));
  if (!host->open(settings.framesPerSecond, error)) return nullptr;
  return host;
}

std::unique_ptr<Host> makeWin32WindowHost(ScaleMode scale, int argc, char** argv,
                                          std::string& error) {
  return makeWin32Host(ScreenKind::kWindow, nullptr, scale,
                       std::vector<std::string>(argv, argv + argc), error);
}

std::unique_ptr<Host> makeWin32FullscreenHost(ScaleMode scale, int argc, char** argv,
                                              std::string& error) {
  return makeWin32Host(ScreenKind::kFullScreen, nullptr, scale,
                       std::vector<std::string>(argv, argv + argc), error);
}

}  // namespace spin
