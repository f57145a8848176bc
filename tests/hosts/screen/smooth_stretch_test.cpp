#include "hosts/screen/smooth_stretch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "hosts/screen/picture_writer.h"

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

// Attribute i shows as grey level i * 10 (in the lowest byte).
std::array<std::uint32_t, 16> greys() {
  std::array<std::uint32_t, 16> colours{};
  for (std::uint32_t i = 0; i < colours.size(); ++i) colours[i] = i * 10;
  return colours;
}

std::vector<SmoothStretch::Span> spansOf(const std::vector<std::uint8_t>& indices, int width) {
  std::vector<SmoothStretch::Span> spans(indices.size() / static_cast<std::size_t>(width));
  for (std::size_t y = 0; y < spans.size(); ++y) {
    for (int x = 0; x < width; ++x) {
      if (indices[y * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] == 0) continue;
      SmoothStretch::Span& span = spans[y];
      span = span.empty() ? SmoothStretch::Span{x, x} : SmoothStretch::Span{span.first, x};
    }
  }
  return spans;
}

TEST(SmoothStretch, HalvingAveragesEachBlockOfFour) {
  const std::vector<std::uint8_t> indices = {0,  10, 2, 2,  //
                                             10, 0,  2, 0};
  SmoothStretch stretch;
  stretch.prepare(4, 2, 1, 1, 2, 1);
  std::vector<std::uint32_t> out(2, 0xDEAD);
  stretch.run(indices.data(), spansOf(indices, 4).data(), greys(),
              reinterpret_cast<std::uint8_t*>(out.data()), 8, false);
  EXPECT_EQ(out[0], 50u);  // (0 + 100 + 100 + 0) / 4
  EXPECT_EQ(out[1], 15u);  // (20 + 20 + 20 + 0) / 4
}

// The stretch as it is defined, slowly: every pixel repeated into a block
// of the whole factors, then each output pixel mixed across from the two
// pixels around its centre in each of two rows, and those two mixed down.
std::vector<std::uint32_t> reference(const std::vector<std::uint8_t>& indices, int width,
                                     int height, int scaleX, int scaleY, int outWidth,
                                     int outHeight, const std::array<std::uint32_t, 16>& colours) {
  const int scaledWidth = width * scaleX, scaledHeight = height * scaleY;
  const auto scaled = [&](int x, int y) {
    return colours[indices[static_cast<std::size_t>(y / scaleY * width + x / scaleX)]];
  };
  const auto across = [&](int x, int y) {
    const SmoothStretch::Sample s = SmoothStretch::sampleOf(x, outWidth, scaledWidth);
    return mixPixel(scaled(s.first, y), scaled(std::min(s.first + 1, scaledWidth - 1), y),
                    s.weight);
  };
  std::vector<std::uint32_t> out;
  for (int y = 0; y < outHeight; ++y) {
    const SmoothStretch::Sample s = SmoothStretch::sampleOf(y, outHeight, scaledHeight);
    for (int x = 0; x < outWidth; ++x) {
      out.push_back(mixPixel(across(x, s.first), across(x, std::min(s.first + 1, scaledHeight - 1)),
                             s.weight));
    }
  }
  return out;
}

// A few dots on the background, in any fit, and again after the dots moved
// and the colours changed while the output kept the first picture: the
// stretch works out only what is near the dots and clears where they were.
TEST(SmoothStretch, MatchesTheDefinitionFrameAfterFrame) {
  constexpr int kWidth = 40, kHeight = 30;
  const struct {
    int x, y;
    std::uint8_t index;
  } first[] = {{0, 0, 5}, {39, 3, 9}, {17, 12, 15}, {18, 12, 1}, {5, 29, 7}, {39, 29, 3}},
    second[] = {{1, 0, 5}, {20, 12, 15}, {20, 13, 15}, {0, 29, 2}};
  const struct {
    int scaleX, scaleY, width, height;
  } fits[] = {{2, 3, 97, 100}, {1, 1, 23, 17}, {1, 1, 40, 30}, {1, 3, 41, 90}, {3, 3, 130, 95}};
  for (const auto& fit : fits) {
    SmoothStretch stretch;
    stretch.prepare(kWidth, kHeight, fit.scaleX, fit.scaleY, fit.width, fit.height);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(fit.width * fit.height), 0xDEAD);
    auto colours = greys();
    std::vector<std::uint8_t> indices(kWidth * kHeight, 0);
    for (const auto& dot : first) indices[dot.y * kWidth + dot.x] = dot.index;
    stretch.run(indices.data(), spansOf(indices, kWidth).data(), colours,
                reinterpret_cast<std::uint8_t*>(out.data()), fit.width * 4, false);
    EXPECT_EQ(out, reference(indices, kWidth, kHeight, fit.scaleX, fit.scaleY, fit.width,
                             fit.height, colours))
        << fit.width << " x " << fit.height;

    std::fill(indices.begin(), indices.end(), 0);
    for (const auto& dot : second) indices[dot.y * kWidth + dot.x] = dot.index;
    colours[15] = 0x00FF00FF;
    stretch.run(indices.data(), spansOf(indices, kWidth).data(), colours,
                reinterpret_cast<std::uint8_t*>(out.data()), fit.width * 4, true);
    EXPECT_EQ(out, reference(indices, kWidth, kHeight, fit.scaleX, fit.scaleY, fit.width,
                             fit.height, colours))
        << fit.width << " x " << fit.height << ", second frame";
  }
}

}  // namespace
}  // namespace spin
