#include "hosts/live/live_text_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "machine/display/emulated_display.h"

namespace spin {
namespace {

// Yellow on blue, a blank row, then light grey on black with trailing
// blanks; nothing below.
class TextScreenFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    display.setMode(0, 0, 0);
    display.setColour(14, 1);
    display.printLine("HI");
    display.setColour(7, 0);
    display.printLine("");
    display.printLine("plain   ");
  }
  EmulatedDisplay display;
};

TEST_F(TextScreenFixture, PlainTextStopsAtTheLastRowWithoutTrailingBlanks) {
  EXPECT_EQ(renderTextScreen(display, TextColours::kNone), "HI\n\nplain\n");
}

TEST_F(TextScreenFixture, SixteenColoursUseTheTerminalsColourOrder) {
  // Attribute 14 (red + green + bright) is bright yellow 93; attribute 1
  // (blue) is background 44. Light grey on black is the terminal's own.
  EXPECT_EQ(renderTextScreen(display, TextColours::kSixteen),
            "\x1b[0;93;44mHI\x1b[0m\n\n\x1b[0mplain\x1b[0m\n");
}

TEST_F(TextScreenFixture, TrueColourUsesTheShownPalette) {
  // 6-bit levels 63, 63, 21 and 0, 0, 42 in 8 bits: v * 255 / 63 rounded.
  EXPECT_EQ(renderTextScreen(display, TextColours::kTrueColour),
            "\x1b[38;2;255;255;85;48;2;0;0;170mHI\x1b[0m\n\n\x1b[0mplain\x1b[0m\n");
}

TEST(TextScreen, ColoursChangeOnlyWhereTheCellsDo) {
  EmulatedDisplay display;
  display.setMode(0, 0, 0);
  display.setColour(4, 0);
  display.printLine("ab");
  display.moveCursor(1, 3);
  display.setColour(12, 0);
  display.printLine("c");
  EXPECT_EQ(renderTextScreen(display, TextColours::kSixteen),
            "\x1b[0;31;40mab\x1b[0;91;40mc\x1b[0m\n");
}

TEST(TextScreen, AnEmptyScreenLeavesNothing) {
  EmulatedDisplay display;
  display.setMode(0, 0, 0);
  EXPECT_EQ(renderTextScreen(display, TextColours::kSixteen), "");
}

}  // namespace
}  // namespace spin
