// A show past its first trail's length, so rings are also erased, for the
// benchmarks of what a screen does with a frame: spinsong with or without
// sliding, or spinkeys' busiest picture, 18 divisions on grid 24.
#pragma once

#include <cstddef>

#include "hosts/headless/headless_host.h"
#include "programs/programs.h"
#include "saver/feature.h"
#include "saver/features/key_control.h"
#include "saver/features/melody.h"
#include "saver/frame_loop.h"
#include "saver/saver_run.h"
#include "saver/screens.h"
#include "saver/slide_table.h"

namespace spin {

// In the order the scaler benchmark numbers its shows.
enum class ShowKind { kPages, kSliding, kGrid };

struct RunningShow {
  explicit RunningShow(ShowKind kind)
      : host(settings()),
        grid(kind == ShowKind::kGrid),
        run(host.platform(), grid ? spinkeysTraits() : spinsongTraits(),
            grid ? static_cast<Feature&>(keys) : melody) {
    run.options.colourSliding = kind == ShowKind::kPages ? 0 : 1;
    setUpDisplay(run);
    run.feature.afterIntro(run);
    initTrail(run);
    if (run.options.colourSliding == 1) resetSlideTable(run);
    if (grid) {
      run.motion.gridDimension = 24;
      for (TrailEntry& entry : run.trail.entries) entry = TrailEntry{18, 120, 1.0, 24};
    }
    for (int frame = 0; frame < 450; ++frame) step();
  }
  static HeadlessSettings settings() {
    HeadlessSettings s;
    s.until = 1e12;
    return s;
  }
  // One frame more, the grid kept at 18 divisions.
  void step() {
    if (grid) {
      run.trail.entries[0].divisions = 18;
      run.trail.entries[static_cast<std::size_t>(run.trail.lastIndex() - 1)].divisions = 18;
    }
    runOneFrame(run);
  }
  const EmulatedDisplay& display() { return host.display(); }

  HeadlessHost host;
  Melody melody;
  KeyControl keys;
  bool grid;
  SaverRun run;
};

}  // namespace spin
