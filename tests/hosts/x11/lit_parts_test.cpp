// The lit parts of a picture drawn whole on a window filled black: outside
// them a full conversion through any scale mode is black, and they are
// found only where they are worth it.
#include "hosts/x11/lit_parts.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "hosts/screen/full_conversion.h"
#include "hosts/screen/scale_mode.h"

namespace spin::test {
namespace {

// Index 0 black, the others lit, one of them barely.
constexpr std::array<std::uint32_t, 16> kColours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0x000001};

struct Point {
  int x, y;
  std::uint8_t index;
};

std::vector<std::uint8_t> pictureOf(int height, const std::vector<Point>& points) {
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(640) * height, 0);
  for (const Point& p : points) indices[static_cast<std::size_t>(p.y) * 640 + p.x] = p.index;
  return indices;
}

bool inside(const FitRect& r, int x, int y) {
  return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

struct Case {
  const char* what;
  ScaleMode mode;
  int height, areaWidth, areaHeight;
  std::vector<Point> points;
  std::array<std::uint32_t, 16> colours = kColours;
};

TEST(LitParts, OutsideThePartsEveryScaledPixelIsBlack) {
  // Points on the corners, on both sides of block edges, a row across the
  // picture and the barely lit colour, at whole and fractional factors.
  const std::vector<Point> corners = {{0, 0, 15}, {639, 479, 4}, {0, 479, 2}, {639, 0, 9}};
  const std::vector<Point> edges = {{7, 7, 14},     {8, 8, 3},     {319, 239, 15},
                                    {320, 240, 12}, {471, 103, 7}, {472, 104, 1}};
  std::vector<Point> row;
  for (int x = 0; x < 640; x += 3) row.push_back({x, 200, 10});
  // A slid colour gone black: its points are dark, the others lit.
  std::array<std::uint32_t, 16> slidToBlack = kColours;
  slidToBlack[14] = slidToBlack[3] = 0;
  const Case cases[] = {
      {"corners, 1:1", ScaleMode::kSharp, 480, 640, 480, corners},
      {"corners, 4.5x", ScaleMode::kSmooth, 480, 2880, 2160, corners},
      {"block edges, 2.25x sharp", ScaleMode::kSharp, 480, 1440, 1080, edges},
      {"block edges, 2.25x smooth", ScaleMode::kSmooth, 480, 1440, 1080, edges},
      {"block edges, 1.6x smooth", ScaleMode::kSmooth, 480, 1024, 768, edges},
      {"block edges, 4x whole", ScaleMode::kWhole, 480, 2560, 1920, edges},
      {"a row across, 4.5x sharp", ScaleMode::kSharp, 480, 2880, 2160, row},
      {"350 lines, 2160 high",
       ScaleMode::kSmooth,
       350,
       2880,
       2160,
       {{5, 345, 6}, {100, 7, 15}, {101, 8, 11}}},
      {"two black indices", ScaleMode::kSharp, 480, 1440, 1080, edges, slidToBlack},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> indices = pictureOf(c.height, c.points);
    LitParts lit;
    ASSERT_TRUE(lit.find({indices.data(), 640, c.height}, c.colours, c.areaWidth, c.areaHeight))
        << c.what;
    for (const FitRect& part : lit.parts()) {
      EXPECT_TRUE(part.w > 0 && part.h > 0 && part.x >= 0 && part.y >= 0 &&
                  part.x + part.w <= c.areaWidth && part.y + part.h <= c.areaHeight)
          << c.what << ": part " << part.x << "," << part.y << " " << part.w << "x" << part.h;
    }
    FullConversion conversion;
    conversion.prepare(c.mode, c.height, c.areaWidth, c.areaHeight);
    int wrong = 0;
    for (int y = 0; y < c.areaHeight && wrong == 0; ++y) {
      for (int x = 0; x < c.areaWidth; ++x) {
        bool covered = false;
        for (const FitRect& part : lit.parts()) covered = covered || inside(part, x, y);
        if (covered || conversion.pixel(indices.data(), c.colours, x, y) == 0) continue;
        ADD_FAILURE() << c.what << ": pixel " << x << "," << y << " is lit outside the parts";
        ++wrong;
        break;
      }
    }
  }
}

TEST(LitParts, ASmallPictureOnBlackPutsLittleOfTheArea) {
  // A ring's few points in the middle of a 4K screen's area.
  std::vector<Point> ring;
  for (int i = 0; i < 40; ++i) ring.push_back({300 + i, 230 + (i * 7) % 20, 15});
  const std::vector<std::uint8_t> indices = pictureOf(480, ring);
  LitParts lit;
  ASSERT_TRUE(lit.find({indices.data(), 640, 480}, kColours, 2880, 2160));
  std::int64_t pixels = 0;
  for (const FitRect& part : lit.parts()) pixels += std::int64_t{part.w} * part.h;
  EXPECT_GT(pixels, 0);
  EXPECT_LT(pixels, std::int64_t{2880} * 2160 / 50);
}

TEST(LitParts, NoneWhereTheWholeImageIsTheBetterWay) {
  const std::vector<std::uint8_t> black = pictureOf(480, {});
  // A point every 16 pixels: widened, the lit blocks cover it all.
  std::vector<Point> grid;
  for (int y = 0; y < 480; y += 16) {
    for (int x = 0; x < 640; x += 16) grid.push_back({x, y, 7});
  }
  const std::vector<std::uint8_t> dense = pictureOf(480, grid);
  std::array<std::uint32_t, 16> blueBackground = kColours;
  blueBackground[0] = 0x0000AA;
  struct Refusal {
    const char* what;
    const std::vector<std::uint8_t>& indices;
    std::array<std::uint32_t, 16> colours;
    int areaWidth, areaHeight;
  };
  const Refusal refusals[] = {
      {"a picture made smaller", black, kColours, 320, 240},
      {"a picture made shorter", black, kColours, 1920, 400},
      {"lit blocks everywhere", dense, kColours, 1440, 1080},
      {"a background not black", black, blueBackground, 1440, 1080},
  };
  for (const Refusal& r : refusals) {
    LitParts lit;
    EXPECT_FALSE(lit.find({r.indices.data(), 640, 480}, r.colours, r.areaWidth, r.areaHeight))
        << r.what;
  }
  LitParts lit;
  ASSERT_TRUE(lit.find({black.data(), 640, 480}, kColours, 2880, 2160)) << "all black";
  EXPECT_TRUE(lit.parts().empty());
  // Points only of indices whose colour is black now.
  std::array<std::uint32_t, 16> slidToBlack = kColours;
  slidToBlack[3] = slidToBlack[14] = 0;
  const std::vector<std::uint8_t> dark = pictureOf(480, {{10, 10, 3}, {600, 400, 14}});
  ASSERT_TRUE(lit.find({dark.data(), 640, 480}, slidToBlack, 2880, 2160)) << "dark points";
  EXPECT_TRUE(lit.parts().empty());
}

}  // namespace
}  // namespace spin::test
