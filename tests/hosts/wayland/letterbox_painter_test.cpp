// The painter against a full conversion of the emulated screen worked out
// here pixel by pixel, through a run of changes, with two buffers taken in
// turn as the Wayland screen takes them, and a compositor's copy that
// takes from each picture only the rectangles it was told are damaged.
#include "hosts/wayland/letterbox_painter.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace spin {
namespace {

using Pixels = std::vector<std::uint32_t>;

// Each output pixel of the centred 4:3 area shows the source pixel at
// floor(offset * source / area); the margins are black.
Pixels fullConversion(const EmulatedDisplay& display, int width, int height) {
  std::vector<std::uint32_t> rgb;
  display.renderRgb(rgb);
  const int sw = display.width(), sh = display.height();
  int aw = std::min(width, height * 4 / 3);
  int ah = std::min(height, aw * 3 / 4);
  const int ax = (width - aw) / 2, ay = (height - ah) / 2;
  Pixels out(static_cast<std::size_t>(width) * height, 0xFF000000u);
  for (int y = ay; y < ay + ah; ++y) {
    for (int x = ax; x < ax + aw; ++x) {
      const int sx = (x - ax) * sw / aw, sy = (y - ay) * sh / ah;
      out[static_cast<std::size_t>(y) * width + x] =
          0xFF000000u | rgb[static_cast<std::size_t>(sy) * sw + sx];
    }
  }
  return out;
}

struct Buffer {
  Pixels pixels;
  PaintedPicture painted;
  PixelBuffer view(int width, int height) { return {pixels.data(), width, height, width}; }
};

// Runs steps on a display and paints after each, checking both buffers and
// the compositor's damaged copy against the full conversion.
void checkRun(int width, int height,
              const std::vector<std::function<void(EmulatedDisplay&)>>& steps) {
  EmulatedDisplay display;
  LetterboxPainter painter;
  std::array<Buffer, 2> buffers;
  for (Buffer& b : buffers) b.pixels.assign(static_cast<std::size_t>(width) * height, 0x12345678u);
  Pixels compositor(static_cast<std::size_t>(width) * height, 0x87654321u);
  PaintedPicture handedOn;
  std::vector<PixelRect> damage;
  int turn = 0;
  for (std::size_t step = 0; step < steps.size(); ++step) {
    steps[step](display);
    Buffer& buffer = buffers[static_cast<std::size_t>(turn)];
    turn ^= 1;
    const bool painted =
        painter.paint(display, buffer.view(width, height), buffer.painted, handedOn, damage);
    const Pixels expected = fullConversion(display, width, height);
    if (!painted) {
      EXPECT_EQ(compositor, expected) << "step " << step << ": nothing painted, yet it changed";
      continue;
    }
    handedOn = buffer.painted;
    ASSERT_EQ(buffer.pixels, expected) << "step " << step << " at " << width << "x" << height;
    for (const PixelRect& r : damage) {
      ASSERT_GE(r.x, 0);
      ASSERT_GE(r.y, 0);
      ASSERT_LE(r.x + r.w, width);
      ASSERT_LE(r.y + r.h, height);
      for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) {
          const auto at = static_cast<std::size_t>(y) * width + x;
          compositor[at] = buffer.pixels[at];
        }
      }
    }
    ASSERT_EQ(compositor, expected) << "step " << step << ": the damage missed a change";
  }
}

void point(EmulatedDisplay& display, int x, int y, int colour) {
  display.drawArc(static_cast<Single>(x), static_cast<Single>(y), 0, 0, 0,
                  static_cast<Int16>(colour));
}

std::vector<std::function<void(EmulatedDisplay&)>> aShow() {
  std::vector<std::function<void(EmulatedDisplay&)>> steps;
  steps.push_back([](EmulatedDisplay& d) { d.printLine("A text screen first"); });
  steps.push_back([](EmulatedDisplay& d) { d.setMode(12, 0, 0); });
  for (int frame = 0; frame < 6; ++frame) {
    steps.push_back([frame](EmulatedDisplay& d) {
      for (int i = 0; i < 40; ++i)
        point(d, (i * 37 + frame * 101) % 640, (i * 53 + frame * 7) % 480, 1 + (i + frame) % 15);
    });
    // The colours slide: the same pixels, other colours.
    steps.push_back(
        [frame](EmulatedDisplay& d) { d.setPaletteEntry(1 + frame % 15, 0x010203 * (frame + 1)); });
  }
  // Nothing changes: nothing is painted or damaged.
  steps.push_back([](EmulatedDisplay&) {});
  steps.push_back([](EmulatedDisplay& d) {
    point(d, 639, 479, 4);
    point(d, 0, 0, 5);
  });
  // Two pages: drawn on the hidden one, then copied over.
  steps.push_back([](EmulatedDisplay& d) { d.setMode(9, 1, 0); });
  steps.push_back([](EmulatedDisplay& d) {
    for (int i = 0; i < 30; ++i) point(d, i * 21, 349 - i * 11, 2);
  });
  steps.push_back([](EmulatedDisplay& d) { d.copyPage(1, 0); });
  steps.push_back([](EmulatedDisplay& d) {
    point(d, 320, 175, 9);
    d.copyPage(1, 0);
  });
  steps.push_back([](EmulatedDisplay& d) {
    d.setMode(0, 0, 0);
    d.printLine("and back");
  });
  return steps;
}

TEST(LetterboxPainter, EveryPictureEqualsAFullConversionOfTheScreen) {
  // Common screens, a whole factor, odd sizes, and shapes taller than 4:3.
  const std::array<std::array<int, 2>, 6> sizes = {
      {{1366, 768}, {1920, 1080}, {1280, 960}, {641, 479}, {300, 1000}, {3840, 2160}}};
  for (const auto& [width, height] : sizes) checkRun(width, height, aShow());
}

TEST(LetterboxPainter, ANewSizeIsPaintedAndDamagedWhole) {
  EmulatedDisplay display;
  display.setMode(12, 0, 0);
  point(display, 10, 10, 3);
  LetterboxPainter painter;
  Pixels small(800 * 600), large(1024 * 768);
  PaintedPicture first, second, handedOn;
  std::vector<PixelRect> damage;
  ASSERT_TRUE(painter.paint(display, {small.data(), 800, 600, 800}, first, handedOn, damage));
  handedOn = first;
  ASSERT_TRUE(painter.paint(display, {large.data(), 1024, 768, 1024}, second, handedOn, damage));
  EXPECT_EQ(large, fullConversion(display, 1024, 768));
  EXPECT_EQ(damage, (std::vector<PixelRect>{{0, 0, 1024, 768}}));
}

TEST(LetterboxPainter, APointDamagesOnlyTheOutputPixelsOfItsBlock) {
  EmulatedDisplay display;
  display.setMode(12, 0, 0);
  LetterboxPainter painter;
  Pixels pixels(1280 * 960);
  PaintedPicture painted, handedOn;
  std::vector<PixelRect> damage;
  painter.paint(display, {pixels.data(), 1280, 960, 1280}, painted, handedOn, damage);
  handedOn = painted;
  point(display, 100, 50, 7);  // block (12, 6) of 8 x 8 source pixels
  ASSERT_TRUE(painter.paint(display, {pixels.data(), 1280, 960, 1280}, painted, handedOn, damage));
  EXPECT_EQ(damage, (std::vector<PixelRect>{{192, 96, 16, 16}}));
}

TEST(LetterboxPainter, ManyChangesAreDamagedAsTheRectangleAroundThem) {
  EmulatedDisplay display;
  display.setMode(12, 0, 0);
  LetterboxPainter painter;
  Pixels pixels(1280 * 960);
  PaintedPicture painted, handedOn;
  std::vector<PixelRect> damage;
  painter.paint(display, {pixels.data(), 1280, 960, 1280}, painted, handedOn, damage);
  handedOn = painted;
  // Two points 16 source pixels apart along a diagonal: separate blocks.
  for (int i = 0; i < 20; ++i) point(display, 100 + 16 * i, 40 + 16 * i, 3);
  ASSERT_TRUE(painter.paint(display, {pixels.data(), 1280, 960, 1280}, painted, handedOn, damage));
  EXPECT_EQ(damage, (std::vector<PixelRect>{{192, 80, 16 * 2 * 20 - 16, 16 * 2 * 20 - 16}}));
}

}  // namespace
}  // namespace spin
