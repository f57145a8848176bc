#include "hosts/win32/win32_host.h"

// The timer calls need the base header first.
// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "hosts/capture/output_file.h"
#include "hosts/live/frame_pacer.h"
#include "hosts/live/key_queue.h"
#include "hosts/live/live_machine.h"
#include "hosts/live/live_text_screen.h"
#include "hosts/win32/console_interrupt.h"
#include "services/text.h"

namespace spin {
namespace {

constexpr int kFallbackFrameRate = 60;

// The text screen left on the console is coloured with terminal sequences,
// which the Windows console reads only when asked to.
void letConsoleReadColours() {
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (output != nullptr && output != INVALID_HANDLE_VALUE && GetConsoleMode(output, &mode) != 0) {
    SetConsoleMode(output, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  }
}

// The arguments as the program's command line reads them, kept for the
// run: the machine takes them as argc and argv.
class Arguments {
 public:
  explicit Arguments(std::vector<std::string> arguments) : texts_(std::move(arguments)) {
    for (std::string& text : texts_) pointers_.push_back(text.data());
    pointers_.push_back(nullptr);
  }
  int count() const { return static_cast<int>(texts_.size()); }
  char** values() { return pointers_.data(); }

 private:
  std::vector<std::string> texts_;
  std::vector<char*> pointers_;
};

class Win32Host final : public Host, private Presenter {
 public:
  Win32Host(ScreenKind kind, HWND preview, std::vector<std::string> arguments,
            CaptureSettings capture)
      : kind_(kind),
        arguments_(std::move(arguments)),
        keys_([this](int timeoutMs) { pumpWhileWaiting(timeoutMs); }),
        screen_(keys_, kind, preview),
        machine_(arguments_.count(), arguments_.values(), std::move(capture), keys_, *this,
                 [this] { pumpWhileWaiting(0); }) {}

  ~Win32Host() override { tearDown(); }

  bool open(std::optional<int> framesPerSecond, std::string& error) {
    if (!machine_.openCaptures(error)) return false;
    // Waits of a millisecond last about that long, not a scheduler tick
    // (the pacing's steady clock is the performance counter here).
    timeBeginPeriod(1);
    if (kind_ == ScreenKind::kWindow || kind_ == ScreenKind::kFullScreen) {
      installConsoleInterrupt();
    }
    timerRaised_ = true;
    const std::string name = programNameOf(arguments_.count(), arguments_.values());
    if (!screen_.open(std::wstring(name.begin(), name.end()), error)) return false;
    const int rate = framesPerSecond.value_or(screen_.refreshRate());
    pacer_.emplace(framesPerSecond ? rate : (rate > 0 ? rate : kFallbackFrameRate));
    // A preview is shown among other settings: it stays silent (the device
    // would open at the first note).
    if (kind_ == ScreenKind::kPreview) _putenv("SPIN_SOUND=0");
    return true;
  }

  Platform& platform() override { return machine_.platform(); }

  int finish(int status) override {
    machine_.stopSound();
    status = machine_.finishCaptures(status);
    if (kind_ == ScreenKind::kWindow || kind_ == ScreenKind::kFullScreen) {
      letConsoleReadColours();
      leaveTextScreen(machine_.display);
    }
    tearDown();
    return status;
  }

 private:
  void frameDone() override {
    screen_.pump(0);
    show();
    pacer_->holdFrame();
  }

  void idle() override {
    screen_.pump(0);
    if (pacer_->takeFrameIfDue()) show();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  // Key waits and music waits: the screen stays shown, messages are seen.
  void pumpWhileWaiting(int timeoutMs) {
    screen_.pump(timeoutMs);
    if (pacer_->takeFrameIfDue()) show();
  }

  void show() {
    screen_.show(machine_.display);
    machine_.recording().poll();
  }

  void tearDown() {
    machine_.stopSound();
    screen_.close();
    if (timerRaised_) {
      timeEndPeriod(1);
      timerRaised_ = false;
    }
  }

  ScreenKind kind_;
  Arguments arguments_;
  bool timerRaised_ = false;
  KeyQueue keys_;
  Win32Screen screen_;
  LiveMachine machine_;
  std::optional<FramePacer> pacer_;
};

}  // namespace

std::unique_ptr<Host> makeWin32Host(ScreenKind kind, HWND preview,
                                    std::vector<std::string> arguments, std::string& error) {
  std::optional<int> framesPerSecond;
  CaptureSettings capture;
  if (!frameRateFromEnvironment(framesPerSecond, error) ||
      !captureSettingsFromEnvironment(capture, error) || !checkOutputs(outputsOf(capture), error)) {
    return nullptr;
  }
  auto host = std::make_unique<Win32Host>(kind, preview, std::move(arguments), std::move(capture));
  if (!host->open(framesPerSecond, error)) return nullptr;
  return host;
}

std::unique_ptr<Host> makeWin32WindowHost(int argc, char** argv, std::string& error) {
  return makeWin32Host(ScreenKind::kWindow, nullptr, std::vector<std::string>(argv, argv + argc),
                       error);
}

std::unique_ptr<Host> makeWin32FullscreenHost(int argc, char** argv, std::string& error) {
  return makeWin32Host(ScreenKind::kFullScreen, nullptr,
                       std::vector<std::string>(argv, argv + argc), error);
}

}  // namespace spin
