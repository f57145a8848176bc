#include <algorithm>
#include <bit>
#include <cmath>

#include "machine/display/emulated_display.h"
#include "services/errors.h"

namespace spin {
namespace {

// Angles are checked as singles: 2 pi rounded to single is a little above
// the double 2 pi and must pass.
constexpr Single kAngleLimit = static_cast<Single>(kTwoPi);

// Nearest integer, ties to even, without the library call: adding 1.5 *
// 2^52 leaves no fraction bits, so the default rounding mode does the work.
// Larger values are whole already (or not numbers).
double nearest(double value) {
  constexpr double kShift = 6755399441055744.0;
  if (!(std::fabs(value) < 2251799813685248.0)) return value;
  return (value + kShift) - kShift;
}

int clampedInt(double value) {
  if (!(value > -1e9)) return -1000000000;
  if (!(value < 1e9)) return 1000000000;
  return static_cast<int>(value);
}

// The product with the precomputed scale can differ from the quotient in
// its last bits, which matters only next to a half: there the exact
// quotient decides.
double mapped(double offset, double scale, double factor, double span) {
  const double approximate = offset * scale;
  const double rounded = nearest(approximate);
  if (std::fabs(std::fabs(approximate - rounded) - 0.5) > 1e-9) return rounded;
  return nearest(offset * factor / span);
}

}  // namespace

double EmulatedDisplay::mapX(Single x) const {
  return mapped(static_cast<double>(x) - xMin_, xScale_, 639.0, xSpan_);
}

double EmulatedDisplay::mapY(Single y) const {
  return mapped(static_cast<double>(y) - yMin_, yScale_, pageHeight() - 1.0, ySpan_);
}

void EmulatedDisplay::windowChanged() {
  arcOffset_.valid = false;
  if (++windowGeneration_ == 0) {
    xSlots_.fill(AxisSlot{});
    ySlots_.fill(AxisSlot{});
    windowGeneration_ = 1;
  }
}

namespace {

// Multiplicative hashing: the grid's 13 values per axis land in distinct
// slots.
template <class Table, class Map>
double cachedPixel(Table& table, std::uint32_t generation, Single value, Map map) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  auto& slot = table[(bits * 0x9E3779B1u) >> 25];
  if (slot.generation != generation || slot.bits != bits) {
    slot.bits = bits;
    slot.generation = generation;
    slot.pixel = map(value);
  }
  return slot.pixel;
}

}  // namespace

double EmulatedDisplay::cachedX(Single x) {
  return cachedPixel(xSlots_, windowGeneration_, x, [this](Single v) { return mapX(v); });
}

double EmulatedDisplay::cachedY(Single y) {
  return cachedPixel(ySlots_, windowGeneration_, y, [this](Single v) { return mapY(v); });
}

void EmulatedDisplay::resetWindow() {
  windowSet_ = false;
  xMin_ = 0;
  xSpan_ = 639;
  yMin_ = 0;
  ySpan_ = std::max(pageHeight() - 1, 1);
  xScale_ = 1;
  yScale_ = (pageHeight() - 1.0) / ySpan_;
  windowChanged();
}

void EmulatedDisplay::defineWindow(Single x1, Single y1, Single x2, Single y2) {
  if (x1 == x2 || y1 == y2) throw IllegalFunctionCall();
  // The ring drawing sets the same window before every point.
  const Single corners[4] = {x1, y1, x2, y2};
  if (windowSet_ && std::equal(corners, corners + 4, windowCorners_)) return;
  std::copy(corners, corners + 4, windowCorners_);
  windowSet_ = true;
  xMin_ = std::min(x1, x2);
  xSpan_ = static_cast<double>(std::max(x1, x2)) - xMin_;
  yMin_ = std::min(y1, y2);
  ySpan_ = static_cast<double>(std::max(y1, y2)) - yMin_;
  xScale_ = 639.0 / xSpan_;
  yScale_ = (pageHeight() - 1.0) / ySpan_;
  windowChanged();
}

void EmulatedDisplay::drawArc(Single centreX, Single centreY, Single startAngle, Single endAngle,
                              Single radius, Int16 colour) {
  if (!(std::fabs(startAngle) <= kAngleLimit) || !(std::fabs(endAngle) <= kAngleLimit) ||
      !(radius >= 0) || colour < 0) {
    throw IllegalFunctionCall();
  }
  const auto shade = static_cast<std::uint8_t>(std::min<Int16>(colour, 15));
  const double cx = cachedX(centreX), cy = cachedY(centreY);
  penX_ = clampedInt(cx);
  penY_ = clampedInt(cy);
  const auto radii = [&](double& r, double& ry) {
    r = nearest(static_cast<double>(radius) * 639.0 / xSpan_);
    ry = mode_ == 9 ? r * 187.0 / 256.0 : r;
  };
  if (startAngle != endAngle) {
    double r = 0, ry = 0;
    radii(r, ry);
    drawArcOutline(cx, cy, r, ry, startAngle, endAngle, shade);
    shown(activePage_);
    return;
  }
  ArcOffset& cache = arcOffset_;
  if (!cache.valid || startAngle != cache.angle || radius != cache.radius) {
    const double a = startAngle;
    double r = 0, ry = 0;
    radii(r, ry);
    cache.angle = startAngle;
    cache.radius = radius;
    cache.x = nearest(r * std::cos(a));
    cache.y = nearest(ry * std::sin(a));
    cache.valid = true;
  }
  const double x = cx + cache.x, y = cy - cache.y;
  if (x >= 0 && x < 640 && y >= 0 && y < pageHeight()) {
    const auto px = static_cast<std::size_t>(x), py = static_cast<std::size_t>(y);
    // The stamp before the pixel: a byte store makes every member be read
    // again.
    stampPixel(activePage_, px, py);
    pages_[activePage_][py * 640 + px] = shade;
    // A pixel on the screen means a graphics mode: counted when shown.
    if (activePage_ == visiblePage_) ++changes_;
  }
}

// Counter-clockwise from start to end, points close enough to join up.
void EmulatedDisplay::drawArcOutline(double cx, double cy, double r, double ry, Single start,
                                     Single end, std::uint8_t colour) {
  const double from = std::fabs(start);
  double to = std::fabs(end);
  if (to < from) to += kTwoPi;
  const double sweep = to - from;
  const int steps = static_cast<int>(std::ceil(sweep * std::max({r, ry, 1.0}))) + 1;
  for (int i = 0; i <= steps; ++i) {
    const double a = from + sweep * i / steps;
    const double x = cx + nearest(r * std::cos(a));
    const double y = cy - nearest(ry * std::sin(a));
    if (x >= 0 && x < 640 && y >= 0 && y < pageHeight()) {
      plot(static_cast<int>(x), static_cast<int>(y), colour);
    }
  }
}

}  // namespace spin
