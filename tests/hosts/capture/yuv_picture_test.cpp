#include "hosts/capture/yuv_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace spin {
namespace {

// Limited-range BT.601 from its definition, in double precision.
double lumaOf(const Rgb& c) {
  return 16 + 219 * (0.299 * c.r + 0.587 * c.g + 0.114 * c.b) / 255;
}
double blueDifferenceOf(const Rgb& c) {
  return 128 + 224 * (-0.168736 * c.r - 0.331264 * c.g + 0.5 * c.b) / 255;
}
double redDifferenceOf(const Rgb& c) {
  return 128 + 224 * (0.5 * c.r - 0.418688 * c.g - 0.081312 * c.b) / 255;
}

TEST(YuvPicture, EveryPixelAndEveryTwoByTwoBlockAsTheStandardHasThem) {
  // Colour 0 is not black here, so that the blank runs must use it too.
  std::array<Rgb, 16> palette{};
  palette[0] = {10, 200, 30};
  palette[1] = {255, 255, 255};
  palette[2] = {0, 0, 255};
  palette[3] = {255, 0, 0};
  palette[4] = {0, 0, 0};
  constexpr int kWidth = 24, kHeight = 4;
  std::vector<std::uint8_t> indices(kWidth * kHeight, 0);
  // Blocks of one colour, a block mixing four, lone points among blanks, and
  // high bits that must be ignored.
  for (const auto& [x, y, colour] : {std::tuple{0, 0, 1},
                                     {1, 0, 1},
                                     {0, 1, 1},
                                     {1, 1, 1},
                                     {2, 0, 2},
                                     {3, 0, 3},
                                     {2, 1, 4},
                                     {3, 1, 1},
                                     {13, 2, 2},
                                     {22, 3, 3 | 0x30},
                                     {9, 3, 4}}) {
    indices[static_cast<std::size_t>(y * kWidth + x)] = static_cast<std::uint8_t>(colour);
  }
  std::vector<std::uint8_t> y(kWidth * kHeight), u(kWidth * kHeight / 4), v(u.size());
  indicesToYuv420(palette, {indices.data(), kWidth}, kWidth, kHeight,
                  {{y.data(), kWidth}, {u.data(), kWidth / 2}, {v.data(), kWidth / 2}});
  const auto colourAt = [&](int px, int py) {
    return palette[indices[static_cast<std::size_t>(py * kWidth + px)] & 15];
  };
  for (int py = 0; py < kHeight; ++py) {
    for (int px = 0; px < kWidth; ++px) {
      EXPECT_NEAR(y[static_cast<std::size_t>(py * kWidth + px)], lumaOf(colourAt(px, py)), 1.0)
          << px << "," << py;
    }
  }
  for (int cy = 0; cy < kHeight / 2; ++cy) {
    for (int cx = 0; cx < kWidth / 2; ++cx) {
      double blue = 0, red = 0;
      for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
        blue += blueDifferenceOf(colourAt(2 * cx + dx, 2 * cy + dy)) / 4;
        red += redDifferenceOf(colourAt(2 * cx + dx, 2 * cy + dy)) / 4;
      }
      const auto at = static_cast<std::size_t>(cy * kWidth / 2 + cx);
      EXPECT_NEAR(u[at], blue, 1.0) << cx << "," << cy;
      EXPECT_NEAR(v[at], red, 1.0) << cx << "," << cy;
    }
  }
  // White: the top of the luma range, no colour difference.
  EXPECT_EQ(y[0], 235);
  EXPECT_EQ(u[0], 128);
  EXPECT_EQ(v[0], 128);
}

}  // namespace
}  // namespace spin
