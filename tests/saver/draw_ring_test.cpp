// Where the points of one ring fall, on the grid of cells as well.
#include "saver/draw_ring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <set>

#include "programs/programs.h"
#include "saver/fake_services.h"

namespace spin::test {
namespace {

// Offsets of the distinct points from the start angle, in hundredths of a
// degree, from the arcs drawn.
std::set<long> distinctOffsets(const std::vector<Call>& arcs, double start) {
  std::set<long> offsets;
  for (const Call& arc : arcs) {
    double degrees = (arc.args[2] - start) * 180.0 / std::numbers::pi;
    // The 720 makes negative differences positive before fmod. An angle a hair below the start,
    // say 359.999 degrees, rounds to 36000 and is folded to 0, so it does not count as a point of
    // its own.
    degrees = std::fmod(degrees + 720.0, 360.0);
    long hundredths = std::lround(degrees * 100.0);
    offsets.insert(hundredths == 36000 ? 0 : hundredths);
  }
  return offsets;
}

// Rounds as distinctOffsets() does, so 180 / 7 = 25.714 degrees and the table's 25.71 both become
// 2571.
std::set<long> hundredths(std::initializer_list<double> degrees) {
  std::set<long> out;
  for (double d : degrees) out.insert(std::lround(d * 100.0));
  return out;
}

std::set<long> every(double degrees) {
  std::set<long> out;
  // The limit is short of 360, so that a sum a little too small cannot add the full circle as
  // another point.
  for (double d = 0; d < 359.9; d += degrees) out.insert(std::lround(d * 100.0));
  return out;
}

TEST(DrawRing, DistinctPointsFollowTheTriangularNumbers) {
  // Step k adds 180 / n * k (k + 1) degrees. For n = 6 that gives 0, 60, 180, 360, 600, 900 and
  // 1260, which is 0, 60, 180, 0, 240, 180 and 180 on the circle: seven steps but four distinct
  // points.
  const std::map<int, std::set<long>> table = {
      {4, hundredths({0, 90, 180, 270})},
      {6, hundredths({0, 60, 180, 240})},
      {8, every(45)},
      {10, hundredths({0, 36, 108, 180, 216, 288})},
      {12, hundredths({0, 30, 90, 120, 180, 210, 270, 300})},
      {14, hundredths({0, 25.71, 77.14, 154.29, 180, 205.71, 257.14, 334.29})},
      {16, every(22.5)},
      {18, hundredths({0, 20, 60, 120, 180, 200, 240, 300})},
  };
  for (double start : {0.0, 1.0, 5.9, kTwoPi}) {
    for (const auto& [n, offsets] : table) {
      FakeRun f(spinsongTraits());
      // Grid 0 means a single ring in the centre, hence one arc for each step.
      drawRing(f.run, static_cast<Single>(n), start, 100, 3, 0);
      const std::vector<Call> arcs = f.fake.log.only("drawArc");
      // n + 1 steps, but rounding takes the last loop value past 2 pi for
      // 12 and 16; that step would repeat the point before it anyway.
      const std::size_t steps = (n == 12 || n == 16) ? n : n + 1;
      EXPECT_EQ(arcs.size(), steps) << n;
      EXPECT_EQ(distinctOffsets(arcs, start), offsets) << "n " << n << " start " << start;
      // Point k lies at start + (pi / n) k (k + 1), brought into 0..2 pi.
      for (int k = 0; k < static_cast<int>(arcs.size()); ++k) {
        const double expected = std::fmod(start + std::numbers::pi / n * k * (k + 1), kTwoPi);
        const double got = std::fmod(arcs[k].args[2], kTwoPi);
        // Distance round the circle: an angle just above 0 and one just below 2 pi are close,
        // though their plain difference is almost 2 pi.
        EXPECT_NEAR(std::min(std::abs(got - expected), kTwoPi - std::abs(got - expected)), 0, 1e-5)
            << n << " k " << k;
        EXPECT_GE(arcs[k].args[2], 0.0);
        // The limit is 2 pi rounded to Single, which is slightly more than the double value;
        // comparing with the double would reject a valid angle.
        EXPECT_LE(arcs[k].args[2], double(static_cast<Single>(kTwoPi)));
        EXPECT_EQ(arcs[k].args[2], arcs[k].args[3]);  // one outline point
        EXPECT_EQ(arcs[k].args[0], 0.0);
        EXPECT_EQ(arcs[k].args[1], 0.0);
        EXPECT_EQ(arcs[k].args[4], 100.0);
        EXPECT_EQ(arcs[k].args[5], 3.0);
      }
    }
  }
}

TEST(DrawRing, SetsTheWindowAtEachStepAndCopiesThePageOnlyWithoutSliding) {
  for (Int16 sliding : {Int16{0}, Int16{1}}) {
    FakeRun f(spinsongTraits());
    f.run.options.colourSliding = sliding;
    drawRing(f.run, 8.0f, 0.3, 10, 5, 0);
    const std::vector<std::string> ops = f.fake.log.ops();
    std::vector<std::string> expected;
    // Eight divisions make nine steps, as the loop includes both ends. The page copy comes once,
    // after the last step.
    for (int step = 0; step < 9; ++step) {
      expected.push_back("defineWindow");
      expected.push_back("drawArc");
    }
    if (sliding == 0) expected.push_back("copyPage");
    EXPECT_EQ(ops, expected) << sliding;
    const Call window = f.fake.log.only("defineWindow")[0];
    EXPECT_EQ(window.args, (std::array<double, 6>{-410, -410, 410, 410, 0, 0}));
    if (sliding == 0) {
      EXPECT_EQ(f.fake.log.only("copyPage")[0].args[0], 1.0);
    }
  }
}

TEST(DrawRing, RepeatsEachPointOnTheGridOfCells) {
  struct Case {
    int g;
    int valuesPerAxis;
    double beyondEdge;  // 0: none
  };
  // Centres lie on every second cell, from -410 + cell upwards, which makes g / 2 + 1 values with
  // the last at 410 + cell: for g = 4 the cell is 205 and the last centre 615, outside the window.
  // For g = 22 rounding drops that last value, leaving 11 values that all lie inside.
  const Case cases[] = {{2, 2, 820},      {4, 3, 615},     {6, 4, 546.67},  {8, 5, 512.5},
                        {10, 6, 492},     {12, 7, 478.33}, {14, 8, 468.57}, {16, 9, 461.25},
                        {18, 10, 455.56}, {20, 11, 451},   {22, 11, 0},     {24, 13, 444.17}};
  for (const Case& c : cases) {
    FakeRun f(spinkeysTraits());
    drawRing(f.run, 4.0f, 0.0, 50, 9, static_cast<Int16>(c.g));
    const std::vector<Call> arcs = f.fake.log.only("drawArc");
    const std::size_t perStep = static_cast<std::size_t>(c.valuesPerAxis * c.valuesPerAxis);
    // Four divisions take five steps, and each step draws one point in every visited cell before
    // the next step begins.
    ASSERT_EQ(arcs.size(), 5 * perStep) << c.g;
    const double cell = 820.0 / c.g;
    // x is the outer loop, y the inner one; every step visits all cells.
    for (std::size_t i = 0; i < perStep; ++i) {
      const int xi = static_cast<int>(i) / c.valuesPerAxis;
      const int yi = static_cast<int>(i) % c.valuesPerAxis;
      EXPECT_NEAR(arcs[i].args[0], -410 + cell * (2.0 * xi + 1), 1e-3) << c.g;
      EXPECT_NEAR(arcs[i].args[1], -410 + cell * (2.0 * yi + 1), 1e-3) << c.g;
      EXPECT_EQ(arcs[i].args[2], 0.0);
      // The second step goes through the same cells in the same order.
      EXPECT_EQ(arcs[perStep + i].args[0], arcs[i].args[0]);
      EXPECT_EQ(arcs[perStep + i].args[1], arcs[i].args[1]);
    }
    const double largest = arcs[perStep - 1].args[0];
    if (c.beyondEdge == 0) {
      EXPECT_LT(largest, 410.0) << c.g;
    } else {
      EXPECT_NEAR(largest, c.beyondEdge, 0.01) << c.g;
      EXPECT_NEAR(arcs[perStep - 1].args[1], c.beyondEdge, 0.01) << c.g;
    }
  }
}

TEST(DrawRing, CostliestGridRingHas3211Points) {
  FakeRun f(spinkeysTraits());
  // Only the number of arcs matters here, and the fake display counts them without the log.
  f.fake.log.recording = false;
  drawRing(f.run, 18.0f, 0.0, 0, 1, 24);
  // 18 divisions make 19 steps, and grid 24 has 13 * 13 = 169 cells: 19 * 169 = 3211.
  EXPECT_EQ(f.fake.display.arcs, 3211);
}

}  // namespace
}  // namespace spin::test
