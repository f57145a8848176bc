#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "hosts/terminal/cell_picture.h"

namespace spin::test {
namespace {

std::array<Rgb, 16> greyRamp() {
  std::array<Rgb, 16> palette{};
  for (int i = 0; i < 16; ++i) {
    const auto v = static_cast<std::uint8_t>(i * 17);
    palette[i] = {v, v, v};
  }
  return palette;
}

// Brought down as the terminal does it: the indices each block holds,
// then the brightest of them.
void downsample(const std::vector<std::uint8_t>& source, int sourceWidth, int sourceHeight,
                const std::array<std::uint8_t, 16>& ranks, std::vector<std::uint8_t>& destination,
                int width, int height) {
  PictureSpans spans;
  spans.prepare(sourceWidth, sourceHeight, width, height);
  BrightestIndex brightest;
  brightest.prepare(ranks);
  destination.assign(static_cast<std::size_t>(width) * height, 0);
  std::vector<std::uint16_t> held(destination.size());
  heldIndices(source.data(), sourceWidth, spans, PictureRange{0, width, 0, height}, held.data(),
              static_cast<std::size_t>(width));
  for (std::size_t i = 0; i < held.size(); ++i) destination[i] = brightest.of(held[i]);
}

// Block i of n over size holds the source lines [i * size / n, (i + 1) * size / n).
int blockOf(int line, int size, int n) {
  int i = 0;
  while ((i + 1) * size / n <= line) ++i;
  return i;
}

TEST(Downsample, SingleLitPixelAnywhereInItsBlockShows) {
  // 640 x 480 down to 100 x 75: uneven blocks of 6 or 7 pixels.
  constexpr int kW = 640, kH = 480, kDw = 100, kDh = 75;
  const auto ranks = brightnessRanks(greyRamp());
  std::vector<std::uint8_t> source(kW * kH, 0), out;
  for (const auto& [x, y] : {std::pair{0, 0}, {639, 479}, {6, 6}, {319, 240}, {633, 7}}) {
    source[y * kW + x] = 9;
    downsample(source, kW, kH, ranks, out, kDw, kDh);
    source[y * kW + x] = 0;
    ASSERT_EQ(out.size(), std::size_t{kDw * kDh});
    const int bx = blockOf(x, kW, kDw), by = blockOf(y, kH, kDh);
    int lit = 0;
    for (std::uint8_t v : out) lit += v != 0;
    EXPECT_EQ(lit, 1) << x << "," << y;
    EXPECT_EQ(out[by * kDw + bx], 9) << x << "," << y;
  }
}

TEST(Downsample, BrightestIndexWinsAndAnyPointBeatsTheBackground) {
  // Index 0 is the background even when a drawing colour is darker.
  std::array<Rgb, 16> palette = greyRamp();
  palette[0] = {40, 40, 40};
  palette[3] = {0, 0, 0};
  const auto ranks = brightnessRanks(palette);
  std::vector<std::uint8_t> out;
  downsample({0, 3, 0, 0}, 2, 2, ranks, out, 1, 1);
  EXPECT_EQ(out, std::vector<std::uint8_t>{3});
  downsample({5, 12, 3, 0}, 2, 2, ranks, out, 1, 1);
  EXPECT_EQ(out, std::vector<std::uint8_t>{12});
  // Blue looks darker than green of the same level.
  palette[4] = {0, 0, 255};
  palette[2] = {0, 255, 0};
  downsample({4, 2, 4, 4}, 2, 2, brightnessRanks(palette), out, 1, 1);
  EXPECT_EQ(out, std::vector<std::uint8_t>{2});
}

TEST(Downsample, BrightestOfEverySetOfIndicesInSeveralOrders) {
  // Against the highest rank sought one index at a time.
  std::array<Rgb, 16> reversed = greyRamp();
  std::reverse(reversed.begin() + 1, reversed.end());
  std::array<Rgb, 16> mixed{};
  for (int i = 0; i < 16; ++i) mixed[i] = {static_cast<std::uint8_t>(i * 7 % 16 * 16), 0, 0};
  for (const auto& palette : {greyRamp(), reversed, mixed, std::array<Rgb, 16>{}}) {
    const auto ranks = brightnessRanks(palette);
    BrightestIndex brightest;
    brightest.prepare(ranks);
    for (unsigned held = 1; held < 65536; ++held) {
      std::uint8_t best = 0;
      for (std::uint8_t i = 0; i < 16; ++i) {
        if ((held >> i & 1u) != 0 && ranks[i] > ranks[best]) best = i;
      }
      ASSERT_EQ(brightest.of(static_cast<std::uint16_t>(held)), best) << held;
    }
  }
  EXPECT_FALSE(holdsSeveral(0b1));
  EXPECT_FALSE(holdsSeveral(0b1001));
  EXPECT_TRUE(holdsSeveral(0b1010));
  EXPECT_TRUE(holdsSeveral(0x8001 | 0x4000));
}

}  // namespace
}  // namespace spin::test
