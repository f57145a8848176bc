#include "hosts/win32/saver_choices.h"

#include <gtest/gtest.h>

namespace spin {
namespace {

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
