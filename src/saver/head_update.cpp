/*
 * Derives the new head from entry 1, which holds the previous head once shiftTrail has run, so the
 * shift must come first. updateHead settles radius and divisions, then changes direction, speed
 * and colour by chance, and stepAngle turns the head by the resulting speed. The motion record
 * carries what lasts between frames. The draws within a frame come from one random sequence, so
 * adding, dropping or moving one shifts the numbers the later ones get.
 */
#include "saver/head_update.h"

#include <algorithm>
#include <array>

#include "saver/feature.h"
#include "saver/random_draw.h"

namespace spin {
namespace {

// The stored single-precision constants of the head update.
constexpr Single kDivisionOdds = 80.0f;
constexpr Single kDivisionChoices = 7.0f;
constexpr Single kFlipOdds = 100.0f;
constexpr Single kSpeedOdds = 133.0f;
constexpr Single kSpeedChoices = 10.0f;
constexpr Single kSpeedOffset = -0.1f;
constexpr Single kColourLevels = 4.0f;
constexpr Single kColourChoices = 15.0f;
// Level 0 has threshold 0, so its second draw is 0 and the gate opens; level 1 opens it about once
// in 133.
constexpr std::array<Single, 4> kColourThresholds = {0.0f, 133.0f, 166.0f, 199.0f};
constexpr Int16 kUsualColourRarity = 50;
constexpr Int16 kColourRarityAfterSpeedChange = 5;

Int16 draw(SaverRun& run, double k) {
  return drawFrom(k, run.platform.random.nextRandom());
}

void copyGridDimension(SaverRun& run) {
  if (run.feature.ringsOnGrid()) run.trail.entries[0].gridDimension = run.motion.gridDimension;
}

void stepRadius(SaverRun& run) {
  TrailEntry& head = run.trail.entries[0];
  const Int16 previous = run.trail.entries[1].radius;
  head.radius = static_cast<Int16>(run.motion.shrinking ? previous - 1 : previous + 1);
}

void chooseDivisions(SaverRun& run) {
  // The draw is taken whether or not a key opens the gate as well.
  const bool drawnOpen = draw(run, kDivisionOdds) == 0;
  TrailEntry& head = run.trail.entries[0];
  if (drawnOpen || run.feature.opensDivisionGate(run)) {
    // A draw of 0 to 6 gives an even count from 4 to 16.
    head.divisions = static_cast<Int16>(2 * draw(run, kDivisionChoices) + 4);
  } else {
    head.divisions = run.trail.entries[1].divisions;
  }
}

void bounceRadius(SaverRun& run) {
  TrailEntry& head = run.trail.entries[0];
  // With a bound of 300 a growing radius gets to 301 before it turns, while at the bottom a 0 is
  // lifted back to 1 in the same frame.
  if (head.radius > run.traits.radiusBound) run.motion.shrinking = true;
  if (head.radius < 1) {
    run.motion.shrinking = false;
    head.radius = 1;
  }
}

void maybeFlipDirection(SaverRun& run) {
  const bool drawnFlip = draw(run, kFlipOdds) == 1;
  if (drawnFlip || run.feature.flipsDirection(run)) {
    run.motion.reversed = !run.motion.reversed;
  }
}

void maybeChangeSpeed(SaverRun& run) {
  // Set afresh on each call, so the rarity of 5 after a speed change holds for this frame's colour
  // step only.
  run.motion.colourRarity = kUsualColourRarity;
  if (draw(run, kSpeedOdds) == 0) {
    run.motion.speed = speedForDraw(draw(run, kSpeedChoices));
    run.motion.colourRarity = kColourRarityAfterSpeedChange;
  }
}

void maybeChangeColour(SaverRun& run) {
  // A key opens both gates, but every draw is still taken in its place.
  const bool keyOpens = run.feature.opensColourGates(run);
  const bool firstOpen = draw(run, run.motion.colourRarity) == 0;
  if (!firstOpen && !keyOpens) return;
  const Int16 level = draw(run, kColourLevels);
  const bool secondOpen = draw(run, kColourThresholds[static_cast<std::size_t>(level)]) == 0;
  if (!secondOpen && !keyOpens) return;
  // Adding 1 keeps the colour within 1 to 15, apart from the erase colour 0.
  run.motion.colour = static_cast<Int16>(draw(run, kColourChoices) + 1);
}

}  // namespace

// Every entry moves one place towards the end, the copies running from the
// end down to entry 1; the old last entry is dropped, entry 0 stays as it was.
void shiftTrail(Trail& trail) {
  // The two ranges overlap, so a forward copy would spread entry 0 over the whole trail.
  std::copy_backward(trail.entries.begin(), trail.entries.end() - 1, trail.entries.end());
}

Single speedForDraw(Int16 d) {
  return toSingle(1.0 / (static_cast<double>(d) + 1.0) + static_cast<double>(kSpeedOffset));
}

void updateHead(SaverRun& run) {
  copyGridDimension(run);
  stepRadius(run);
  chooseDivisions(run);
  run.feature.afterDivisionStep(run);
  bounceRadius(run);
  maybeFlipDirection(run);
  run.feature.afterDirectionStep(run);
  maybeChangeSpeed(run);
  maybeChangeColour(run);
  run.feature.afterColourChange(run);
}

void stepAngle(SaverRun& run) {
  TrailEntry& head = run.trail.entries[0];
  const double previous = run.trail.entries[1].angle;
  const auto speed = static_cast<double>(run.motion.speed);
  head.angle = run.motion.reversed ? previous - speed : previous + speed;
  // One correction is enough because speedForDraw gives at most 0.9: an angle of 6.0 + 0.9 = 6.9
  // becomes about 0.617.
  if (head.angle > kTwoPi) head.angle -= kTwoPi;
  if (head.angle < 0.0) head.angle += kTwoPi;
}

}  // namespace spin
