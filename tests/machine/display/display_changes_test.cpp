// What the display tells hosts about the changes since a picture was drawn.
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "machine/display/emulated_display.h"

namespace spin {
namespace {

using Marks = std::map<std::pair<int, int>, int>;  // block column, row -> mark

Marks marked(const EmulatedDisplay& d, std::uint64_t since, std::uint16_t changedIndices) {
  std::vector<std::uint8_t> blocks;
  d.markChangedBlocks(since, changedIndices, blocks);
  EXPECT_EQ(blocks.size(), static_cast<std::size_t>(80 * d.blockRows()));
  Marks out;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (blocks[i] != 0) out[{static_cast<int>(i % 80), static_cast<int>(i / 80)}] = blocks[i];
  }
  return out;
}

// A point at pixel (x, y): the window is the pixel range itself.
void point(EmulatedDisplay& d, int x, int y, Int16 colour) {
  d.drawArc(static_cast<Single>(x), static_cast<Single>(y), 1, 1, 0, colour);
}

constexpr int kWritten = EmulatedDisplay::kPixelsWritten;
constexpr int kColours = EmulatedDisplay::kColoursChanged;

TEST(DisplayChanges, WrittenBlocksAndBlocksHoldingChangedColours) {
  EmulatedDisplay d;
  d.setMode(12, 0, 0);
  point(d, 10, 10, 3);    // block 1,1
  point(d, 639, 479, 3);  // the last block
  point(d, 100, 20, 4);   // block 12,2
  const std::uint64_t drawn = d.changeCount();
  EXPECT_EQ(marked(d, 0, 0).size(), 80u * 60u) << "before the mode was set: everything";
  EXPECT_TRUE(d.wholeChangedSince(0));
  EXPECT_FALSE(d.wholeChangedSince(drawn));
  EXPECT_TRUE(marked(d, drawn, 0).empty());

  point(d, 17, 9, 4);  // block 2,1
  d.setPaletteEntry(3, 0x3F);
  const Marks afterDraw = marked(d, drawn, 1u << 3);
  EXPECT_EQ(afterDraw, (Marks{{{1, 1}, kColours}, {{79, 59}, kColours}, {{2, 1}, kWritten}}));
  EXPECT_EQ(marked(d, drawn, 1u << 4), (Marks{{{12, 2}, kColours}, {{2, 1}, kWritten}}));

  // Erased, the point no longer holds its colour for the block.
  const std::uint64_t beforeErase = d.changeCount();
  point(d, 10, 10, 0);
  const std::uint64_t erased = d.changeCount();
  EXPECT_EQ(marked(d, beforeErase, 1u << 3), (Marks{{{1, 1}, kWritten}, {{79, 59}, kColours}}));
  EXPECT_EQ(marked(d, erased, 1u << 3), (Marks{{{79, 59}, kColours}}));
  // Points off the screen change nothing.
  point(d, 640, 10, 5);
  point(d, -1, 10, 5);
  EXPECT_TRUE(marked(d, erased, 0).empty());

  // Every colour but the background's changed (the sliding palette): the
  // blocks that show anything, whether what they hold was looked at
  // before (12,2) or not since it was drawn (37,37); with the background's
  // too, every block.
  point(d, 300, 300, 9);
  const std::uint64_t slid = d.changeCount();
  const Marks lit{
      {{12, 2}, kColours}, {{2, 1}, kColours}, {{79, 59}, kColours}, {{37, 37}, kColours}};
  EXPECT_EQ(marked(d, slid, 0xFFFE), lit);
  EXPECT_EQ(marked(d, slid, 0xFFFE), lit) << "asked again";
  EXPECT_EQ(marked(d, slid, 0xFFFF).size(), 80u * 60u);
  EXPECT_EQ(marked(d, slid, 0xFFFF - (1u << 9)).size(), 80u * 60u);
  EXPECT_EQ(marked(d, slid, 0xFFFE - (1u << 9)),
            (Marks{{{12, 2}, kColours}, {{2, 1}, kColours}, {{79, 59}, kColours}}));
}

// The shown page, pixel for pixel, is the drawn (active) one.
void expectPagesEqual(const EmulatedDisplay& d, const char* when) {
  for (int y = 0; y < d.height(); ++y) {
    for (int x = 0; x < 640; ++x) {
      ASSERT_EQ(d.shownPixels()[y * 640 + x], d.pixel(x, y)) << when << " at " << x << "," << y;
    }
  }
}

TEST(DisplayChanges, PageCopiesMarkOnlyTheBlocksThatDiffered) {
  EmulatedDisplay d;
  d.setMode(9, 1, 0);
  const std::uint64_t start = d.changeCount();
  point(d, 320, 349, 7);  // the short last row of blocks, on the hidden page
  EXPECT_EQ(d.blockRows(), 44);
  EXPECT_TRUE(marked(d, start, 0).empty()) << "the hidden page is not shown";
  d.copyPage(1, 0);
  expectPagesEqual(d, "first copy");
  const std::uint64_t copied = d.changeCount();
  EXPECT_EQ(marked(d, start, 0), (Marks{{{40, 43}, kWritten}}));
  d.copyPage(1, 0);
  EXPECT_TRUE(marked(d, copied, 0).empty()) << "equal pages";
  // A point drawn on the hidden page and copied over by the shown one
  // never reaches the screen.
  point(d, 8, 0, 2);
  d.copyPage(0, 1);
  d.copyPage(1, 0);
  expectPagesEqual(d, "copied back");
  EXPECT_TRUE(marked(d, copied, 0).empty());
  // Printed and scrolled on the hidden page: copied whole.
  for (int row = 0; row < 26; ++row) d.printLine("x");
  d.copyPage(1, 0);
  expectPagesEqual(d, "after a scroll");
}

TEST(DisplayChanges, ClearsScrollsModesAndTextChangeEverything) {
  EmulatedDisplay d;
  EXPECT_TRUE(d.wholeChangedSince(0));
  std::uint64_t since = d.changeCount();
  d.printLine("text");
  EXPECT_TRUE(d.wholeChangedSince(since)) << "the text mode";

  d.setMode(12, 0, 0);
  since = d.changeCount();
  d.printLine("AB");  // cells 1 and 2 of row 1: blocks 0 and 1 of rows 0 and 1
  EXPECT_FALSE(d.wholeChangedSince(since));
  EXPECT_EQ(
      marked(d, since, 0),
      (Marks{{{0, 0}, kWritten}, {{1, 0}, kWritten}, {{0, 1}, kWritten}, {{1, 1}, kWritten}}));
  since = d.changeCount();
  d.clearScreen();
  EXPECT_TRUE(d.wholeChangedSince(since));
  since = d.changeCount();
  for (int row = 0; row < 30; ++row) d.printLine("");  // the 30th line break scrolls
  EXPECT_TRUE(d.wholeChangedSince(since));

  // Cleared on the hidden page: all of it reaches the shown one on the copy.
  d.setMode(9, 1, 0);
  since = d.changeCount();
  d.clearScreen();
  EXPECT_FALSE(d.wholeChangedSince(since));
  d.copyPage(1, 0);
  EXPECT_EQ(marked(d, since, 0).size(), 80u * 44u);
}

}  // namespace
}  // namespace spin
