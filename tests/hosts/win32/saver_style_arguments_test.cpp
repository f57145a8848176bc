#include "hosts/win32/saver_style_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace spin {
namespace {

using Words = std::vector<std::string>;

Words spelt(Words words) {
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  return withHostArgumentSpelling(pointers);
}

TEST(SaverStyleArguments, SlashScaleIsReadAsTheHostArgument) {
  struct Case {
    Words arguments;
    Words expected;
  };
  const Case cases[] = {
      {{"spinsong", "/scale", "whole"}, {"spinsong", "--scale", "whole"}},
      {{"spinsong", "/scale:smooth"}, {"spinsong", "--scale", "smooth"}},
      {{"spinsong", "/SCALE:sharp", "-i"}, {"spinsong", "--scale", "sharp", "-i"}},
      {{"spinsong", "/s", "/Scale", "whole"}, {"spinsong", "/s", "--scale", "whole"}},
      // The mode is passed on as typed, to be checked as --scale's.
      {{"spinsong", "/scale:"}, {"spinsong", "--scale", ""}},
      {{"spinsong", "/scale:Whole"}, {"spinsong", "--scale", "Whole"}},
      // Without its value the split says what is missing.
      {{"spinsong", "/scale"}, {"spinsong", "--scale"}},
      {{"spinsong", "--scale", "whole"}, {"spinsong", "--scale", "whole"}},
  };
  for (const Case& c : cases) EXPECT_EQ(spelt(c.arguments), c.expected) << c.arguments[1];
}

TEST(SaverStyleArguments, TheSaversLettersAndOtherWordsAreLeftAsTheyAre) {
  const Words kept[] = {
      {"spinsong", "/s"},
      {"spinsong", "/p:1234"},
      {"spinsong", "/c", "5678"},
      {"spinsong", "/sc"},
      {"spinsong", "/scales"},
      {"spinsong", "-scale", "whole"},  // the dash is the program's
      {"spinsong", "scale:whole"},
      {"spinsong", "/"},
      {"/scale", "-i"},  // a program's name is never an argument
  };
  for (const Words& words : kept) EXPECT_EQ(spelt(words), words) << words.back();
}

}  // namespace
}  // namespace spin
