// Runs a whole program on the headless host and hands its display to a
// check after every frame it finishes, and once more when it has ended.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "programs/programs.h"
#include "services/errors.h"

namespace spin::test {

struct ProgramRun {
  const char* name;
  ProgramMain program;
  std::vector<std::string> arguments;
  std::vector<ScriptedKey> keys;
  int frames;  // frames watched before the run is ended
};

using FrameCheck = std::function<void(const EmulatedDisplay& display, int frame)>;

// Passes frames on to the check and ends the run after the last one.
class FrameWatcher final : public Presenter {
 public:
  FrameWatcher(Presenter& inner, const EmulatedDisplay& display, int frames, FrameCheck check)
      : inner_(inner), display_(display), frames_(frames), check_(std::move(check)) {}
  void frameDone() override {
    inner_.frameDone();
    check_(display_, frame_);
    if (++frame_ >= frames_) throw ProgramExit{0};
  }
  void idle() override { inner_.idle(); }
  int frame() const { return frame_; }

 private:
  Presenter& inner_;
  const EmulatedDisplay& display_;
  int frames_, frame_ = 0;
  FrameCheck check_;
};

inline void watchFrames(const ProgramRun& run, const FrameCheck& check) {
  HeadlessSettings settings;
  settings.arguments = run.arguments;
  settings.keys = run.keys;
  settings.printFinalText = false;
  HeadlessHost host(settings);
  Platform& services = host.platform();
  FrameWatcher watcher(services.presenter, host.display(), run.frames, check);
  Platform watched{services.display, services.keyboard, services.clock, services.random,
                   services.music,   services.system,   watcher};
  try {
    run.program(watched);
  } catch (const ProgramExit&) {
  }
  // The end of a run leaves the text mode.
  host.display().setMode(0, 0, 0);
  host.display().printLine("THE END");
  check(host.display(), watcher.frame());
}

// Each program in each mode: colour sliding with its intro, page copies
// with the text screen at the end, many points on a grid.
inline std::vector<ProgramRun> programRuns() {
  return {
      {"spinsong", spinsong, {}, {}, 450},
      {"spinsong -i -s", spinsong, {"-i", "-s"}, {}, 420},
      {"spinkeys -i on grid 24", spinkeys, {"-i"}, {{0.02, "="}, {0.04, "s"}, {0.06, "s"}}, 200},
      {"spinpace -i", spinpace, {"-i"}, {}, 120},
  };
}

}  // namespace spin::test
