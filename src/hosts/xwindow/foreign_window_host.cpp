#include "hosts/xwindow/foreign_window_host.h"

#include <chrono>
#include <optional>
#include <thread>

#include "hosts/live/frame_pacer.h"
#include "hosts/live/key_queue.h"
#include "hosts/live/live_machine.h"
#include "hosts/live/signal_exit.h"
#include "hosts/window/x_window_screen.h"
#include "services/errors.h"

namespace spin {
namespace {

constexpr int kDefaultFrameRate = 60;

// Nothing is written to standard output here (the daemon logs it), and the
// keys stay with the window's owner: the key queue is never filled.
class ForeignWindowHost final : public Host, private Presenter {
 public:
  ForeignWindowHost(int argc, char** argv, CaptureSettings capture, int framesPerSecond)
      : keys_([this](int timeoutMs) { pumpWhileWaiting(timeoutMs); }),
        machine_(argc, argv, std::move(capture), keys_, *this, [this] { pumpWhileWaiting(0); }),
        pacer_(framesPerSecond) {}

  ~ForeignWindowHost() override { tearDown(); }

  bool open(const ForeignWindowTarget& target, std::string& error) {
    if (!machine_.openCaptures(error)) return false;
    installExitSignals(false);  // before any thread starts
    return screen_.open(target, error);
  }

  Platform& platform() override { return machine_.platform(); }

  int finish(int status) override {
    machine_.stopSound();
    status = machine_.finishCaptures(status);
    tearDown();
    return status;
  }

 private:
  void frameDone() override {
    pump(0);
    show();
    pacer_.holdFrame();
  }

  void idle() override {
    pump(0);
    if (pacer_.takeFrameIfDue()) show();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  void pumpWhileWaiting(int timeoutMs) {
    pump(timeoutMs);
    if (pacer_.takeFrameIfDue()) show();
  }

  // Ends the program once a signal came or the window went away (the
  // settings dialog closed its preview): that is a normal end.
  void pump(int timeoutMs) {
    throwIfExitSignalled();
    screen_.pump(timeoutMs);
    if (screen_.gone()) throw ProgramExit{0};
  }

  void show() {
    // Nothing is drawn once a signal has asked for the end.
    throwIfExitSignalled();
    screen_.show(machine_.display);
    machine_.recording().poll();
  }

  void tearDown() {
    machine_.stopSound();
    screen_.close();
  }

  XWindowScreen screen_;
  KeyQueue keys_;
  LiveMachine machine_;
  FramePacer pacer_;
};

}  // namespace

std::unique_ptr<Host> makeForeignWindowHost(const ForeignWindowRequest& request, int argc,
                                            char** argv, std::string& error) {
  ForeignWindowTarget target;
  std::optional<int> framesPerSecond;
  CaptureSettings capture;
  if (!resolveForeignWindow(request, target, error) ||
      !frameRateFromEnvironment(framesPerSecond, error) ||
      !captureSettingsFromEnvironment(capture, error)) {
    return nullptr;
  }
  auto host = std::make_unique<ForeignWindowHost>(argc, argv, std::move(capture),
                                                  framesPerSecond.value_or(kDefaultFrameRate));
  if (!host->open(target, error)) return nullptr;
  return host;
}

}  // namespace spin
