#include "saver/draw_ring.h"

#include "saver/feature.h"

namespace spin {
namespace {

constexpr double kGridSpan = 2.0 * kWindowEdge;
constexpr double kGridStride = 2.0;

// One point of the ring at angle a about the centre of every grid cell;
// the loops run on to the value at (or a hair below) the edge, so most
// dimensions add a column and a row of centres beyond it.
void drawPointOnGrid(Display& display, Single a, Single radius, Int16 colour, Int16 dimension) {
  const double cell = kGridSpan / static_cast<double>(dimension);
  const double stride = kGridStride * cell;
  for (double x = -kWindowEdge; x <= kWindowEdge; x += stride) {
    for (double y = -kWindowEdge; y <= kWindowEdge; y += stride) {
      display.drawArc(toSingle(x + cell), toSingle(y + cell), a, a, radius, colour);
    }
  }
}

}  // namespace

void drawRing(SaverRun& run, Single divisions, double angle, Int16 radius, Int16 colour,
              Int16 gridDimension) {
  Display& display = run.platform.display;
  const double step = kTwoPi / static_cast<double>(divisions);
  const auto arcRadius = static_cast<Single>(radius);
  const bool onGrid = run.feature.ringsOnGrid();
  double a = angle;
  // The running angle grows by the loop value itself, not by the step, so
  // the points are unevenly spaced and some coincide.
  for (double v = 0.0; v <= kTwoPi; v += step) {
    a += v;
    if (a > kTwoPi) a -= kTwoPi;
    defineRingWindow(display);
    const Single point = toSingle(a);
    if (onGrid) {
      drawPointOnGrid(display, point, arcRadius, colour, gridDimension);
    } else {
      display.drawArc(0.0f, 0.0f, point, point, arcRadius, colour);
    }
  }
  if (!run.options.colourSliding) display.copyPage(1, 0);
}

}  // namespace spin
