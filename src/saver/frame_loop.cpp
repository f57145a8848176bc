/*
 * Animates a trail of rings, where a frame adds one ring at the head and erases one at the tail.
 * initTrail must size and fill the trail before the first frame, since a frame derives its head
 * from the entry behind it. The head is worked out, drawn, and followed by the last entry in the
 * erase colour; the feature then decides whether the loop goes on.
 */
#include "saver/frame_loop.h"

#include "saver/draw_ring.h"
#include "saver/feature.h"
#include "saver/head_update.h"
#include "saver/slide_table.h"

namespace spin {
namespace {

constexpr Int16 kStartDivisions = 4;
constexpr Int16 kStartGridDimension = 2;
constexpr Single kStartSpeed = 0.1f;
constexpr Int16 kStartColour = 7;
constexpr Int16 kEraseColour = 0;

void drawRingOf(SaverRun& run, const TrailEntry& entry, Int16 colour) {
  drawRing(run, static_cast<Single>(entry.divisions), entry.angle, entry.radius, colour,
           entry.gridDimension);
}

}  // namespace

void initTrail(SaverRun& run) {
  const bool onGrid = run.feature.ringsOnGrid();
  run.trail.entries.assign(static_cast<std::size_t>(run.traits.trailLength), TrailEntry{});
  if (onGrid) run.motion.gridDimension = kStartGridDimension;
  run.motion.speed = kStartSpeed;
  run.motion.colour = kStartColour;
  // The last entry stays all zeros: the first shift overwrites it unseen.
  const int last = run.trail.lastIndex();
  for (int i = 0; i < last; ++i) {
    // Radius and angle stay 0, so the first head starts out from radius 0.
    run.trail.entries[i].divisions = kStartDivisions;
    if (onGrid) run.trail.entries[i].gridDimension = kStartGridDimension;
  }
}

bool runOneFrame(SaverRun& run) {
  Platform& platform = run.platform;
  run.feature.atFrameStart(run);
  shiftTrail(run.trail);
  platform.random.reseed(static_cast<double>(platform.clock.clock()));
  updateHead(run);
  if (run.options.colourSliding) stepSlideTable(run);
  run.feature.afterSlideStep(run);
  stepAngle(run);
  // The head goes first, so a point it shares with the erased ring ends in
  // the background colour.
  drawRingOf(run, run.trail.entries[0], run.motion.colour);
  // With 381 entries a ring drawn as entry 0 is entry 380 after 380 more shifts, and is erased
  // then.
  drawRingOf(run, run.trail.entries[static_cast<std::size_t>(run.trail.lastIndex())], kEraseColour);
  platform.presenter.frameDone();
  return run.feature.atFrameEnd(run);
}

void runFrameLoop(SaverRun& run) {
  while (runOneFrame(run)) {
  }
}

}  // namespace spin
