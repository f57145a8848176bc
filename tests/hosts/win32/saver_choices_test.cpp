/*
 * Checks how the saver's saved choices become program options, and which picture scale applies.
 * Options come out in a fixed order, with the melody's only if the caller says the program offers
 * one. For the scale, a non-empty environment value wins over the saved one, which counts only if
 * it is a known name.
 */
#include "hosts/win32/saver_choices.h"

#include <gtest/gtest.h>

namespace spin {
namespace {

// Leaves the scale at its default, as the options tested here don't depend on it.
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
  // The melody is chosen but not offered, so "-m" is dropped.
  EXPECT_EQ(optionsOf(choices(false, false, true), false), std::vector<std::string>{});
  // The two lists differ in all three fields, so these checks don't settle which field
  // offersMelody goes by.
  constexpr DaemonSwitch melody[] = {{"melody", "Play the melody", "-m"}};
  constexpr DaemonSwitch other[] = {{"other", "Something else", "-x"}};
  EXPECT_TRUE(offersMelody({.daemonSwitches = melody}));
  EXPECT_FALSE(offersMelody({.daemonSwitches = other}));
  EXPECT_FALSE(offersMelody({}));
}

TEST(SaverChoices, TheSavedScaleIsReadOnlyWhereTheEnvironmentSetsNone) {
  SaverChoices whole;
  whole.scale = "whole";
  const auto read = [](const SaverChoices& choices, const char* environment) {
    const char* value = scaleSettingOf(choices, environment);
    // A std::string can't be built from a null pointer, so null gets a visible name to compare
    // with.
    return value == nullptr ? std::string("(none)") : std::string(value);
  };
  EXPECT_EQ(read(whole, nullptr), "whole");
  EXPECT_EQ(read(whole, ""), "whole") << "an empty setting counts as unset";
  EXPECT_EQ(read(whole, "smooth"), "smooth");
  EXPECT_EQ(read(whole, "big"), "big") << "the environment's, to be refused as SPIN_SCALE's";
  EXPECT_EQ(read({}, nullptr), "(none)") << "nothing saved: the default";
  SaverChoices odd;
  odd.scale = "crisp";
  EXPECT_EQ(read(odd, nullptr), "(none)") << "a value from elsewhere in the registry";
}

}  // namespace
}  // namespace spin
