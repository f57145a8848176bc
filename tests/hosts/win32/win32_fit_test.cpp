#include "hosts/win32/win32_fit.h"

#include <gtest/gtest.h>

#include "hosts/win32/saver_choices.h"

namespace spin {
namespace {

TEST(Win32Fit, TheLargestCentred4To3AreaSharpOnlyWhenWholeFactorsFillIt) {
  struct Case {
    int windowWidth, windowHeight, sourceWidth, sourceHeight;
    PictureFit expected;
  };
  const Case cases[] = {
      {640, 480, 640, 480, {0, 0, 640, 480, true, 1, 1}},
      {1280, 960, 640, 480, {0, 0, 1280, 960, true, 2, 2}},
      // A wide screen: bars left and right; 1440 / 640 is no whole factor.
      {1920, 1080, 640, 480, {240, 0, 1440, 1080, false, 1, 1}},
      // A tall window: bars above and below.
      {1280, 1200, 640, 480, {0, 120, 1280, 960, true, 2, 2}},
      // 640 x 350 and 640 x 400 pixels are not square: stretched to 4:3.
      {1280, 960, 640, 350, {0, 0, 1280, 960, false, 1, 1}},
      {1280, 800, 640, 400, {107, 0, 1066, 799, false, 1, 1}},
      {2560, 1600, 640, 400, {213, 0, 2133, 1599, false, 1, 1}},
      // The settings' small preview, and a window smaller than the screen.
      {152, 112, 640, 480, {1, 0, 149, 111, false, 1, 1}},
      {0, 0, 640, 480, {0, 0, 0, 0, false, 1, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fitPicture(c.windowWidth, c.windowHeight, c.sourceWidth, c.sourceHeight), c.expected)
        << c.windowWidth << "x" << c.windowHeight << " from " << c.sourceWidth << "x"
        << c.sourceHeight;
  }
}

TEST(Win32Fit, NewWindowsTakeTheLargestWholeFactorIn90PercentOfTheWorkArea) {
  EXPECT_EQ(windowScaleFor(1920, 1040), 1);  // 1440 x 1080 would not fit
  EXPECT_EQ(windowScaleFor(2560, 1400), 2);
  EXPECT_EQ(windowScaleFor(3840, 2100), 3);
  EXPECT_EQ(windowScaleFor(800, 600), 1);  // never below 1
}

TEST(SaverChoices, EachChoiceGivesItsOptionTheMelodyOnlyWhereOffered) {
  EXPECT_TRUE(optionsOf({}, true).empty());
  EXPECT_EQ(optionsOf({true, false, false}, true), std::vector<std::string>{"-i"});
  EXPECT_EQ(optionsOf({false, true, false}, true), std::vector<std::string>{"-s"});
  EXPECT_EQ(optionsOf({true, true, true}, true), (std::vector<std::string>{"-i", "-s", "-m"}));
  EXPECT_EQ(optionsOf({false, false, true}, false), std::vector<std::string>{});
  constexpr DaemonSwitch melody[] = {{"melody", "Play the melody", "-m"}};
  constexpr DaemonSwitch other[] = {{"other", "Something else", "-x"}};
  EXPECT_TRUE(offersMelody({.daemonSwitches = melody}));
  EXPECT_FALSE(offersMelody({.daemonSwitches = other}));
  EXPECT_FALSE(offersMelody({}));
}

}  // namespace
}  // namespace spin
