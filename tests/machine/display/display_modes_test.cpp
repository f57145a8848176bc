// Modes, pages, palettes and what hosts read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "machine/display/emulated_display.h"
#include "services/errors.h"

namespace spin {
namespace {

// Scales a level of 0..63 to 0..255, rounded to the nearest: 21 gives 85, 42 gives 170 and 63
// gives 255, while 5 gives 20 (from 20.24).
std::uint8_t eightBits(int level) {
  return static_cast<std::uint8_t>(std::lround(level * 255.0 / 63.0));
}

Rgb fromLevels(int red, int green, int blue) {
  return Rgb{eightBits(red), eightBits(green), eightBits(blue)};
}

TEST(DisplayModes, DefaultPaletteInEveryMode) {
  for (int mode : {0, 9, 12}) {
    EmulatedDisplay d;
    d.setMode(mode, 0, 0);
    const auto palette = d.shownPalette();
    for (int i = 0; i < 16; ++i) {
      const int bright = i & 8 ? 21 : 0;
      // Attribute 6 breaks the bit pattern: its green is 21 instead of 42, which turns dark yellow
      // into brown (42, 21, 0). The intensity bit adds 21 to all three levels, so 8 is dark grey
      // (21, 21, 21) and 15 is full white (63, 63, 63).
      const int green = i == 6 ? 21 : (i & 2 ? 42 : 0) + bright;
      EXPECT_EQ(palette[i], fromLevels((i & 4 ? 42 : 0) + bright, green, (i & 1 ? 42 : 0) + bright))
          << "mode " << mode << " attribute " << i;
    }
  }
}

TEST(DisplayModes, PaletteEntryOfMode12PacksSixBitLevels) {
  EmulatedDisplay d;
  d.setMode(12, 0, 0);
  // Red sits in the low byte, green in the next and blue in the third, so this is red 5, green 10,
  // blue 63.
  d.setPaletteEntry(3, 5 + 256 * 10 + 65536 * 63);
  d.setPaletteEntry(15, 0);
  EXPECT_EQ(d.shownPalette()[3], (Rgb{20, 40, 255}));
  EXPECT_EQ(d.shownPalette()[15], (Rgb{0, 0, 0}));
  // Each byte has its own limit of 63, so 64 is refused although it is far below the largest legal
  // value. 0x3F3F3F + 1 carries into red and makes it 64; 1 << 24 sets a bit above the blue byte.
  for (std::int32_t bad : {64, 64 * 256, 64 * 65536, 1 << 24, -1, 0x3F3F3F + 1}) {
    EXPECT_THROW(d.setPaletteEntry(1, bad), IllegalFunctionCall) << bad;
  }
  EXPECT_NO_THROW(d.setPaletteEntry(1, 0x3F3F3F));
  EXPECT_THROW(d.setPaletteEntry(16, 0), IllegalFunctionCall);
  EXPECT_THROW(d.setPaletteEntry(-1, 0), IllegalFunctionCall);
  // A new mode brings the default palette back.
  d.setMode(12, 0, 0);
  EXPECT_EQ(d.shownPalette()[3], fromLevels(0, 42, 42));
}

// Mode 9 colours are rgbRGB: low bits at 2/3, high bits at 1/3.
TEST(DisplayModes, PaletteEntryOfMode9TakesSixtyFourColours) {
  // Colour 20 is 16 + 4: the high red bit gives 42 and the low green bit 21, the same brown as
  // default attribute 6.
  const struct {
    int colour;
    Rgb shown;
  } cases[] = {{0, fromLevels(0, 0, 0)},     {1, fromLevels(0, 0, 42)},
               {2, fromLevels(0, 42, 0)},    {4, fromLevels(42, 0, 0)},
               {8, fromLevels(0, 0, 21)},    {16, fromLevels(0, 21, 0)},
               {20, fromLevels(42, 21, 0)},  {32, fromLevels(21, 0, 0)},
               {56, fromLevels(21, 21, 21)}, {63, fromLevels(63, 63, 63)}};
  EmulatedDisplay d;
  d.setMode(9, 1, 0);
  for (const auto& c : cases) {
    // The same entry is overwritten each time, so a bit left over from the colour before would
    // show up in the next comparison.
    d.setPaletteEntry(7, c.colour);
    EXPECT_EQ(d.shownPalette()[7], c.shown) << c.colour;
  }
  EXPECT_THROW(d.setPaletteEntry(7, 64), IllegalFunctionCall);
  EXPECT_THROW(d.setPaletteEntry(7, -1), IllegalFunctionCall);
  d.setMode(0, 0, 0);
  // The text mode refuses palette changes altogether: 1 is a legal colour in mode 9.
  EXPECT_THROW(d.setPaletteEntry(7, 1), IllegalFunctionCall);
}

TEST(DisplayModes, ModesAndPagesTheDisplayLacksAreIllegal) {
  const struct {
    // Only mode 9 has a second page; in modes 0 and 12 both page numbers must be 0.
    int mode, active, visible;
    bool legal;
  } cases[] = {{0, 0, 0, true},  {9, 1, 0, true},   {9, 0, 1, true},   {12, 0, 0, true},
               {1, 0, 0, false}, {13, 0, 0, false}, {-1, 0, 0, false}, {0, 1, 0, false},
               {9, 2, 0, false}, {9, 0, -1, false}, {12, 1, 0, false}, {12, 0, 1, false}};
  for (const auto& c : cases) {
    EmulatedDisplay d;
    if (c.legal) {
      EXPECT_NO_THROW(d.setMode(c.mode, c.active, c.visible)) << c.mode;
    } else {
      EXPECT_THROW(d.setMode(c.mode, c.active, c.visible), IllegalFunctionCall) << c.mode;
      EXPECT_TRUE(d.isTextMode());  // a refused mode leaves the display as it was
    }
  }
  EmulatedDisplay d;
  d.setMode(12, 0, 0);
  EXPECT_THROW(d.copyPage(0, 1), IllegalFunctionCall);
  d.setMode(9, 1, 0);
  EXPECT_THROW(d.copyPage(1, 2), IllegalFunctionCall);
  EXPECT_THROW(d.copyPage(-1, 0), IllegalFunctionCall);
}

TEST(DisplayModes, SizesOfTheShownPicture) {
  // Height is text rows times cell height: 25 * 16, 25 * 14 and 30 * 16.
  const struct { int mode, height, rows; } cases[] = {{0, 400, 25}, {9, 350, 25}, {12, 480, 30}};
  for (const auto& c : cases) {
    EmulatedDisplay d;
    d.setMode(c.mode, 0, 0);
    EXPECT_EQ(d.height(), c.height);
    EXPECT_EQ(d.textRows(), c.rows);
    std::vector<std::uint8_t> indices;
    d.renderIndices(indices);
    EXPECT_EQ(indices.size(), 640u * c.height);
    std::vector<std::uint32_t> rgb;
    d.renderRgb(rgb);
    EXPECT_EQ(rgb.size(), 640u * c.height);
  }
}

// Mode 9 as the saver runs it: drawn on page 1, shown from page 0 after a
// copy; only changes to the shown page count as changes.
TEST(DisplayModes, PageCopyShowsTheHiddenPage) {
  EmulatedDisplay d;
  d.setMode(9, 1, 0);
  d.defineWindow(-410, -410, 410, 410);
  std::uint64_t changes = d.changeCount();
  // The window is symmetric, so (0, 0) falls in the middle of the screen; of the rows 0..349 it is
  // expected on row 174.
  d.drawArc(0, 0, 0, 0, 0, 6);
  d.defineWindow(-410, -410, 410, 410);
  // Neither drawing on the hidden page nor defining a window again may count as a change to the
  // picture.
  EXPECT_EQ(d.changeCount(), changes);
  EXPECT_EQ(d.pixel(320, 174), 6);
  std::vector<std::uint8_t> shown;
  d.renderIndices(shown);
  EXPECT_EQ(shown[174 * 640 + 320], 0);
  d.copyPage(1, 0);
  EXPECT_GT(d.changeCount(), changes);
  d.renderIndices(shown);
  EXPECT_EQ(shown[174 * 640 + 320], 6);
  std::vector<std::uint32_t> rgb;
  d.renderRgb(rgb);
  EXPECT_EQ(rgb[174 * 640 + 320], 0xAA5500u);  // brown
  // A new mode clears both pages.
  d.setMode(9, 0, 1);
  // The pages have swapped roles: the picture now comes from page 1, where the point was drawn,
  // and pixel() reads page 0, where it was copied. The two checks together therefore cover both
  // pages.
  d.renderIndices(shown);
  EXPECT_EQ(shown[174 * 640 + 320], 0);
  EXPECT_EQ(d.pixel(320, 174), 0);
}

TEST(DisplayModes, SetModeResetsPenCursorColourAndWindow) {
  EmulatedDisplay d;
  d.setMode(12, 0, 0);
  d.defineWindow(-410, -410, 410, 410);
  d.setColour(3);
  d.moveCursor(5, 5);
  d.runTurtle("bm1,1");
  d.setMode(12, 0, 0);
  EXPECT_EQ(d.penX(), 320);
  EXPECT_EQ(d.penY(), 240);
  EXPECT_EQ(d.cursorRow(), 1);
  EXPECT_EQ(d.cursorColumn(), 1);
  // Colour 15 at (321, 240) shows that both the pen position and the colour 3 set earlier were
  // reset.
  d.runTurtle("r1");
  EXPECT_EQ(d.pixel(321, 240), 15);  // the graphics modes start in colour 15
  d.drawArc(10, 20, 0, 0, 0, 1);     // no window: pixels one to one
  EXPECT_EQ(d.pixel(10, 20), 1);
}

}  // namespace
}  // namespace spin
