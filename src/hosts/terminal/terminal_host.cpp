#include "hosts/terminal/terminal_host.h"

#include "hosts/live/live_host.h"
#include "hosts/terminal/terminal_mode.h"
#include "hosts/terminal/terminal_screen.h"

namespace spin {
namespace {

// Terminals are slow to draw: fewer frames than a window shows.
constexpr int kDefaultFramesPerSecond = 30;

// The terminal screen reads the keys and paces its drawing itself, so the
// frame hooks and the waits go straight to it.
class TerminalHost final : public LiveHost {
 public:
  TerminalHost(int argc, char** argv, int framesPerSecond, CaptureSettings capture)
      : LiveHost(argc, argv, std::move(capture)),
        screen_(machine().display, terminal_, keys(), machine().recording(), framesPerSecond) {}

  ~TerminalHost() override { closeLive(); }

  bool start(std::string& error) { return startLive(error) && terminal_.enter(error); }

 private:
  void frameDone() override {
    screen_.frameDone();
    noteShown();
  }
  void idle() override {
    screen_.idle();
    noteShown();
  }
  void pumpEvents(int timeoutMs) override {
    screen_.pump(timeoutMs);
    noteShown();
  }
  const ScreenCounts* screenCounts() const override { return &screen_.counts(); }
  void present() override {}
  // The captures' messages must reach the user's own screen.
  void endShow() override { terminal_.restore(); }
  void closeScreen() override { terminal_.restore(); }

  TerminalMode terminal_;
  TerminalScreen screen_;
};

}  // namespace

std::unique_ptr<Host> makeTerminalHost(int argc, char** argv, std::string& error) {
  LiveSettings settings;
  if (!liveSettingsFromEnvironment(settings, error)) return nullptr;
  auto host = std::make_unique<TerminalHost>(
      argc, argv, settings.framesPerSecond.value_or(kDefaultFramesPerSecond),
      std::move(settings.capture));
  if (!host->start(error)) return nullptr;
  return host;
}

}  // namespace spin
