/*
 * Defines drawRing with an empty body, so a call draws nothing and changes nothing.
 */
#include "rings/draw_ring.h"

namespace spin {

void drawRing(SaverRun&, Single, double, Int16, Int16, Int16) {}

}  // namespace spin
