#include "hosts/window/smooth_stretch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace spin {
namespace {

// Output pixel centres mapped into the source: (at + 0.5) * source / out -
// 0.5, its whole part the first neighbour, the rest the next one's share.
TEST(SmoothStretchSample, MapsPixelCentres) {
  const struct {
    int at, out, source;
    SmoothStretch::Sample expected;
  } cases[] = {
      {0, 2, 4, {0, 128}},  // halving: centre 0.5, both neighbours equally
      {1, 2, 4, {2, 128}},
      {0, 4, 2, {0, 256}},      // doubling: the first centre lies before pixel 0
      {1, 4, 2, {0, 192}},      // centre 0.25: three quarters of pixel 0
      {2, 4, 2, {0, 64}},       // centre 0.75
      {3, 4, 2, {1, 256}},      // beyond the last pixel's centre
      {5, 7, 7, {5, 256}},      // same size: each pixel itself
      {0, 3, 640, {106, 214}},  // centre 106.1667: 1 - 42/256 of pixel 106
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SmoothStretch::sampleOf(c.at, c.out, c.source), c.expected)
        << c.at << " of " << c.out << " from " << c.source;
  }
}

TEST(SmoothStretch, HalvingAveragesEachBlockOfFour) {
  // 4 x 2, grey levels in the blue byte: the two output pixels are the
  // means of the 2 x 2 blocks.
  const std::vector<std::uint32_t> source = {0, 100, 200, 200, 100, 0, 200, 0};
  const std::vector<SmoothStretch::Span> spans = {{0, 3}, {0, 3}};
  SmoothStretch stretch;
  stretch.prepare(4, 2, 2, 1);
  std::vector<std::uint32_t> out(2, 0xDEAD);
  stretch.run(source.data(), spans.data(), 0, reinterpret_cast<std::uint8_t*>(out.data()), 8);
  EXPECT_EQ(out[0], 50u);
  EXPECT_EQ(out[1], 150u);
}

// Spans only spare work: a picture of a few dots on a background comes out
// the same whether the spans are tight or cover every row whole.
TEST(SmoothStretch, TightSpansGiveTheSamePictureAsWholeRows) {
  constexpr int kWidth = 40, kHeight = 30;
  constexpr std::uint32_t kBackground = 0x00102030;
  std::vector<std::uint32_t> source(kWidth * kHeight, kBackground);
  std::vector<SmoothStretch::Span> tight(kHeight), whole(kHeight, {0, kWidth - 1});
  const struct {
    int x, y;
    std::uint32_t colour;
  } dots[] = {{0, 0, 0x00FF0000}, {39, 3, 0x0000FF00}, {17, 12, 0x00FFFFFF},
              {18, 12, 0x0},      {5, 29, 0x00808080}, {39, 29, 0x000000FF}};
  for (const auto& dot : dots) {
    source[dot.y * kWidth + dot.x] = dot.colour;
    SmoothStretch::Span& span = tight[dot.y];
    span = span.first > span.last
               ? SmoothStretch::Span{dot.x, dot.x}
               : SmoothStretch::Span{std::min(span.first, dot.x), std::max(span.last, dot.x)};
  }
  const struct { int width, height; } sizes[] = {{97, 71}, {23, 17}, {40, 30}, {41, 90}};
  for (const auto& size : sizes) {
    SmoothStretch stretch;
    stretch.prepare(kWidth, kHeight, size.width, size.height);
    std::vector<std::uint32_t> fromTight(size.width * size.height, 1);
    std::vector<std::uint32_t> fromWhole(size.width * size.height, 2);
    stretch.run(source.data(), tight.data(), kBackground,
                reinterpret_cast<std::uint8_t*>(fromTight.data()), size.width * 4);
    stretch.run(source.data(), whole.data(), kBackground,
                reinterpret_cast<std::uint8_t*>(fromWhole.data()), size.width * 4);
    EXPECT_EQ(fromTight, fromWhole) << size.width << " x " << size.height;
  }
}

}  // namespace
}  // namespace spin
