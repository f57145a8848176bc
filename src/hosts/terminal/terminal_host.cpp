#include "hosts/terminal/terminal_host.h"

#include <optional>

#include "hosts/capture/output_file.h"
#include "hosts/live/frame_pacer.h"
#include "hosts/live/key_queue.h"
#include "hosts/live/live_machine.h"
#include "hosts/live/live_text_screen.h"
#include "hosts/live/signal_exit.h"
#include "hosts/terminal/terminal_mode.h"
#include "hosts/terminal/terminal_screen.h"
#include "services/text.h"

namespace spin {
namespace {

// Terminals are slow to draw: fewer frames than a window shows.
constexpr int kDefaultFramesPerSecond = 30;

class TerminalHost final : public Host {
 public:
  TerminalHost(int argc, char** argv, int framesPerSecond, CaptureSettings capture)
      : keys_([this](int timeoutMs) { screen_.pump(timeoutMs); }),
        machine_(argc, argv, std::move(capture), keys_, screen_, [this] { screen_.pump(0); }),
        screen_(machine_.display, terminal_, keys_, machine_.recording(), framesPerSecond) {}

  bool start(std::string& error) {
    if (!machine_.openCaptures(error)) return false;
    if (!terminal_.enter(error)) return false;
    return true;
  }

  Platform& platform() override { return machine_.platform(); }

  int finish(int status) override {
    machine_.stopSound();
    terminal_.restore();
    status = machine_.finishCaptures(status);
    leaveTextScreen(machine_.display);
    return status;
  }

 private:
  // First in, last out: the terminal is put back after everything else.
  TerminalMode terminal_;
  KeyQueue keys_;
  LiveMachine machine_;
  TerminalScreen screen_;
};

}  // namespace

std::unique_ptr<Host> makeTerminalHost(int argc, char** argv, std::string& error) {
  std::optional<int> framesPerSecond;
  CaptureSettings capture;
  if (!frameRateFromEnvironment(framesPerSecond, error) ||
      !captureSettingsFromEnvironment(capture, error) || !checkOutputs(outputsOf(capture), error)) {
    return nullptr;
  }
  auto host = std::make_unique<TerminalHost>(
      argc, argv, framesPerSecond.value_or(kDefaultFramesPerSecond), std::move(capture));
  installExitSignals(true);
  if (!host->start(error)) return nullptr;
  return host;
}

}  // namespace spin
