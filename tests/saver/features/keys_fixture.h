// spinkeys frames on the recording fakes, with the random numbers of each
// frame scripted so that every draw is accounted for.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "programs/programs.h"
#include "saver/fake_services.h"
#include "saver/features/key_control.h"
#include "saver/frame_loop.h"

namespace spin::test {

// The division step, the direction flip, the speed change and the colour
// change with every gate shut: 40 of 80, 50 of 100, 66 of 133, 25 of 50.
inline const std::vector<Single> kQuiet = {0.5f, 0.5f, 0.5f, 0.5f};

// The speed the speed change gives for a draw d of 10, with the stored
// single -0.1.
inline Single speedFor(int d) {
  return static_cast<Single>(1.0 / (d + 1.0) + static_cast<double>(-0.1f));
}

struct KeysRun {
  KeysRun() {
    run().options.colourSliding = false;  // keeps the slide step's 45 numbers out
    fake.fake.log.recording = false;
    initTrail(run());
  }
  SaverRun& run() { return fake.run; }
  std::string& frameKey() { return control.frameKey; }
  TrailEntry& head() { return run().trail.entries[0]; }

  // One frame with the given key in frameKey, taking exactly the given
  // numbers. Returns whether the loop goes on.
  bool frame(const std::string& key, const std::vector<Single>& randoms) {
    CountingRandom& random = fake.fake.random;
    random.scripted.assign(randoms.begin(), randoms.end());
    random.draws = 0;
    control.frameKey = key;
    const bool goOn = runOneFrame(run());
    EXPECT_EQ(random.draws, static_cast<int>(randoms.size())) << "key '" << key << "'";
    return goOn;
  }

  KeyControl control;
  FakeRun fake{spinkeysTraits(), &control};
};

}  // namespace spin::test
