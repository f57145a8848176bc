#include "hosts/screen/axis_taps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace spin {
namespace {

using Taps = std::vector<std::pair<int, int>>;  // source position, share in 256ths

Taps tapsOf(const AxisTaps& axis, int at) {
  Taps taps;
  for (int k = 0; k < axis.count(at); ++k)
    taps.emplace_back(axis.first(at) + k, axis.shares(at)[k]);
  return taps;
}

TEST(AxisTaps, SharpSharesAreTheCoveredParts) {
  const struct {
    int source, out, at;
    Taps expected;
  } cases[] = {
      {2, 3, 0, {{0, 256}}},                                   // 1.5: [0, 2/3) inside pixel 0
      {2, 3, 1, {{0, 128}, {1, 128}}},                         // [2/3, 4/3): a third of each
      {2, 3, 2, {{1, 256}}},           {4, 9, 1, {{0, 256}}},  // 2.25: [4/9, 8/9)
      {4, 9, 2, {{0, 64}, {1, 192}}},                          // [8/9, 12/9): 1/9 of 4/9 in pixel 0
      {4, 9, 4, {{1, 128}, {2, 128}}},                         // [16/9, 20/9): 2/9 either side
      {3, 2, 0, {{0, 171}, {1, 85}}},  // shrinking: 1 and 1/2 of 3/2, rounded to 256 in all
      {640, 640, 17, {{17, 256}}},     // same size
      {480, 1080, 0, {{0, 256}}},      // 2.25 upward
  };
  for (const auto& c : cases) {
    AxisTaps axis;
    axis.makeSharp(c.source, c.out);
    EXPECT_EQ(tapsOf(axis, c.at), c.expected) << c.source << " to " << c.out << " at " << c.at;
  }
}

TEST(AxisTaps, SmoothSharesFollowTheCentre) {
  const struct {
    int source, out, at;
    Taps expected;
  } cases[] = {
      {2, 4, 0, {{0, 256}}},                 // centre -0.25: before the first pixel's centre
      {2, 4, 1, {{0, 192}, {1, 64}}},        // 0.25
      {2, 4, 2, {{0, 64}, {1, 192}}},        // 0.75
      {2, 4, 3, {{1, 256}}},                 // 1.25: beyond the last
      {4, 2, 0, {{0, 128}, {1, 128}}},       // halving: centre 0.5
      {640, 3, 0, {{106, 213}, {107, 43}}},  // centre 106 + 1/6: 42.67 rounded
  };
  for (const auto& c : cases) {
    AxisTaps axis;
    axis.makeSmooth(c.source, c.out);
    EXPECT_EQ(tapsOf(axis, c.at), c.expected) << c.source << " to " << c.out << " at " << c.at;
  }
}

// Every output position's shares sum to the whole over consecutive source
// positions, and the output range a source position names is exactly
// where it has a share.
TEST(AxisTaps, SharesSumToWholeAndRangesMatch) {
  for (const auto& [source, out] : std::vector<std::pair<int, int>>{
           {640, 1024}, {480, 1080}, {350, 1080}, {400, 2160}, {640, 2880}, {480, 200}, {640, 2}}) {
    for (int smooth = 0; smooth < 2; ++smooth) {
      AxisTaps axis;
      smooth ? axis.makeSmooth(source, out) : axis.makeSharp(source, out);
      std::vector<int> begin(source, out), end(source, 0);
      for (int at = 0; at < out; ++at) {
        int sum = 0;
        for (const auto& [s, share] : tapsOf(axis, at)) {
          sum += share;
          if (share == 0) continue;  // inside, when shrinking more than 256 times
          begin[s] = std::min(begin[s], at);
          end[s] = std::max(end[s], at + 1);
        }
        EXPECT_EQ(sum, 256) << source << " to " << out << " at " << at;
      }
      for (int s = 0; s < source; ++s) {
        EXPECT_EQ(axis.outBegin(s), begin[s]);
        EXPECT_EQ(axis.outEnd(s), end[s]);
      }
    }
  }
}

// The sharp scale keeps each source pixel's light: its shares over the
// output add up to out / source, wherever the pixel lies (a point does not
// twinkle as it moves); nearest-neighbour would give it 2 or 3 pixels.
TEST(AxisTaps, SharpKeepsEachPixelsLight) {
  for (const auto& [source, out] : std::vector<std::pair<int, int>>{{480, 1080}, {640, 1024}}) {
    AxisTaps axis;
    axis.makeSharp(source, out);
    std::vector<int> light(source, 0);
    for (int at = 0; at < out; ++at) {
      for (const auto& [s, share] : tapsOf(axis, at)) light[s] += share;
    }
    const double expected = 256.0 * out / source;
    for (int s = 0; s < source; ++s) EXPECT_NEAR(light[s], expected, 1.0) << s;
  }
}

}  // namespace
}  // namespace spin
