#include "hosts/screen/changed_rects.h"

#include <gtest/gtest.h>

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

// Bands of parts, each starting where the one before ended: a part joins
// while it shares a row with the band so far (also through a part that
// widened the band), and the first that shares none starts the next.
TEST(ChangedRects, PartsFallIntoBandsOfSharedRows) {
  const struct {
    const char* name;
    std::vector<FitRect> parts;
    std::vector<std::size_t> ends;
  } cases[] = {
      {"nothing", {}, {}},
      {"one part", {{5, 5, 3, 3}}, {1}},
      {"side by side in one row of blocks", {{0, 0, 4, 8}, {10, 2, 4, 3}, {20, 7, 2, 1}}, {3}},
      {"touching rows are apart", {{0, 0, 4, 8}, {0, 8, 4, 8}}, {1, 2}},
      {"a shared edge row joins", {{0, 0, 4, 9}, {9, 8, 4, 9}, {0, 17, 4, 2}}, {2, 3}},
      {"joined through the widened band", {{0, 0, 4, 4}, {9, 3, 4, 6}, {20, 8, 4, 4}}, {3}},
      {"a part above starts a band", {{0, 10, 4, 4}, {9, 0, 4, 10}, {20, 2, 4, 4}}, {1, 3}},
  };
  for (const auto& c : cases) {
    std::vector<std::size_t> ends;
    for (std::size_t first = 0; first < c.parts.size(); first = ends.back()) {
      ends.push_back(bandEnd(c.parts, first));
    }
    EXPECT_EQ(ends, c.ends) << c.name;
  }
  EXPECT_EQ(bandEnd(std::vector<FitRect>{{0, 0, 1, 1}}, 1), 1u) << "past the end";
}

}  // namespace
}  // namespace spin
