// Frames of the running show allocate nothing: every record is sized at
// set-up. Counted with a replaced global operator new.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "hosts/headless/headless_host.h"
#include "programs/programs.h"
#include "saver/features/key_control.h"
#include "saver/features/melody.h"
#include "saver/features/pacing.h"
#include "saver/frame_loop.h"
#include "saver/saver_run.h"
#include "saver/screens.h"
#include "saver/slide_table.h"

namespace {
// Counts calls of the global operator new while this flag is set, and sets it only around frames
// that come after set-up and a warm-up.
bool counting = false;
long allocations = 0;
}  // namespace

// malloc may return null for size 0, which would look like a failure here, so one byte is asked
// for. The standard array form calls this one, so it is counted too.
void* operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
  std::free(block);
}
// The sized form must free the same way, since either form may be called for a block from malloc.
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}

namespace spin {
namespace {

long allocationsOverFrames(const ProgramTraits& traits, Feature& feature, const char* tail,
                           bool sliding) {
  HeadlessSettings settings;
  settings.until = 1e12;
  // Keys all through the counted frames, so key effects run as well.
  for (int i = 0; i < 200; ++i) settings.keys.push_back({0.05 + 0.01 * i, i % 2 ? "q" : "5"});
  HeadlessHost host(settings);
  SaverRun run(host.platform(), traits, feature);
  run.commandTail = tail;
  run.options.colourSliding = sliding;
  setUpDisplay(run);
  feature.afterIntro(run);
  initTrail(run);
  if (sliding) resetSlideTable(run);
  for (int frame = 0; frame < 50; ++frame) runOneFrame(run);

  // The counter is shared by all calls, so it starts again from zero here, after set-up and the 50
  // warm-up frames. The results of runOneFrame are ignored, so a key that asks to stop does not
  // shorten the loop.
  allocations = 0;
  counting = true;
  for (int frame = 0; frame < 3000; ++frame) runOneFrame(run);
  counting = false;
  return allocations;
}

TEST(NoAllocation, FramesOfEachProgramAllocateNothing) {
  ClockPacing pacing;
  KeyControl keys;
  EXPECT_EQ(allocationsOverFrames(spinpaceTraits(), pacing, "", true), 0);
  EXPECT_EQ(allocationsOverFrames(spinpaceTraits(), pacing, "-S", false), 0);
  EXPECT_EQ(allocationsOverFrames(spinkeysTraits(), keys, "", true), 0);
}

TEST(NoAllocation, MelodyFramesAllocateNothing) {
  Melody melody;
  EXPECT_EQ(allocationsOverFrames(spinsongTraits(), melody, "-M", true), 0);
  // Without this check a melody that never started would also pass with zero allocations.
  EXPECT_TRUE(melody.playing);
}

}  // namespace
}  // namespace spin
