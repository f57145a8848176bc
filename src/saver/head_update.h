// The per-frame derivation of the head ring from the previous one.
#pragma once

#include "saver/saver_run.h"

namespace spin {

// Moves every entry one place towards the end; the old last entry drops out
// and entry 0 is left for the new head.
void shiftTrail(Trail& trail);

// Radius, divisions, bounce, direction, speed and colour of the new head,
// with the program's key effects at their fixed points.
void updateHead(SaverRun& run);

// Turns the head by the current speed and brings it back into 0..2 pi.
void stepAngle(SaverRun& run);

// The speed that a draw d of 10 selects: 1 / (d + 1) plus the stored single
// -0.1, so d = 9 gives a tiny negative speed rather than 0.
Single speedForDraw(Int16 d);

}  // namespace spin
