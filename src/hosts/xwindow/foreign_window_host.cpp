#include "hosts/xwindow/foreign_window_host.h"

#include <chrono>
#include <cstdio>

#include "hosts/live/live_host.h"
#include "hosts/x11/x_errors.h"
#include "hosts/xwindow/melody_lock.h"
#include "hosts/xwindow/x_window_screen.h"
#include "services/errors.h"
#include "services/text.h"

namespace spin {
namespace {

// Nothing is written to standard output here (the daemon logs it), and the
// keys stay with the window's owner: the key queue is never filled.
class ForeignWindowHost final : public LiveHost {
 public:
  ForeignWindowHost(int argc, char** argv, CaptureSettings capture)
      : LiveHost(argc, argv, std::move(capture)) {}

  ~ForeignWindowHost() override { closeLive(); }

  bool open(const ForeignWindowTarget& target, std::optional<int> framesPerSecond,
            std::string& error) {
    if (!startLive(error) || !screen_.open(target, error)) return false;
    paceFrames(framesPerSecond, 0);
    if (target.preview) {
      machine().claimSoundWith([] { return false; });
    } else {
      machine().claimSoundWith([this] { return takeMelodyLock(); });
    }
    onLostXConnection(endOnLostConnection, this);
    return true;
  }

 private:
  // The daemon starts the savers of all monitors at once, and a new round
  // while the last one is still ending: a lock still held is asked again
  // for a short while before this run stays silent.
  bool takeMelodyLock() {
    using Clock = std::chrono::steady_clock;
    constexpr auto kGrace = std::chrono::milliseconds(500);
    const auto until = Clock::now() + kGrace;
    while (!melodyLock_.tryTake()) {
      if (Clock::now() >= until) return false;
      pumpWhileWaiting(10);
    }
    return true;
  }

  static void endOnLostConnection(void* host, const char* displayName) {
    static_cast<ForeignWindowHost*>(host)->endWithoutScreen(
        "the connection to the X server " + setting_text::quoted(displayName) + " was lost");
  }

  // The window going away (the settings dialog closed its preview) is a
  // normal end.
  void pumpEvents(int timeoutMs) override {
    screen_.pump(timeoutMs);
    if (screen_.gone()) throw ProgramExit{0};
  }
  void present() override { screen_.show(machine().display); }
  bool closed() const override { return screen_.gone(); }
  void closeScreen() override {
    screen_.close();
    onLostXConnection(nullptr, nullptr);  // no connection left to lose
  }
  // The sound has stopped: the next round's saver may play.
  void endShow() override { melodyLock_.release(); }
  void leaveText() override {}

  const ScreenCounts* screenCounts() const override { return &screen_.counts(); }

  XWindowScreen screen_;
  MelodyLock melodyLock_{melodyLockPathHere()};
};

}  // namespace

std::unique_ptr<Host> makeForeignWindowHost(const ForeignWindowRequest& request, int argc,
                                            char** argv, std::string& error) {
  ForeignWindowTarget target;
  LiveSettings settings;
  if (!resolveForeignWindow(request, target, error) ||
      !liveSettingsFromEnvironment(settings, error)) {
    return nullptr;
  }
  auto host = std::make_unique<ForeignWindowHost>(argc, argv, std::move(settings.capture));
  if (!host->open(target, settings.framesPerSecond, error)) return nullptr;
  return host;
}

}  // namespace spin
