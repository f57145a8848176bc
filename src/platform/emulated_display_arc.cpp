/*
 * Maps window coordinates to pixels and draws arcs, or single points when both angles are equal.
 * defineWindow() stores the window's minimum and span, and drawArc() scales by them, reusing the
 * rounded centre and offset of the previous call where its inputs match. Changing or resetting the
 * window must therefore clear both cached parts.
 */
#include <algorithm>
#include <cmath>

#include "platform/emulated_display.h"
#include "platform/errors.h"

namespace spin {
namespace {

// Angles are checked as singles: 2 pi rounded to single is a little above
// the double 2 pi and must pass.
constexpr Single kAngleLimit = static_cast<Single>(kTwoPi);

// The negated comparisons also catch NaN, which gives the lower limit; converting NaN or an
// out-of-range double to int would be undefined.
int clampedInt(double value) {
  if (!(value > -1e9)) return -1000000000;
  if (!(value < 1e9)) return 1000000000;
  return static_cast<int>(value);
}

}  // namespace

void EmulatedDisplay::resetWindow() {
  windowSet_ = false;
  xMin_ = 0;
  xSpan_ = 639;
  yMin_ = 0;
  // At least 1, because drawArc() divides by the span.
  ySpan_ = std::max(pageHeight() - 1, 1);
  arcCache_.centreValid = arcCache_.offsetValid = false;
}

void EmulatedDisplay::defineWindow(Single x1, Single y1, Single x2, Single y2) {
  // A window without width or height would give a zero span; it is refused before the old window
  // is touched.
  if (x1 == x2 || y1 == y2) throw IllegalFunctionCall();
  // The ring drawing sets the same window before every point.
  const Single corners[4] = {x1, y1, x2, y2};
  if (windowSet_ && std::equal(corners, corners + 4, windowCorners_)) return;
  std::copy(corners, corners + 4, windowCorners_);
  windowSet_ = true;
  xMin_ = std::min(x1, x2);
  // Corners may come in either order. Widening before the subtraction keeps the span in double
  // precision.
  xSpan_ = static_cast<double>(std::max(x1, x2)) - xMin_;
  yMin_ = std::min(y1, y2);
  ySpan_ = static_cast<double>(std::max(y1, y2)) - yMin_;
  arcCache_.centreValid = arcCache_.offsetValid = false;
}

void EmulatedDisplay::drawArc(Single centreX, Single centreY, Single startAngle, Single endAngle,
                              Single radius, Int16 colour) {
  // Written as negated comparisons so that NaN angles and radii are refused too.
  if (!(std::fabs(startAngle) <= kAngleLimit) || !(std::fabs(endAngle) <= kAngleLimit) ||
      !(radius >= 0) || colour < 0) {
    throw IllegalFunctionCall();
  }
  const auto shade = static_cast<std::uint8_t>(std::min<Int16>(colour, 15));
  ArcCache& cache = arcCache_;
  if (!cache.centreValid || centreX != cache.centreX || centreY != cache.centreY) {
    cache.centreX = centreX;
    cache.centreY = centreY;
    // In a window from -1 to 1, centre 0 gives 1 * 639 / 2 = 319.5, which rounds half to even, to
    // 320.
    cache.pixelX = std::nearbyint((static_cast<double>(centreX) - xMin_) * 639.0 / xSpan_);
    cache.pixelY = std::nearbyint((static_cast<double>(centreY) - yMin_) *
                                  static_cast<double>(pageHeight() - 1) / ySpan_);
    cache.centreValid = true;
  }
  const double cx = cache.pixelX, cy = cache.pixelY;
  penX_ = clampedInt(cx);
  penY_ = clampedInt(cy);
  const double r = std::nearbyint(static_cast<double>(radius) * 639.0 / xSpan_);
  // Mode 9 flattens circles: a radius of 100 pixels across becomes about 73 down.
  const double ry = mode_ == 9 ? r * 187.0 / 256.0 : r;
  if (startAngle != endAngle) {
    drawArcOutline(cx, cy, r, ry, startAngle, endAngle, shade);
    shown(activePage_);
    return;
  }
  if (!cache.offsetValid || startAngle != cache.angle || radius != cache.radius) {
    const double a = startAngle;
    cache.angle = startAngle;
    cache.radius = radius;
    cache.offsetX = std::nearbyint(r * std::cos(a));
    cache.offsetY = std::nearbyint(ry * std::sin(a));
    cache.offsetValid = true;
  }
  const double x = cx + cache.offsetX, y = cy - cache.offsetY;
  // Tested as doubles, before the conversion to an index, so far-off points are dropped and not
  // wrapped.
  if (x >= 0 && x < 640 && y >= 0 && y < pageHeight()) {
    pages_[activePage_][static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)] = shade;
    shown(activePage_);
  }
}

// Counter-clockwise from start to end, points close enough to join up.
void EmulatedDisplay::drawArcOutline(double cx, double cy, double r, double ry, Single start,
                                     Single end, std::uint8_t colour) {
  const double from = std::fabs(start);
  double to = std::fabs(end);
  // Signs were dropped above, and an end before the start goes round through zero: from 6 to 1
  // sweeps 1 + 2 pi - 6, about 1.28.
  if (to < from) to += kTwoPi;
  const double sweep = to - from;
  // Keeps neighbouring points less than a pixel apart along the arc. A quarter circle of radius 10
  // is 15.7 pixels long, giving 17 steps and 18 points.
  const int steps = static_cast<int>(std::ceil(sweep * std::max({r, ry, 1.0}))) + 1;
  for (int i = 0; i <= steps; ++i) {
    const double a = from + sweep * i / steps;
    const double x = cx + std::nearbyint(r * std::cos(a));
    const double y = cy - std::nearbyint(ry * std::sin(a));
    if (x >= 0 && x < 640 && y >= 0 && y < pageHeight()) {
      plot(static_cast<int>(x), static_cast<int>(y), colour);
    }
  }
}

}  // namespace spin
