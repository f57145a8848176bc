#include "hosts/screen/palette_scaler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "hosts/screen/full_conversion.h"
#include "machine/display/emulated_display.h"

namespace spin {
namespace {

using test::fullConversion;

// The count of differing pixels and the first of them, for one message.
std::string differences(const std::vector<std::uint32_t>& got,
                        const std::vector<std::uint32_t>& expected, int width) {
  std::size_t count = 0, first = 0;
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (got[i] != expected[i] && count++ == 0) first = i;
  }
  if (count == 0) return "";
  char text[160];
  std::snprintf(text, sizeof text, "%zu pixels differ, first at %zu,%zu: %06x, expected %06x",
                count, first % width, first / width, got[first], expected[first]);
  return text;
}

std::array<std::uint32_t, 16> coloursOf(const EmulatedDisplay& display) {
  std::array<std::uint32_t, 16> colours{};
  const auto palette = display.shownPalette();
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours[i] =
        std::uint32_t{palette[i].r} << 16 | std::uint32_t{palette[i].g} << 8 | palette[i].b;
  }
  return colours;
}

TEST(PaletteScaler, AreaByMode) {
  const struct {
    ScaleMode mode;
    int width, height;
    FitRect expected;
  } cases[] = {
      {ScaleMode::kSharp, 1920, 1080, {240, 0, 1440, 1080}},
      {ScaleMode::kSmooth, 1366, 768, {171, 0, 1024, 768}},
      {ScaleMode::kWhole, 1366, 768, {363, 144, 640, 480}},
      {ScaleMode::kWhole, 2560, 1440, {320, 0, 1920, 1440}},
      {ScaleMode::kWhole, 3840, 2160, {640, 120, 2560, 1920}},
      {ScaleMode::kWhole, 600, 400, {33, 0, 533, 399}},  // smaller than one: the 4:3 area
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PaletteScaler::areaOf(c.mode, c.width, c.height), c.expected)
        << scaleModeName(c.mode) << " " << c.width << "x" << c.height;
  }
}

// Random indices in random colours mix every pair of neighbours there is.
TEST(PaletteScaler, WholePictureEqualsFullConversion) {
  const struct {
    ScaleMode mode;
    int sourceHeight, width, height;
  } cases[] = {
      {ScaleMode::kSharp, 480, 1920, 1080}, {ScaleMode::kSharp, 480, 1366, 768},
      {ScaleMode::kSharp, 350, 1920, 1200}, {ScaleMode::kSharp, 400, 2256, 1504},
      {ScaleMode::kSharp, 480, 3840, 2160}, {ScaleMode::kSharp, 480, 320, 200},
      {ScaleMode::kSmooth, 480, 1366, 768}, {ScaleMode::kSmooth, 350, 1440, 900},
      {ScaleMode::kSmooth, 400, 300, 300},  {ScaleMode::kWhole, 480, 2560, 1440},
      {ScaleMode::kWhole, 350, 1920, 1080}, {ScaleMode::kWhole, 400, 1366, 768},
  };
  std::mt19937 random(7);
  for (const auto& c : cases) {
    std::vector<std::uint8_t> indices(640 * c.sourceHeight);
    for (auto& index : indices) index = static_cast<std::uint8_t>(random() % 16);
    std::array<std::uint32_t, 16> colours{};
    for (auto& colour : colours) colour = random() & 0xFFFFFFu;
    PaletteScaler scaler;
    scaler.prepare(c.mode, c.sourceHeight, c.width, c.height);
    const FitRect area = scaler.area();
    std::vector<std::uint32_t> out(static_cast<std::size_t>(area.w) * area.h, 0xFF000000u);
    const auto rects = scaler.convert(indices.data(), colours, nullptr, out.data(), area.w);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0], (FitRect{0, 0, area.w, area.h}));
    EXPECT_EQ(
        differences(out, fullConversion(c.mode, indices, c.sourceHeight, colours, area.w, area.h),
                    area.w),
        "")
        << scaleModeName(c.mode) << " " << c.sourceHeight << " rows to " << c.width << "x"
        << c.height;
  }
}

TEST(PaletteScaler, NoAreaWritesNothing) {
  const std::vector<std::uint8_t> indices(640 * 480, 3);
  for (const auto& [width, height] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{-5, 100}}) {
    PaletteScaler scaler;
    scaler.prepare(ScaleMode::kSharp, 480, width, height);
    EXPECT_TRUE(scaler.convert(indices.data(), {}, nullptr, nullptr, 0).empty());
  }
}

// What a screen keeps between pictures: the display's last change, the
// colours it showed, and the area's pixels.
struct Presented {
  std::uint64_t change = 0;
  std::array<std::uint32_t, 16> colours{};
  std::vector<std::uint8_t> blocks;
  std::vector<std::uint32_t> pixels;
  int height = 0;

  std::span<const FitRect> present(const EmulatedDisplay& display, PaletteScaler& scaler,
                                   ScaleMode mode, int width, int outHeight) {
    const bool resized = display.height() != height;
    scaler.prepare(mode, display.height(), width, outHeight);
    pixels.resize(static_cast<std::size_t>(scaler.area().w) * scaler.area().h);
    const auto now = coloursOf(display);
    std::uint16_t changedIndices = 0;
    for (int i = 0; i < 16; ++i) {
      if (now[i] != colours[i]) changedIndices |= static_cast<std::uint16_t>(1u << i);
    }
    const std::uint8_t* marked = nullptr;
    if (!resized && !display.wholeChangedSince(change)) {
      display.markChangedBlocks(change, changedIndices, blocks);
      marked = blocks.data();
    }
    change = display.changeCount();
    colours = now;
    height = display.height();
    std::vector<std::uint8_t> indices;
    display.renderIndices(indices);
    return scaler.convert(indices.data(), now, marked, pixels.data(), scaler.area().w);
  }
};

// The first pixel that differs between two pictures of the area outside
// the parts, or "".
std::string changedOutside(std::span<const FitRect> parts, const std::vector<std::uint32_t>& before,
                           const std::vector<std::uint32_t>& after, int width) {
  std::vector<bool> covered(before.size(), false);
  for (const FitRect& r : parts) {
    for (int y = r.y; y < r.y + r.h; ++y) {
      for (int x = r.x; x < r.x + r.w; ++x) covered[static_cast<std::size_t>(y * width + x)] = true;
    }
  }
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (!covered[i] && before[i] != after[i]) {
      return "pixel " + std::to_string(i % width) + "," + std::to_string(i / width) +
             " changed outside the parts";
    }
  }
  return "";
}

// The first differing pixel between the area shown and a full conversion
// of the display's picture, or "".
std::string differencesFromFull(const Presented& screen, const EmulatedDisplay& display,
                                ScaleMode mode, const FitRect& area) {
  std::vector<std::uint8_t> indices;
  display.renderIndices(indices);
  return differences(
      screen.pixels,
      fullConversion(mode, indices, display.height(), screen.colours, area.w, area.h), area.w);
}

// Points drawn, colours slid, pages copied and modes changed, picture by
// picture: the area kept up to date from the changed blocks alone always
// equals a full conversion, and every pixel that changed lies in a
// returned part.
TEST(PaletteScaler, ChangedBlocksKeepTheAreaExact) {
  const struct {
    ScaleMode mode;
    int width, height;
  } cases[] = {
      {ScaleMode::kSharp, 1920, 1080},
      {ScaleMode::kSmooth, 1366, 768},
      {ScaleMode::kWhole, 2256, 1504},
  };
  for (const auto& c : cases) {
    EmulatedDisplay display;
    PaletteScaler scaler;
    Presented screen;
    std::mt19937 random(11);
    for (int picture = 0; picture < 24; ++picture) {
      if (picture == 0) display.setMode(12, 0, 0);
      if (picture == 12) display.setMode(9, 1, 0);  // two pages: drawn hidden, copied over
      if (picture == 20) display.setMode(0, 0, 0);
      if (display.isTextMode()) {
        display.printLine("rings " + std::to_string(picture));
      } else {
        for (int point = 0; point < 40; ++point) {
          display.drawArc(static_cast<Single>(random() % 640),
                          static_cast<Single>(random() % display.height()), 0, 0, 0,
                          static_cast<Int16>(random() % 16));
        }
        if (picture % 3 == 1) {
          // 6-bit levels in the 640 x 480 mode, one of 64 colours in the other.
          const auto level = static_cast<std::int32_t>(random() % 0x40);
          // Now and then the background's colour, which nearly every pixel holds.
          const int attribute = picture == 7 ? 0 : static_cast<int>(random() % 15 + 1);
          display.setPaletteEntry(attribute, display.height() == 480 ? level * 0x10101 : level);
        }
        if (picture >= 12) display.copyPage(1, 0);
      }
      const std::vector<std::uint32_t> before = screen.pixels;
      const auto rects = screen.present(display, scaler, c.mode, c.width, c.height);
      const FitRect area = scaler.area();
      ASSERT_EQ(differencesFromFull(screen, display, c.mode, area), "")
          << scaleModeName(c.mode) << " picture " << picture;
      if (before.size() != screen.pixels.size()) continue;
      EXPECT_EQ(changedOutside(rects, before, screen.pixels, area.w), "")
          << scaleModeName(c.mode) << " picture " << picture;
    }
  }
}

// Pictures where a large share of the pixels changes (a busy grid of
// rings, every colour sliding), which the scaler works out output row by
// output row, and pictures of points scattered over many blocks: the area
// stays exact at sizes whose rows read one source row, two, or (beyond the
// bottom centre) the last row whole.
TEST(PaletteScaler, DenseChangesKeepTheAreaExact) {
  const struct {
    ScaleMode mode;
    int mode12or9, width, height;
  } cases[] = {
      {ScaleMode::kSharp, 12, 1366, 768},  {ScaleMode::kSharp, 12, 1000, 700},
      {ScaleMode::kSharp, 9, 1920, 1200},  {ScaleMode::kSharp, 12, 640, 480},
      {ScaleMode::kSmooth, 12, 1366, 768}, {ScaleMode::kSmooth, 9, 1440, 900},
      {ScaleMode::kWhole, 12, 1920, 1080}, {ScaleMode::kWhole, 9, 2560, 1440},
  };
  for (const auto& c : cases) {
    EmulatedDisplay display;
    display.setMode(c.mode12or9, 0, 0);
    PaletteScaler scaler;
    Presented screen;
    std::mt19937 random(5);
    for (int picture = 0; picture < 9; ++picture) {
      // A busy picture (a third of the pixels drawn, often beside each
      // other), one busy in its upper half (rows written from the marked
      // pixels, the whole area being too much), then one of points in
      // about a third of the blocks.
      const int points = 640 * display.height() / (picture % 3 != 2 ? 3 : 128);
      const int drawnHeight = picture % 3 == 1 ? display.height() / 2 : display.height();
      for (int point = 0; point < points; ++point) {
        display.drawArc(static_cast<Single>(random() % 640),
                        static_cast<Single>(random() % drawnHeight), 0, 0, 0,
                        static_cast<Int16>(random() % 16));
      }
      if (picture == 4) {
        // Every drawing colour slid, the background kept.
        for (int attribute = 1; attribute < 16; ++attribute) {
          display.setPaletteEntry(attribute, static_cast<std::int32_t>(random() % 0x40) *
                                                 (display.height() == 480 ? 0x10101 : 1));
        }
      }
      const std::vector<std::uint32_t> before = screen.pixels;
      const auto rects = screen.present(display, scaler, c.mode, c.width, c.height);
      const FitRect area = scaler.area();
      if (picture > 0) {
        EXPECT_EQ(changedOutside(rects, before, screen.pixels, area.w), "")
            << scaleModeName(c.mode) << " " << c.width << "x" << c.height << " picture " << picture;
      }
      ASSERT_EQ(differencesFromFull(screen, display, c.mode, area), "")
          << scaleModeName(c.mode) << " " << c.width << "x" << c.height << " picture " << picture;
    }
  }
}

// Scattered points under sliding colours, as the sliding show has them:
// each picture moves some points and slides every drawing colour, or
// keeps the colours (the mixes made for them serve again). The points sit
// in runs across the 64-pixel words of a row and in neighbouring rows. At
// sizes of a few shares (looked up), of many (worked out), with rows that
// read one source row several times, and in the 350-row mode.
TEST(PaletteScaler, SlidingPointsKeepTheAreaExact) {
  const struct {
    ScaleMode mode;
    int mode12or9, width, height;
  } cases[] = {
      {ScaleMode::kSharp, 12, 1366, 768},  {ScaleMode::kSharp, 12, 1920, 1080},
      {ScaleMode::kSharp, 12, 3840, 2160}, {ScaleMode::kSharp, 12, 2256, 1504},
      {ScaleMode::kSharp, 9, 1920, 1200},  {ScaleMode::kSmooth, 12, 1440, 900},
      {ScaleMode::kSmooth, 9, 2256, 1504}, {ScaleMode::kWhole, 12, 2560, 1440},
  };
  for (const auto& c : cases) {
    EmulatedDisplay display;
    display.setMode(c.mode12or9, 0, 0);
    PaletteScaler scaler;
    Presented screen;
    std::mt19937 random(3);
    const int height = display.height();
    for (int picture = 0; picture < 6; ++picture) {
      for (int point = 0; point < 600; ++point) {
        // Runs of one to four points, often over a word's end.
        const int x = point % 4 == 0 ? 60 + static_cast<int>(random() % 8) * 64
                                     : static_cast<int>(random() % 636);
        const int y = static_cast<int>(random() % static_cast<unsigned>(height - 1));
        const int length = static_cast<int>(random() % 4) + 1;
        const auto colour = static_cast<Int16>(picture == 5 ? 0 : random() % 16);
        for (int i = 0; i < length; ++i) {
          display.drawArc(static_cast<Single>(x + i), static_cast<Single>(y + (i == 3 ? 1 : 0)), 0,
                          0, 0, colour);
        }
      }
      if (picture != 3) {
        for (int attribute = 1; attribute < 16; ++attribute) {
          display.setPaletteEntry(attribute, static_cast<std::int32_t>(random() % 0x40) *
                                                 (height == 480 ? 0x10101 : 1));
        }
      }
      const std::vector<std::uint32_t> before = screen.pixels;
      const auto rects = screen.present(display, scaler, c.mode, c.width, c.height);
      const FitRect area = scaler.area();
      ASSERT_EQ(differencesFromFull(screen, display, c.mode, area), "")
          << scaleModeName(c.mode) << " " << c.width << "x" << c.height << " picture " << picture;
      if (picture == 0) continue;
      EXPECT_EQ(changedOutside(rects, before, screen.pixels, area.w), "")
          << scaleModeName(c.mode) << " " << c.width << "x" << c.height << " picture " << picture;
    }
  }
}

// One point's colour changed: only the output over that point is redone,
// although the display marks its whole block.
TEST(PaletteScaler, ColourChangeRedoesOnlyThePointsInIt) {
  EmulatedDisplay display;
  display.setMode(12, 0, 0);
  display.drawArc(100, 200, 0, 0, 0, 5);
  PaletteScaler scaler;
  Presented screen;
  screen.present(display, scaler, ScaleMode::kSharp, 1920, 1080);
  display.setPaletteEntry(5, 0x3F);
  const auto rects = screen.present(display, scaler, ScaleMode::kSharp, 1920, 1080);
  ASSERT_EQ(rects.size(), 1u);
  // Source pixel 100 covers output [225, 227.25) at 2.25, row 200 [450, 452.25).
  EXPECT_EQ(rects[0], (FitRect{225, 450, 3, 3}));
  const auto again = screen.present(display, scaler, ScaleMode::kSharp, 1920, 1080);
  EXPECT_TRUE(again.empty());
}

// Two points of one block row, blocks apart: one put over both where
// the pixels between cost less than a put, two where they cost more.
TEST(PaletteScaler, PartsOfABlockRowJoinAcrossUnchangedBlocks) {
  const struct {
    Single secondX, secondY;
    std::size_t parts;
  } cases[] = {
      // At 1.6 times: output columns [160, 162) and [224, 226), rows [320, 322).
      {140, 200, 1},
      // Rows [320, 322) and [324, 327): 802 x 7 around two small parts.
      {600, 203, 2},
  };
  for (const auto& c : cases) {
    EmulatedDisplay display;
    display.setMode(12, 0, 0);
    display.drawArc(100, 200, 0, 0, 0, 5);
    display.drawArc(c.secondX, c.secondY, 0, 0, 0, 5);
    PaletteScaler scaler;
    Presented screen;
    screen.present(display, scaler, ScaleMode::kSharp, 1366, 768);
    display.setPaletteEntry(5, 0x3F);
    const auto rects = screen.present(display, scaler, ScaleMode::kSharp, 1366, 768);
    ASSERT_EQ(rects.size(), c.parts) << c.secondX;
    if (c.parts == 1) {
      EXPECT_EQ(rects[0], (FitRect{160, 320, 66, 2}));
    }
  }
}

}  // namespace
}  // namespace spin
