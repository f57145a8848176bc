#include "hosts/win32/saver_choices.h"

#include <gtest/gtest.h>

namespace spin {
namespace {

SaverChoices choices(bool skipIntro, bool noColourSliding, bool melody) {
  SaverChoices made;
  made.skipIntro = skipIntro;
  made.noColourSliding = noColourSliding;
  made.melody = melody;
  return made;
}

TEST(SaverChoices, EachChoiceGivesItsOptionTheMelodyOnlyWhereOffered) {
  EXPECT_TRUE(optionsOf({}, true).empty());
  EXPECT_EQ(optionsOf(choices(true, false, false), true), std::vector<std::string>{"-i"});
  EXPECT_EQ(optionsOf(choices(false, true, false), true), std::vector<std::string>{"-s"});
  EXPECT_EQ(optionsOf(choices(true, true, true), true),
            (std::vector<std::string>{"-i", "-s", "-m"}));
  EXPECT_EQ(optionsOf(choices(false, false, true), false), std::vector<std::string>{});
  constexpr DaemonSwitch melody[] = {{"melody", "Play the melody", "-m"}};
  constexpr DaemonSwitch other[] = {{"other", "Something else", "-x"}};
  EXPECT_TRUE(offersMelody({.daemonSwitches = melody}));
  EXPECT_FALSE(offersMelody({.daemonSwitches = other}));
  EXPECT_FALSE(offersMelody({}));
}

TEST(SaverChoices, TheSavedScaleIsSetOnlyWhereTheEnvironmentSetsNone) {
  SaverChoices whole;
  whole.scale = "whole";
  EXPECT_EQ(scaleSettingOf(whole, nullptr), "SPIN_SCALE=whole");
  EXPECT_EQ(scaleSettingOf(whole, ""), "SPIN_SCALE=whole");
  EXPECT_EQ(scaleSettingOf(whole, "smooth"), "");
  EXPECT_EQ(scaleSettingOf({}, nullptr), "") << "nothing saved: the default";
  SaverChoices odd;
  odd.scale = "crisp";
  EXPECT_EQ(scaleSettingOf(odd, nullptr), "") << "a value from elsewhere in the registry";
}

}  // namespace
}  // namespace spin
