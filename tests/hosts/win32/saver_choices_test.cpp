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
  EXPECT_TRUE(offersMelody("spinsong"));
  EXPECT_FALSE(offersMelody("spinpace"));
  EXPECT_FALSE(offersMelody("spinkeys"));
}

}  // namespace
}  // namespace spin
