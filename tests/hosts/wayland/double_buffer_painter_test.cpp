// The painter of a surface's two buffers against a full conversion of the
// emulated screen, through a run of changes, with the buffers taken in
// turn as the Wayland screen takes them and a compositor's copy that takes
// from each picture only the rectangles it was told are damaged; and the
// damage no larger than the change.
#include "hosts/wayland/double_buffer_painter.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hosts/screen/picture_writer.h"

namespace spin {
namespace {

using Pixels = std::vector<std::uint32_t>;
using Steps = std::vector<std::function<void(EmulatedDisplay&)>>;

// The whole picture converted at once by a scaler that has seen nothing
// before, black margins around it.
Pixels wholeConversion(const EmulatedDisplay& display, ScaleMode mode, int width, int height) {
  std::vector<std::uint8_t> indices;
  const IndexPicture picture = indexPictureOf(display, indices);
  PaletteScaler scaler;
  scaler.prepare(mode, picture.height, width, height);
  const FitRect area = scaler.area();
  Pixels out(static_cast<std::size_t>(width) * height, 0u);
  scaler.convert(picture.indices, packedColours(display.shownPalette()), nullptr,
                 out.data() + static_cast<std::ptrdiff_t>(area.y) * width + area.x, width);
  return out;
}

// A 640 x 480 picture on 1280 x 960: the whole and the sharp mode show
// each source pixel as a 2 x 2 square.
Pixels doubledPixels(const EmulatedDisplay& display) {
  std::vector<std::uint32_t> rgb;
  display.renderRgb(rgb);
  const int width = 1280, height = 960;
  Pixels out(static_cast<std::size_t>(width) * height, 0u);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      out[static_cast<std::size_t>(y) * width + x] =
          rgb[static_cast<std::size_t>(y / 2) * 640 + x / 2] & 0xFFFFFFu;
    }
  }
  return out;
}

// Runs steps on a display and paints after each into the buffers in turn,
// checking the painted buffer and the compositor's damaged copy.
void checkRun(ScaleMode mode, int width, int height, const Steps& steps) {
  const std::string where = std::string(scaleModeName(mode)) + " at " + std::to_string(width) +
                            "x" + std::to_string(height);
  EmulatedDisplay display;
  DoubleBufferPainter painter(mode);
  std::array<Pixels, 2> buffers;
  for (Pixels& b : buffers) b.assign(static_cast<std::size_t>(width) * height, 0x12345678u);
  Pixels compositor(static_cast<std::size_t>(width) * height, 0x87654321u);
  std::vector<FitRect> damage;
  int turn = 0;
  for (std::size_t step = 0; step < steps.size(); ++step) {
    steps[step](display);
    Pixels& buffer = buffers[static_cast<std::size_t>(turn)];
    // Where the picture fits twice, worked out here pixel by pixel.
    const bool doubled = width == 1280 && height == 960 && mode != ScaleMode::kSmooth &&
                         !display.isTextMode() && display.height() == 480;
    const Pixels expected =
        doubled ? doubledPixels(display) : wholeConversion(display, mode, width, height);
    Pixels& other = buffers[static_cast<std::size_t>(turn ^ 1)];
    if (!painter.paint(display, turn, {buffer.data(), width, height, width},
                       {other.data(), width, height, width}, damage)) {
      EXPECT_EQ(compositor, expected) << where << ", step " << step << ": changed, not painted";
      continue;
    }
    // Now and then the compositor still holds the other buffer: this one
    // is taken again.
    if (step % 5 != 3) turn ^= 1;
    ASSERT_EQ(buffer, expected) << where << ", step " << step;
    ASSERT_LE(damage.size(), DoubleBufferPainter::kMostDamageRects);
    for (const FitRect& r : damage) {
      ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= width && r.y + r.h <= height) << where;
      for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) {
          const auto at = static_cast<std::size_t>(y) * width + x;
          compositor[at] = buffer[at];
        }
      }
    }
    ASSERT_EQ(compositor, expected) << where << ", step " << step << ": the damage missed a change";
  }
}

void point(EmulatedDisplay& display, int x, int y, int colour) {
  display.drawArc(static_cast<Single>(x), static_cast<Single>(y), 0, 0, 0,
                  static_cast<Int16>(colour));
}

Steps aShow() {
  Steps steps;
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
  // Changed in one picture and back in the next: the buffer that missed
  // both is as it was, yet differs from the picture handed on.
  steps.push_back([](EmulatedDisplay& d) { point(d, 300, 200, 6); });
  steps.push_back([](EmulatedDisplay& d) { point(d, 300, 200, 0); });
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

TEST(DoubleBufferPainter, EveryPictureEqualsAFullConversionInEveryMode) {
  // Common screens, a whole factor, odd sizes, and shapes taller than 4:3.
  const std::array<std::array<int, 2>, 5> sizes = {
      {{1366, 768}, {1920, 1080}, {1280, 960}, {641, 479}, {300, 1000}}};
  for (const ScaleMode mode : {ScaleMode::kWhole, ScaleMode::kSharp, ScaleMode::kSmooth}) {
    for (const auto& [width, height] : sizes) checkRun(mode, width, height, aShow());
  }
  checkRun(ScaleMode::kSharp, 3840, 2160, aShow());
}

TEST(DoubleBufferPainter, ANewSizeIsPaintedAndDamagedWhole) {
  EmulatedDisplay display;
  display.setMode(12, 0, 0);
  point(display, 10, 10, 3);
  DoubleBufferPainter painter(ScaleMode::kSharp);
  Pixels small(800 * 600), large(1024 * 768);
  std::vector<FitRect> damage;
  ASSERT_TRUE(painter.paint(display, 0, {small.data(), 800, 600, 800},
                            {large.data(), 1024, 768, 1024}, damage));
  ASSERT_TRUE(painter.paint(display, 1, {large.data(), 1024, 768, 1024},
                            {small.data(), 800, 600, 800}, damage));
  EXPECT_TRUE(painter.paintedWhole());
  EXPECT_EQ(large, wholeConversion(display, ScaleMode::kSharp, 1024, 768));
  EXPECT_EQ(damage, (std::vector<FitRect>{{0, 0, 1024, 768}}));
}

// Both buffers painted in turn, then one change: the next picture is
// damaged only over the output pixels of that change.
std::vector<FitRect> damageOf(const std::function<void(EmulatedDisplay&)>& change) {
  EmulatedDisplay display;
  display.setMode(12, 0, 0);
  DoubleBufferPainter painter(ScaleMode::kSharp);
  std::array<Pixels, 2> buffers{Pixels(1280 * 960), Pixels(1280 * 960)};
  const auto paint = [&](int which, std::vector<FitRect>& damage) {
    return painter.paint(display, which, {buffers[which].data(), 1280, 960, 1280},
                         {buffers[which ^ 1].data(), 1280, 960, 1280}, damage);
  };
  std::vector<FitRect> damage;
  paint(0, damage);
  point(display, 5, 5, 1);
  paint(1, damage);
  point(display, 7, 7, 1);
  paint(0, damage);
  EXPECT_FALSE(paint(1, damage));
  change(display);
  EXPECT_TRUE(paint(1, damage));
  EXPECT_FALSE(painter.paintedWhole());
  return damage;
}

TEST(DoubleBufferPainter, APointDamagesOnlyItsOutputPixels) {
  // Source pixel (100, 50) at twice its size.
  EXPECT_EQ(damageOf([](EmulatedDisplay& d) { point(d, 100, 50, 7); }),
            (std::vector<FitRect>{{200, 100, 2, 2}}));
}

TEST(DoubleBufferPainter, ManyChangesAreDamagedAsTheRectangleAroundThem) {
  // Points 16 source pixels apart along a diagonal, each alone in its block.
  EXPECT_EQ(damageOf([](EmulatedDisplay& d) {
              for (int i = 0; i < 20; ++i) point(d, 100 + 16 * i, 40 + 16 * i, 3);
            }),
            (std::vector<FitRect>{{200, 80, 32 * 19 + 2, 32 * 19 + 2}}));
}

}  // namespace
}  // namespace spin
