// Each key of spinkeys against its effect in one frame, with the numbers
// that frame takes: a key opening a gate still takes the gate's draw.
#include <gtest/gtest.h>

#include "saver/features/keys_fixture.h"

namespace spin::test {
namespace {

struct KeyCase {
  const char* name;
  std::string key;
  std::vector<Single> randoms = kQuiet;
  Int16 prevDivisions = 8;
  bool reversedBefore = false;
  Single speedBefore = 0.1f;
  // After the frame:
  Int16 divisions = 8;
  bool reversed = false;
  Single speed = 0.1f;
  Int16 colour = 7;
};

class KeyEffect : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyEffect, ChangesTheHeadAndMotionAsListed) {
  const KeyCase& c = GetParam();
  KeysRun keys;
  keys.head().divisions = c.prevDivisions;  // becomes prev after the shift
  keys.head().angle = 1.0;
  keys.run().motion.reversed = c.reversedBefore;
  keys.run().motion.speed = c.speedBefore;

  EXPECT_TRUE(keys.frame(c.key, c.randoms));

  const RingMotion& motion = keys.run().motion;
  EXPECT_EQ(keys.head().divisions, c.divisions);
  EXPECT_EQ(motion.reversed, c.reversed);
  EXPECT_EQ(motion.speed, c.speed);
  EXPECT_EQ(motion.colour, c.colour);
  EXPECT_EQ(motion.gridDimension, 2);
  // The turn goes by the speed as the keys left it, so "h" keeps prev's angle.
  const double step = static_cast<double>(c.speed);
  EXPECT_EQ(keys.head().angle, c.reversed ? 1.0 - step : 1.0 + step);
}

const KeyCase kKeyCases[] = {
    {.name = "NoKey", .key = ""},
    // The division step takes its draw (72 of 80, shut) before the key's new count.
    {.name = "QDrawsANewCount",
     .key = "q",
     .randoms = {0.9f, 0.0f, 0.5f, 0.5f, 0.5f},
     .divisions = 4},
    {.name = "QAfter18GivesAtMost16",
     .key = "q",
     .randoms = {0.9f, 0.99f, 0.5f, 0.5f, 0.5f},
     .prevDivisions = 18,
     .divisions = 16},
    {.name = "QAfter18GivesEight",
     .key = "q",
     .randoms = {0.9f, 0.3f, 0.5f, 0.5f, 0.5f},
     .prevDivisions = 18,
     .divisions = 8},
    {.name = "AFrom10", .key = "a", .prevDivisions = 10, .divisions = 8},
    {.name = "AFrom6", .key = "a", .prevDivisions = 6, .divisions = 4},
    {.name = "AAt4", .key = "a", .prevDivisions = 4, .divisions = 4},
    {.name = "AWinsOverAnOpenDivisionGate",
     .key = "a",
     .randoms = {0.0f, 0.99f, 0.5f, 0.5f, 0.5f},
     .prevDivisions = 10,
     .divisions = 8},
    {.name = "SFrom16", .key = "s", .prevDivisions = 16, .divisions = 18},
    {.name = "SAt18", .key = "s", .prevDivisions = 18, .divisions = 18},
    {.name = "SWinsOverAnOpenDivisionGate",
     .key = "s",
     .randoms = {0.0f, 0.0f, 0.5f, 0.5f, 0.5f},
     .prevDivisions = 10,
     .divisions = 12},
    {.name = "DFlips", .key = "d", .reversed = true},
    {.name = "DFlipsBack", .key = "d", .reversedBefore = true, .reversed = false},
    // 1.5 of 100 draws 1: the draw alone flips, with "d" it still flips once.
    {.name = "DrawnFlipAlone", .key = "", .randoms = {0.5f, 0.015f, 0.5f, 0.5f}, .reversed = true},
    {.name = "DWithADrawnFlipTogglesOnce",
     .key = "d",
     .randoms = {0.5f, 0.015f, 0.5f, 0.5f},
     .reversed = true},
    {.name = "FSetsCounterClockwise", .key = "f", .reversedBefore = true, .reversed = false},
    {.name = "FWhenAlreadySet", .key = "f"},
    {.name = "FAfterADrawnFlip", .key = "f", .randoms = {0.5f, 0.015f, 0.5f, 0.5f}},
    {.name = "GSetsClockwise", .key = "g", .reversed = true},
    {.name = "GWhenAlreadySet", .key = "g", .reversedBefore = true, .reversed = true},
    // The speed restart takes a draw of 10 (0.25 gives 2) after the direction flip.
    {.name = "QRestarts",
     .key = "q",
     .randoms = {0.9f, 0.0f, 0.5f, 0.25f, 0.5f, 0.5f},
     .speedBefore = 0.0f,
     .divisions = 4,
     .speed = speedFor(2)},
    {.name = "ARestarts",
     .key = "a",
     .randoms = {0.5f, 0.5f, 0.25f, 0.5f, 0.5f},
     .speedBefore = 0.0f,
     .divisions = 6,
     .speed = speedFor(2)},
    {.name = "SRestarts",
     .key = "s",
     .randoms = {0.5f, 0.5f, 0.05f, 0.5f, 0.5f},
     .speedBefore = 0.0f,
     .divisions = 10,
     .speed = speedFor(0)},
    {.name = "DRestarts",
     .key = "d",
     .randoms = {0.5f, 0.5f, 0.95f, 0.5f, 0.5f},
     .speedBefore = 0.0f,
     .reversed = true,
     .speed = speedFor(9)},
    {.name = "FRestarts",
     .key = "f",
     .randoms = {0.5f, 0.5f, 0.25f, 0.5f, 0.5f},
     .reversedBefore = true,
     .speedBefore = 0.0f,
     .reversed = false,
     .speed = speedFor(2)},
    {.name = "GRestarts",
     .key = "g",
     .randoms = {0.5f, 0.5f, 0.25f, 0.5f, 0.5f},
     .speedBefore = 0.0f,
     .reversed = true,
     .speed = speedFor(2)},
    // The tiny speed of d = 9 is not a stop: no restart, no extra draw.
    {.name = "NoRestartFromTheTinySpeed",
     .key = "f",
     .speedBefore = speedFor(9),
     .speed = speedFor(9)},
    {.name = "HStops", .key = "h", .speed = 0.0f},
    // "h" comes after the speed change even when it changed the speed (then
    // the colour change draws of 5).
    {.name = "HAfterASpeedChange",
     .key = "h",
     .randoms = {0.5f, 0.5f, 0.0f, 0.25f, 0.5f},
     .speed = 0.0f},
    // "z": the colour change's first draw (45 of 50), the level (1: threshold 133) and its
    // draw (119) are all taken, shut, then the colour 0.5 of 15 gives 8.
    {.name = "ZOpensBothGates",
     .key = "z",
     .randoms = {0.5f, 0.5f, 0.5f, 0.9f, 0.3f, 0.9f, 0.5f},
     .colour = 8},
    {.name = "ColourGatesOpenAlone",
     .key = "",
     .randoms = {0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 0.99f},
     .colour = 15},
    {.name = "ColourKeyWinsOverTheColourChange",
     .key = "x",
     .randoms = {0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 0.99f},
     .colour = 1},
    // Keys outside the table and extended keys (already lower-cased: the
    // arrows up, left and down are zero and "H", "K", "P").
    {.name = "OtherLetter", .key = "j"},
    {.name = "Punctuation", .key = "!"},
    {.name = "CapitalNotYetLowered", .key = "H"},
    {.name = "ArrowUp", .key = std::string("\0h", 2)},
    {.name = "ArrowLeft", .key = std::string("\0k", 2)},
    {.name = "ArrowDown", .key = std::string("\0p", 2)},
    {.name = "TwoLetters", .key = "qq"},
};

std::string caseName(const testing::TestParamInfo<KeyCase>& param) {
  return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyEffect, testing::ValuesIn(kKeyCases), caseName);

TEST(ColourKeys, EachSetsItsColourAfterTheColourChange) {
  const std::pair<const char*, Int16> cases[] = {
      {"x", 1}, {"c", 2},  {"v", 3},  {"b", 4},  {"n", 5},  {"m", 6},  {"w", 7},  {"e", 8},
      {"r", 9}, {"t", 10}, {"y", 11}, {"u", 12}, {"i", 13}, {"o", 14}, {"p", 15},
  };
  for (const auto& [key, colour] : cases) {
    KeysRun keys;
    keys.run().motion.colour = colour == 7 ? 3 : 7;
    keys.frame(key, kQuiet);
    EXPECT_EQ(keys.run().motion.colour, colour) << key;
    EXPECT_EQ(keys.run().motion.speed, 0.1f) << key;
  }
}

// The dimension goes into RingMotion after the head update has copied it into the head,
// so the head of the frame with the key keeps the old one.
TEST(DimensionKeys, EachActsOnTheNextFramesHead) {
  const std::pair<const char*, Int16> cases[] = {
      {"1", 2},  {"2", 4},  {"3", 6},  {"4", 8},  {"5", 10}, {"6", 12},
      {"7", 14}, {"8", 16}, {"9", 18}, {"0", 20}, {"-", 22}, {"=", 24},
  };
  for (const auto& [key, dimension] : cases) {
    KeysRun keys;
    keys.run().motion.gridDimension = 6;
    keys.run().trail.entries[0].gridDimension = 6;
    keys.frame(key, kQuiet);
    EXPECT_EQ(keys.run().motion.gridDimension, dimension) << key;
    EXPECT_EQ(keys.head().gridDimension, 6) << key;
    keys.frame("", kQuiet);
    EXPECT_EQ(keys.head().gridDimension, dimension) << key;
    EXPECT_EQ(keys.run().trail.entries[1].gridDimension, 6) << key;
  }
}

}  // namespace
}  // namespace spin::test
