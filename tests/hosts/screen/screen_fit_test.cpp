#include "hosts/screen/screen_fit.h"

#include <gtest/gtest.h>

namespace spin {
namespace {

struct FitCase {
  const char* name;
  int outputWidth, outputHeight, sourceHeight;
  ScreenFit expected;
};

// Areas are the largest 4:3 rectangle, centred; the whole factors are the
// largest that do not overshoot it on each axis.
const FitCase kCases[] = {
    {"mode 12 in its own size", 640, 480, 480, {{0, 0, 640, 480}, 1, 1, false, false}},
    {"mode 12 at twice", 1280, 960, 480, {{0, 0, 1280, 960}, 2, 2, false, false}},
    {"mode 9 stretched to 4:3", 1280, 960, 350, {{0, 0, 1280, 960}, 2, 2, true, true}},
    {"text mode stretched to 4:3", 1280, 960, 400, {{0, 0, 1280, 960}, 2, 2, true, true}},
    {"text mode at its smallest", 640, 480, 400, {{0, 0, 640, 480}, 1, 1, true, true}},
    {"wide screen: bars left and right",
     1920,
     1080,
     480,
     {{240, 0, 1440, 1080}, 2, 2, true, false}},
    {"wide screen, mode 9", 1920, 1080, 350, {{240, 0, 1440, 1080}, 2, 3, true, false}},
    {"tall window: bars above and below", 800, 1000, 480, {{0, 200, 800, 600}, 1, 1, true, false}},
    {"odd sizes centre down", 1281, 961, 480, {{0, 0, 1281, 960}, 2, 2, true, false}},
    {"smaller than the source", 320, 240, 480, {{0, 0, 320, 240}, 1, 1, true, false}},
    {"exact triple with bars", 2000, 1440, 480, {{40, 0, 1920, 1440}, 3, 3, false, false}},
    {"text mode on a 16:10 screen", 1280, 800, 400, {{107, 0, 1066, 799}, 1, 1, true, false}},
    {"a settings dialog's preview", 152, 112, 480, {{1, 0, 149, 111}, 1, 1, true, false}},
    {"a window of no size", 0, 0, 480, {{0, 0, 0, 0}, 1, 1, true, false}},
};

TEST(ScreenFit, AreaAndScaleForScreensAndWindows) {
  for (const FitCase& c : kCases) {
    EXPECT_EQ(fitScreen(c.outputWidth, c.outputHeight, 640, c.sourceHeight), c.expected) << c.name;
  }
}

TEST(ScreenFit, RowsStretchedUpMixTheirTwoSourceRowsByCoverage) {
  // 350 rows onto 960: each output row covers 350 / 960 of a source row.
  EXPECT_EQ(rowMix(0, 960, 350), (RowMix{0, 256}));
  EXPECT_EQ(rowMix(1, 960, 350), (RowMix{0, 256}));  // up to 0.729
  // Row 2 covers 0.729 .. 1.094: 0.271 of row 0 out of 0.365.
  EXPECT_EQ(rowMix(2, 960, 350), (RowMix{0, (260 * 256 + 175) / 350}));
  EXPECT_EQ(rowMix(3, 960, 350), (RowMix{1, 256}));
  EXPECT_EQ(rowMix(959, 960, 350), (RowMix{349, 256}));  // never past the last row
  // Whole multiples never mix.
  for (int y = 0; y < 960; ++y) EXPECT_EQ(rowMix(y, 960, 480).weight, 256) << y;
  // 400 onto 480: six output rows span five source rows, whose four inner
  // boundaries each fall inside an output row.
  int shared = 0;
  for (int y = 0; y < 480; ++y) shared += rowMix(y, 480, 400).weight != 256;
  EXPECT_EQ(shared, 320);
}

TEST(ScreenFit, LetterboxOfTerminalGridsInHalfCellPixels) {
  const struct {
    int width, height;
    FitRect box;
  } cases[] = {
      // 200 x 40 cells: the height limits (80 pixels -> 106 wide).
      {200, 80, {47, 0, 106, 79}},
      // 100 x 40 cells: the width limits, centred vertically.
      {100, 80, {0, 2, 100, 75}},
      {80, 48, {8, 0, 64, 48}},
      {1, 2, {0, 1, 1, 0}},
      {-3, -1, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(letterbox(c.width, c.height), c.box) << c.width << "x" << c.height;
  }
}

TEST(ScreenFit, NewWindowIsLargestMultipleWithinNinetyPercent) {
  EXPECT_EQ(windowScale(1280, 1024), 1);  // 921 rows of 90 % hold one 480
  EXPECT_EQ(windowScale(1920, 1080), 2);
  EXPECT_EQ(windowScale(1920, 1040), 1);  // a work area: 1440 x 1080 would not fit
  EXPECT_EQ(windowScale(3840, 2160), 4);
  EXPECT_EQ(windowScale(1440, 1067), 2);  // just enough: 960 of 960.3
  EXPECT_EQ(windowScale(1440, 1066), 1);
  EXPECT_EQ(windowScale(800, 600), 1);  // never below one
}

}  // namespace
}  // namespace spin
