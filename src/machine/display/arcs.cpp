#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "machine/display/emulated_display.h"
#include "services/errors.h"

namespace spin {
namespace {

// Angles are checked as singles: 2 pi rounded to single is a little above
// the double 2 pi and must pass.
constexpr Single kAngleLimit = static_cast<Single>(kTwoPi);
// The pen keeps pixel positions within a billion either way.
constexpr double kLargestPixelRadius = 1e9;
constexpr double kPi = kTwoPi / 2;
// The window maps onto the pixel columns 0 to this one.
constexpr double kLastColumn = kScreenWidth - 1;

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
  return mapped(static_cast<double>(x) - xMin_, xScale_, kLastColumn, xSpan_);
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
  xSpan_ = kLastColumn;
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
  xScale_ = kLastColumn / xSpan_;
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
  // A radius beyond what pixel coordinates hold is out of the service's
  // range.
  const auto radii = [&](double& r, double& ry) {
    r = nearest(static_cast<double>(radius) * kLastColumn / xSpan_);
    if (!(r <= kLargestPixelRadius)) throw IllegalFunctionCall();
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
  if (x >= 0 && x < kScreenWidth && y >= 0 && y < pageHeight()) {
    const auto px = static_cast<std::size_t>(x), py = static_cast<std::size_t>(y);
    // The stamp before the pixel: a byte store makes every member be read
    // again.
    stampPixel(activePage_, px, py);
    pages_[activePage_][py * kScreenWidth + px] = shade;
    // A pixel on the screen means a graphics mode: counted when shown.
    if (activePage_ == visiblePage_) ++changes_;
  }
}

namespace {

// Sample points of an arc outline from this many on are visited only where
// the screen can see them.
constexpr std::int64_t kStepsVisitedWhole = 4096;

struct AngleRange {
  double from, to;
};

// The angles at which the point (r cos a, ry sin a) around the centre can
// fall on the screen, a pixel of rounding to spare, as up to eight ranges
// within [0, 2 pi]: where the column and the row are both on the screen.
int visibleAngles(double cx, double cy, double r, double ry, int height, AngleRange (&out)[8]) {
  const auto clampUnit = [](double v) { return std::clamp(v, -1.0, 1.0); };
  const double u0 = (-1.0 - cx) / r, u1 = (641.0 - cx) / r;
  const double v0 = (cy - height - 1.0) / ry, v1 = (cy + 1.0) / ry;
  if (u0 > 1 || u1 < -1 || v0 > 1 || v1 < -1) return 0;
  const double c0 = std::acos(clampUnit(u1)), c1 = std::acos(clampUnit(u0));
  const double s0 = std::asin(clampUnit(v0)), s1 = std::asin(clampUnit(v1));
  const AngleRange columns[2] = {{c0, c1}, {kTwoPi - c1, kTwoPi - c0}};
  const AngleRange rows[2] = {{s0, s1}, {kPi - s1, kPi - s0}};
  int count = 0;
  for (const AngleRange& column : columns) {
    for (const AngleRange& row : rows) {
      for (const double turn : {0.0, kTwoPi}) {
        const double from = std::max(column.from, row.from + turn);
        const double to = std::min(column.to, row.to + turn);
        if (from <= to && count < 8) out[count++] = {from, to};
      }
    }
  }
  return count;
}

}  // namespace

// Counter-clockwise from start to end, points close enough to join up.
void EmulatedDisplay::drawArcOutline(double cx, double cy, double r, double ry, Single start,
                                     Single end, std::uint8_t colour) {
  const double from = std::fabs(start);
  double to = std::fabs(end);
  if (to < from) to += kTwoPi;
  const double sweep = to - from;
  if (!std::isfinite(cx) || !std::isfinite(cy)) return;
  const auto steps = static_cast<std::int64_t>(std::ceil(sweep * std::max({r, ry, 1.0}))) + 1;
  const auto plotStep = [&](std::int64_t i) {
    const double a = from + sweep * static_cast<double>(i) / static_cast<double>(steps);
    const double x = cx + nearest(r * std::cos(a));
    const double y = cy - nearest(ry * std::sin(a));
    if (x >= 0 && x < kScreenWidth && y >= 0 && y < pageHeight()) {
      plot(static_cast<int>(x), static_cast<int>(y), colour);
    }
  };
  if (steps < kStepsVisitedWhole) {
    for (std::int64_t i = 0; i <= steps; ++i) plotStep(i);
    return;
  }
  // A large circle crosses the screen along a small part of its outline:
  // only the steps near those angles are visited, a few to spare for the
  // rounding of the angles found.
  AngleRange seen[8];
  const int ranges = visibleAngles(cx, cy, r, ry, pageHeight(), seen);
  const double stepsPerRadian = static_cast<double>(steps) / sweep;
  const auto spare = static_cast<std::int64_t>(2 + static_cast<double>(steps) * 1e-7);
  for (int n = 0; n < ranges; ++n) {
    for (const double turn : {0.0, kTwoPi, 2 * kTwoPi}) {
      const double lo = std::max(seen[n].from + turn, from);
      const double hi = std::min(seen[n].to + turn, to);
      if (lo > hi) continue;
      const auto first = static_cast<std::int64_t>(std::floor((lo - from) * stepsPerRadian));
      const auto last = static_cast<std::int64_t>(std::ceil((hi - from) * stepsPerRadian));
      for (std::int64_t i = std::max<std::int64_t>(first - spare, 0);
           i <= std::min(last + spare, steps); ++i) {
        plotStep(i);
      }
    }
  }
}

}  // namespace spin
