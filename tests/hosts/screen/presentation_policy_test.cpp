// What changed on the display, and how a screen is told to present it.
#include "hosts/screen/presentation_policy.h"

#include <gtest/gtest.h>

#include <array>

#include "hosts/screen/change_tracker.h"

namespace spin {
namespace {

void plot(EmulatedDisplay& display, int x, int y, Int16 colour) {
  display.drawArc(static_cast<Single>(x), static_cast<Single>(y), 0, 0, 0, colour);
}

// One point of colour in each of the first count blocks, row by row.
void plotInBlocks(EmulatedDisplay& display, int count, Int16 colour) {
  for (int block = 0; block < count; ++block) {
    plot(display, block % EmulatedDisplay::kBlockColumns * EmulatedDisplay::kBlockSize + 3,
         block / EmulatedDisplay::kBlockColumns * EmulatedDisplay::kBlockSize + 3, colour);
  }
}

class Presenting : public ::testing::Test {
 protected:
  Presenting() { display_.setMode(12, 0, 0); }

  Presentation next(bool fillsPossible = false, bool all = false) {
    const bool collected = changes_.collect(display_, packedColours(display_.shownPalette()), all);
    return policy_.decide(collected, changes_, fillsPossible);
  }
  std::size_t blockAt(int x, int y) const {
    return static_cast<std::size_t>(y / EmulatedDisplay::kBlockSize) *
               EmulatedDisplay::kBlockColumns +
           static_cast<std::size_t>(x / EmulatedDisplay::kBlockSize);
  }

  EmulatedDisplay display_;
  ChangeTracker changes_;
  PresentationPolicy policy_;
};

TEST_F(Presenting, TheTrackerMarksWrittenBlocksAndBlocksOfChangedColours) {
  EXPECT_EQ(next(), Presentation::kWhole);  // the first picture
  EXPECT_EQ(next(), Presentation::kNothing);
  plot(display_, 100, 50, 4);
  plot(display_, 300, 200, 7);
  EXPECT_EQ(next(), Presentation::kParts);
  EXPECT_EQ(changes_.markedBlocks(), 2u);
  EXPECT_EQ(changes_.blocks()[blockAt(100, 50)], EmulatedDisplay::kPixelsWritten);
  EXPECT_EQ(changes_.changedIndices(), 0);
  // A new colour for 7: only the block showing it, and only its colour.
  display_.setPaletteEntry(7, 63);
  EXPECT_EQ(next(), Presentation::kParts);
  EXPECT_EQ(changes_.changedIndices(), 1 << 7);
  EXPECT_EQ(changes_.markedBlocks(), 1u);
  EXPECT_EQ(changes_.blocks()[blockAt(300, 200)], EmulatedDisplay::kColoursChanged);
  EXPECT_EQ(policy_.rects(changes_), (std::vector<FitRect>{{296, 200, 8, 8}}));
  // Asked for all, after a picture not presented, after a mode change.
  EXPECT_EQ(next(false, true), Presentation::kWhole);
  plot(display_, 10, 10, 2);
  changes_.forget();
  EXPECT_EQ(next(), Presentation::kWhole);
  display_.setMode(9, 0, 0);
  EXPECT_EQ(next(), Presentation::kWhole);
}

TEST_F(Presenting, PicturesWrittenAllOverAreWholeAndDenseOnesGoByRows) {
  next();
  // Over a quarter of the blocks written: one sweep over all of it.
  plotInBlocks(display_, 4800 / 4 + 1, 5);
  EXPECT_EQ(next(true), Presentation::kWhole);
  EXPECT_FALSE(policy_.keep());
  // Over half the blocks show a new colour: rows of blocks, written whole.
  plotInBlocks(display_, 4800 / 2 + 80, 5);
  next();
  display_.setPaletteEntry(5, 63);
  EXPECT_EQ(next(true), Presentation::kParts);
  EXPECT_FALSE(policy_.keep());
  // 31 full rows of blocks: each row one rectangle, grown into one.
  const std::vector<FitRect>& rects = policy_.rects(changes_);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0], (FitRect{0, 0, 640, 31 * 8}));
}

TEST_F(Presenting, FewChangesAreFilledAndAfterFillsTheNextImageIsWhole) {
  next();
  plot(display_, 100, 50, 4);
  EXPECT_EQ(next(true), Presentation::kFills);
  policy_.presented(Presentation::kFills);
  plot(display_, 120, 50, 4);
  // The screen's image lacks what was filled: all of it goes.
  EXPECT_EQ(next(false), Presentation::kWhole);
  policy_.presented(Presentation::kWhole);
  plot(display_, 140, 50, 4);
  EXPECT_EQ(next(false), Presentation::kParts);
  EXPECT_TRUE(policy_.keep());
}

TEST_F(Presenting, FillsRefusedArePausedForAWhile) {
  next();
  plot(display_, 100, 50, 4);
  ASSERT_EQ(next(true), Presentation::kFills);
  EXPECT_EQ(policy_.fillsRefused(), Presentation::kParts);
  policy_.presented(Presentation::kParts);
  for (int picture = 0; picture < PresentationPolicy::kFillPause; ++picture) {
    plot(display_, 100 + picture, 60, 4);
    ASSERT_EQ(next(true), Presentation::kParts) << picture;
    policy_.presented(Presentation::kParts);
  }
  plot(display_, 200, 60, 4);
  EXPECT_EQ(next(true), Presentation::kFills);
}

}  // namespace
}  // namespace spin
