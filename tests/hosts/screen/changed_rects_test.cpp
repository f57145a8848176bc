#include "hosts/screen/changed_rects.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace spin {
namespace {

// Blocks of 8 pixels on a picture 80 wide and 20 tall: rows of blocks 8, 8
// and 4 pixels tall; '#' marks a changed block.
std::vector<FitRect> rectsOf(const std::vector<std::string>& rows, int longestGap = 2) {
  std::vector<std::uint8_t> blocks;
  for (const std::string& row : rows) {
    for (const char c : row) blocks.push_back(c == '#' ? 1 : 0);
  }
  std::vector<FitRect> rects;
  rectsOfBlocks(blocks, 10, 3, 8, 20, longestGap, rects);
  return rects;
}

TEST(ChangedRects, RunsWithShortGapsJoinAndEqualRunsGrowDownwards) {
  const struct {
    const char* name;
    std::vector<std::string> rows;
    std::vector<FitRect> rects;
  } cases[] = {
      {"nothing", {"..........", "..........", ".........."}, {}},
      {"one block", {"..........", "..#.......", ".........."}, {{16, 8, 8, 8}}},
      {"a gap of two is drawn", {".#..#.....", "..........", ".........."}, {{8, 0, 32, 8}}},
      {"a gap of three splits",
       {".#...#....", "..........", ".........."},
       {{8, 0, 8, 8}, {40, 0, 8, 8}}},
      {"equal runs down to the short last row",
       {"...##.....", "...##.....", "...##....."},
       {{24, 0, 16, 20}}},
      {"another run beside one that grows",
       {"......##..", "#.....##..", ".........."},
       {{48, 0, 16, 16}, {0, 8, 8, 8}}},
      {"runs of other columns stay apart",
       {"...##.....", "...###....", "...###...#"},
       {{24, 0, 16, 8}, {24, 8, 24, 12}, {72, 16, 8, 4}}},
  };
  for (const auto& c : cases) EXPECT_EQ(rectsOf(c.rows), c.rects) << c.name;
  // Any gap joins: one rectangle a row, from its first block to its last.
  EXPECT_EQ(rectsOf({"#........#", "..#..#....", ".........."}, 10),
            (std::vector<FitRect>{{0, 0, 80, 8}, {16, 8, 32, 8}}));
}

// Parts join into the box before them while the pixels that adds (the
// bounding box beyond the two) are at most the cost given; a part that is
// refused starts the next box, and empty parts are dropped.
TEST(ChangedRects, PartsJoinWhileTheBoxAddsFewPixels) {
  const struct {
    const char* name;
    std::int64_t mostAdded;
    std::vector<FitRect> parts, boxes;
  } cases[] = {
      {"nothing", 100, {}, {}},
      {"side by side in one row", 0, {{0, 0, 4, 4}, {4, 0, 4, 4}}, {{0, 0, 8, 4}}},
      {"a gap of 16 pixels, allowed 16", 16, {{0, 0, 4, 4}, {8, 0, 4, 4}}, {{0, 0, 12, 4}}},
      {"a gap of 16 pixels, allowed 15",
       15,
       {{0, 0, 4, 4}, {8, 0, 4, 4}},
       {{0, 0, 4, 4}, {8, 0, 4, 4}}},
      // 8 x 6 = 48 pixels for two of 16.
      {"offset rows count their corners",
       15,
       {{0, 0, 4, 4}, {4, 2, 4, 4}},
       {{0, 0, 4, 4}, {4, 2, 4, 4}}},
      {"offset rows within the cost", 16, {{0, 0, 4, 4}, {4, 2, 4, 4}}, {{0, 0, 8, 6}}},
      {"a refused part starts the next box",
       0,
       {{0, 0, 4, 4}, {100, 0, 4, 4}, {104, 0, 4, 4}},
       {{0, 0, 4, 4}, {100, 0, 8, 4}}},
      {"overlapping parts add nothing", 0, {{0, 0, 5, 4}, {4, 0, 4, 4}}, {{0, 0, 8, 4}}},
      {"empty parts are dropped", 1000, {{0, 0, 0, 4}, {2, 2, 3, 0}}, {}},
  };
  std::vector<FitRect> boxes{{1, 1, 1, 1}};  // whatever it held before
  for (const auto& c : cases) {
    joinParts(c.parts, c.mostAdded, boxes);
    EXPECT_EQ(boxes, c.boxes) << c.name;
  }
}

}  // namespace
}  // namespace spin
