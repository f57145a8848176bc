// Window mapping and single points on circles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <utility>

#include "machine/display/emulated_display.h"
#include "services/errors.h"

namespace spin {
namespace {

constexpr float kPi = 3.14159265358979f;

std::set<std::pair<int, int>> litPixels(const EmulatedDisplay& d) {
  std::set<std::pair<int, int>> lit;
  for (int y = 0; y < d.height(); ++y) {
    for (int x = 0; x < 640; ++x) {
      if (d.pixel(x, y) > 0) lit.insert({x, y});
    }
  }
  return lit;
}

EmulatedDisplay saverScreen(int mode) {
  EmulatedDisplay d;
  d.setMode(mode, mode == 9 ? 1 : 0, 0);
  d.defineWindow(-410, -410, 410, 410);
  return d;
}

// With the saver's window the centre 0 falls on 319.5 across and on 239.5
// (mode 12) or 174.5 (mode 9) down: ties, taken to the even neighbour.
TEST(DisplayWindow, SaverWindowCentreRoundsTiesToEven) {
  for (auto [mode, centreY] : {std::pair{12, 240}, std::pair{9, 174}}) {
    EmulatedDisplay d = saverScreen(mode);
    d.drawArc(0, 0, 1, 1, 0, 5);
    EXPECT_EQ(d.penX(), 320) << mode;
    EXPECT_EQ(d.penY(), centreY) << mode;
    EXPECT_EQ(d.pixel(320, centreY), 5) << mode;
  }
}

// A window twice the pixel range halves coordinates and radii exactly, so
// every odd value is a tie.
TEST(DisplayWindow, HalvesRoundToEven) {
  EmulatedDisplay d;
  d.setMode(12, 0, 0);
  d.defineWindow(1278, 958, 0, 0);  // corners in any order
  const struct {
    float value;
    int pixel;
  } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {5, 2}, {7, 4}, {9, 4}, {11, 6}};
  for (const auto& c : cases) {
    d.drawArc(c.value, c.value, 0, 0, 0, 1);
    EXPECT_EQ(d.penX(), c.pixel) << c.value;
    EXPECT_EQ(d.penY(), c.pixel) << c.value;
    // The radius rounds the same way: the point at angle 0 lies r across.
    d.drawArc(100, 100, 0, 0, c.value, 1);
    EXPECT_EQ(d.pixel(50 + c.pixel, 50), 1) << c.value;
  }
}

TEST(DisplayWindow, NoWindowMapsPixelsOneToOne) {
  EmulatedDisplay d;
  d.setMode(12, 0, 0);
  d.drawArc(100, 200, 0, 0, 7, 3);
  EXPECT_EQ(d.pixel(107, 200), 3);
  EXPECT_EQ(d.penX(), 100);
  EXPECT_EQ(d.penY(), 200);
}

// Centres of every grid the saver uses, mapped one by one by the rule,
// in double precision (a centre a hair below 0 stays below 319.5), also
// after the window changed in between.
TEST(DisplayWindow, GridCentresMapByTheRuleAfterEveryWindow) {
  EmulatedDisplay d = saverScreen(12);
  for (const float span : {410.0f, 300.0f}) {
    d.defineWindow(-span, -span, span, span);
    for (int g = 2; g <= 24; g += 2) {
      const double cell = 820.0 / g;
      for (double x = -410; x <= 410; x += 2 * cell) {
        for (double y = -410; y <= 410; y += 2 * cell) {
          const auto fx = static_cast<float>(x + cell), fy = static_cast<float>(y + cell);
          d.drawArc(fx, fy, 0, 0, 0, 1);
          EXPECT_EQ(d.penX(),
                    std::nearbyint((static_cast<double>(fx) + span) * 639.0 / (2.0 * span)));
          EXPECT_EQ(d.penY(),
                    std::nearbyint((static_cast<double>(fy) + span) * 479.0 / (2.0 * span)));
        }
      }
    }
  }
}

// Radius 100 window units is 100 * 639 / 820 = 77.9, so 78 pixels; mode 9
// shrinks it vertically to 78 * 187 / 256 = 56.98, so 57.
TEST(DisplayArc, OnePointAtTheQuarterAngles) {
  const struct {
    int mode;
    float angle;
    int x, y;
  } cases[] = {
      {12, 0, 398, 240},           {12, kPi / 2, 320, 162}, {12, kPi, 242, 240},
      {12, 3 * kPi / 2, 320, 318}, {12, 2 * kPi, 398, 240}, {9, 0, 398, 174},
      {9, kPi / 2, 320, 117},      {9, kPi, 242, 174},      {9, 3 * kPi / 2, 320, 231},
      {9, 2 * kPi, 398, 174},
  };
  for (const auto& c : cases) {
    EmulatedDisplay d = saverScreen(c.mode);
    d.drawArc(0, 0, c.angle, c.angle, 100, 9);
    const std::set<std::pair<int, int>> expected{{c.x, c.y}};
    EXPECT_EQ(litPixels(d), expected) << "mode " << c.mode << " angle " << c.angle;
    EXPECT_EQ(d.penX(), 320);
  }
}

TEST(DisplayArc, DrawingAgainInColourZeroErases) {
  EmulatedDisplay d = saverScreen(12);
  for (float a = 0; a < 6.2f; a += 0.37f) d.drawArc(0, 0, a, a, 250, 4);
  EXPECT_FALSE(litPixels(d).empty());
  for (float a = 0; a < 6.2f; a += 0.37f) d.drawArc(0, 0, a, a, 250, 0);
  EXPECT_TRUE(litPixels(d).empty());
}

TEST(DisplayArc, ColoursAboveFifteenDrawAsFifteen) {
  EmulatedDisplay d = saverScreen(12);
  d.drawArc(0, 0, 0, 0, 0, 16);
  EXPECT_EQ(d.pixel(320, 240), 15);
  d.drawArc(0, 0, 0, 0, 0, 32767);
  EXPECT_EQ(d.pixel(320, 240), 15);
}

TEST(DisplayArc, PointsOffTheScreenAreSkipped) {
  EmulatedDisplay d = saverScreen(9);
  // A grid copy beyond the right and bottom edges, and one far away.
  d.drawArc(820, 820, 0, 0, 200, 3);
  d.drawArc(-1e30f, 1e30f, 1, 1, 10, 3);
  d.drawArc(410, 0, 0, 0, 1, 3);  // one pixel right of column 639
  EXPECT_TRUE(litPixels(d).empty());
  // The point just inside the bottom edge is drawn: y 410 maps to row 349.
  d.drawArc(0, 410, 0, 0, 0, 3);
  EXPECT_EQ(d.pixel(320, 349), 3);
}

TEST(DisplayArc, AnglesAreCheckedAgainstTwoPiAsASingle) {
  EmulatedDisplay d = saverScreen(12);
  const float twoPi = static_cast<float>(6.283185307179586);
  EXPECT_NO_THROW(d.drawArc(0, 0, twoPi, twoPi, 10, 1));
  EXPECT_NO_THROW(d.drawArc(0, 0, -twoPi, -twoPi, 10, 1));
  const float beyond = std::nextafter(twoPi, 10.0f);
  EXPECT_THROW(d.drawArc(0, 0, beyond, beyond, 10, 1), IllegalFunctionCall);
  EXPECT_THROW(d.drawArc(0, 0, 0, -beyond, 10, 1), IllegalFunctionCall);
  EXPECT_THROW(d.drawArc(0, 0, NAN, NAN, 10, 1), IllegalFunctionCall);
  EXPECT_THROW(d.drawArc(0, 0, 0, 0, 10, -1), IllegalFunctionCall);
  EXPECT_THROW(d.drawArc(0, 0, 0, 0, -1, 1), IllegalFunctionCall);
  EXPECT_THROW(d.defineWindow(1, 0, 1, 5), IllegalFunctionCall);
}

// A quarter outline from the right to the top: both ends, nothing outside
// that quarter, and no gaps between neighbours.
TEST(DisplayArc, DifferentAnglesDrawTheOutlineBetween) {
  EmulatedDisplay d;
  d.setMode(12, 0, 0);
  d.drawArc(300, 200, 0, kPi / 2, 40, 2);
  const auto lit = litPixels(d);
  EXPECT_TRUE(lit.count({340, 200}));
  EXPECT_TRUE(lit.count({300, 160}));
  for (auto [x, y] : lit) {
    EXPECT_GE(x, 300);
    EXPECT_LE(y, 200);
    const double distance = std::hypot(x - 300, y - 200);
    EXPECT_NEAR(distance, 40, 1.0);
    bool neighbour = false;
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        if ((dx != 0 || dy != 0) && lit.count({x + dx, y + dy})) neighbour = true;
      }
    }
    EXPECT_TRUE(neighbour) << x << "," << y;
  }
}

// Every sample point of an outline, as the walk over the whole sweep
// places them: so many steps that neighbours join up, each rounded.
std::set<std::pair<int, int>> walkedOutline(double cx, double cy, double r, double ry, double from,
                                            double to, int height) {
  if (to < from) to += 6.283185307179586;
  const double sweep = to - from;
  const auto steps = static_cast<std::int64_t>(std::ceil(sweep * std::max({r, ry, 1.0}))) + 1;
  std::set<std::pair<int, int>> lit;
  for (std::int64_t i = 0; i <= steps; ++i) {
    const double a = from + sweep * static_cast<double>(i) / static_cast<double>(steps);
    const double x = cx + std::nearbyint(r * std::cos(a));
    const double y = cy - std::nearbyint(ry * std::sin(a));
    if (x >= 0 && x < 640 && y >= 0 && y < height)
      lit.insert({static_cast<int>(x), static_cast<int>(y)});
  }
  return lit;
}

// Large circles cross the screen along a sliver of their outline; only
// that sliver is visited, and it must come out as the whole walk would.
TEST(DisplayArc, LargeOutlinesLightWhatTheWholeWalkWould) {
  for (const int mode : {12, 9}) {
    const int height = mode == 12 ? 480 : 350;
    for (const double r : {3000.0, 25000.0, 150000.0}) {
      const double ry = mode == 9 ? r * 187.0 / 256.0 : r;
      for (const double through : {0.1, 1.6, 2.9, 3.9, 4.7, 6.2}) {
        // Centres that put the outline across the screen, or just past a corner.
        for (const double offset : {0.0, 300.0, -260.0}) {
          const double cx = std::nearbyint(320 - (r + offset) * std::cos(through));
          const double cy = std::nearbyint(height / 2 + (ry + offset) * std::sin(through));
          for (const auto& [from, to] :
               {std::pair{0.0f, 6.2831853f}, std::pair{5.0f, 1.0f}, std::pair{1.0f, 2.5f}}) {
            EmulatedDisplay d;
            d.setMode(mode, 0, 0);
            d.drawArc(static_cast<float>(cx), static_cast<float>(cy), from, to,
                      static_cast<float>(r), 4);
            ASSERT_EQ(litPixels(d), walkedOutline(cx, cy, r, ry, from, to, height))
                << mode << " r " << r << " through " << through << " offset " << offset << " from "
                << from;
          }
        }
      }
    }
  }
}

TEST(DisplayArc, RadiiBeyondThePixelRangeAreIllegalAndHugeOnesStayCheap) {
  EmulatedDisplay d;
  d.setMode(12, 0, 0);
  d.defineWindow(0, 0, 1, 1);
  // 1e8 window units are 6.4e10 pixels: beyond any pixel coordinate.
  EXPECT_THROW(d.drawArc(0.5f, 0.5f, 0, 1, 1e8f, 15), IllegalFunctionCall);
  EXPECT_THROW(d.drawArc(0.5f, 0.5f, 1, 1, 1e10f, 15), IllegalFunctionCall);
  // A hundred million pixels, all the way round: its top touches row 0
  // and is flat there to well within a pixel.
  EmulatedDisplay plain;
  plain.setMode(12, 0, 0);
  plain.drawArc(320, 1e8f, 0, 6.2831853f, 1e8f, 15);
  std::set<std::pair<int, int>> topRow;
  for (int x = 0; x < 640; ++x) topRow.insert({x, 0});
  EXPECT_EQ(litPixels(plain), topRow);
}

}  // namespace
}  // namespace spin
