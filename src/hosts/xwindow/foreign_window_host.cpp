#include "hosts/xwindow/foreign_window_host.h"

#include <cstdio>

#include "hosts/live/live_host.h"
#include "hosts/xwindow/x_window_screen.h"
#include "services/errors.h"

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
    return true;
  }

 private:
  // The window going away (the settings dialog closed its preview) is a
  // normal end.
  void pumpEvents(int timeoutMs) override {
    screen_.pump(timeoutMs);
    if (screen_.gone()) throw ProgramExit{0};
  }
  void present() override { screen_.show(machine().display); }
  bool closed() const override { return screen_.gone(); }
  void closeScreen() override { screen_.close(); }
  void leaveText() override {}

  void reportCounts(double seconds) const override {
    const ScreenCounts& counts = screen_.counts();
    std::fprintf(stderr, "pictures shown %llu in %.2f s, %llu drawn as %llu filled rectangles\n",
                 static_cast<unsigned long long>(counts.shown), seconds,
                 static_cast<unsigned long long>(counts.filled),
                 static_cast<unsigned long long>(counts.fills));
  }

  XWindowScreen screen_;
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
