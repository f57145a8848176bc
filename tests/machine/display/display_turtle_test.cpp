// The turtle command language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string>
#include <tuple>

#include "machine/display/emulated_display.h"
#include "services/errors.h"

namespace spin {
namespace {

using Lit = std::set<std::tuple<int, int, int>>;  // x, y, colour

// Collects every pixel that is not 0, so comparing two sets finds stray pixels as well as missing
// ones. Drawing in colour 0 leaves no trace here.
Lit litPixels(const EmulatedDisplay& d) {
  Lit lit;
  for (int y = 0; y < d.height(); ++y) {
    for (int x = 0; x < 640; ++x) {
      if (d.pixel(x, y) > 0) lit.insert({x, y, d.pixel(x, y)});
    }
  }
  return lit;
}

// The texts form one drawing and must run in this order: only the first sets a position and a
// colour, and each later one goes on from where the pen stopped. The last one enters at (105, 99)
// and ends with r6 on row 106, from column 103 to 109.
const char* const kLogo[] = {
    "bm84,95 c9 u3 r1 u2 r1 u1 e2 r1 u1 r2 u1 r3 u1",
    "r3 d1 r2 d1 r1 f2 d1 r1 d2 r1 d3 r1",
    "l20",
    "d4 r1 d2 r1 d1 f1 d1 r1 d1 r3 d1 r1 d1 r1",
    "r3 u1 r2 u1 r1 e5 ",
    "f7 bh2 l4 bu18 r20 g14 bd6 r14 bl8 h8 l4 bd8 bl3r6",
};

TEST(DisplayTurtle, LogoCoversItsBoxAndEndsThePenWhereExpected) {
  // The logo begins with an absolute move, so neither an earlier pen position nor an empty text
  // before it may shift the result.
  for (const char* start : {"", "bm600,20", "bm0,0"}) {
    EmulatedDisplay d;
    d.setMode(12, 0, 0);
    d.runTurtle(start);
    for (const char* text : kLogo) d.runTurtle(text);
    // The bounds start inside out, so the first lit pixel replaces all four and a blank screen
    // fails the checks below.
    int left = 640, right = -1, top = 480, bottom = -1;
    for (auto [x, y, colour] : litPixels(d)) {
      EXPECT_EQ(colour, 9);
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
    EXPECT_EQ(left, 84) << start;
    EXPECT_EQ(right, 126) << start;
    EXPECT_EQ(top, 84) << start;
    EXPECT_EQ(bottom, 106) << start;
    EXPECT_EQ(d.penX(), 109) << start;
    EXPECT_EQ(d.penY(), 106) << start;
  }
}

// Each text runs from the pen at (100, 100) in foreground colour 15.
TEST(DisplayTurtle, CommandsCountsCaseAndBlanks) {
  // A line lights its starting pixel too, so r3 gives four pixels, and a missing count means 1.
  // The prefix b moves without drawing, and it holds for one command only: in "b r5 u1" the u1
  // draws. A sign before the first number of m makes the whole move relative, so bm-3,2 goes from
  // (100, 100) to (97, 102).
  const struct {
    const char* text;
    Lit lit;
    int penX, penY;
  } cases[] = {
      {"r3", {{100, 100, 15}, {101, 100, 15}, {102, 100, 15}, {103, 100, 15}}, 103, 100},
      {"R", {{100, 100, 15}, {101, 100, 15}}, 101, 100},
      {" u  2 ", {{100, 98, 15}, {100, 99, 15}, {100, 100, 15}}, 100, 98},
      {"d1l1", {{100, 100, 15}, {100, 101, 15}, {99, 101, 15}}, 99, 101},
      {"E2", {{100, 100, 15}, {101, 99, 15}, {102, 98, 15}}, 102, 98},
      {"f1", {{100, 100, 15}, {101, 101, 15}}, 101, 101},
      {"g1", {{100, 100, 15}, {99, 101, 15}}, 99, 101},
      {"h1", {{100, 100, 15}, {99, 99, 15}}, 99, 99},
      {"br5", {}, 105, 100},
      {"b r5 u1", {{105, 100, 15}, {105, 99, 15}}, 105, 99},
      {"c4r1", {{100, 100, 4}, {101, 100, 4}}, 101, 100},
      {"C 4 bl2 C2 L", {{98, 100, 2}, {97, 100, 2}}, 97, 100},
      // Slope 1/3: each pixel on the row nearest to the exact line.
      {"m106,102",
       {{100, 100, 15},
        {101, 100, 15},
        {102, 101, 15},
        {103, 101, 15},
        {104, 101, 15},
        {105, 102, 15},
        {106, 102, 15}},
       106,
       102},
      {"bM +3 , -2", {}, 103, 98},
      {"bm-3,2", {}, 97, 102},
      {"bm5,7", {}, 5, 7},
      // Blanks are skipped inside numbers too, as in the music texts.
      {"bm1 0,2 0", {}, 10, 20},
      {"br1 2", {}, 112, 100},
  };
  for (const auto& c : cases) {
    EmulatedDisplay d;
    d.setMode(12, 0, 0);
    d.runTurtle("bm100,100");
    d.runTurtle(c.text);
    EXPECT_EQ(litPixels(d), c.lit) << c.text;
    EXPECT_EQ(d.penX(), c.penX) << c.text;
    EXPECT_EQ(d.penY(), c.penY) << c.text;
  }
}

TEST(DisplayTurtle, PenAndColourCarryOverAndDefaultToTheForeground) {
  EmulatedDisplay d;
  d.setMode(9, 1, 0);
  EXPECT_EQ(d.penX(), 320);
  EXPECT_EQ(d.penY(), 175);
  d.setColour(12);
  // No c command has run yet, so the line takes the foreground colour that was set after the mode.
  d.runTurtle("r1");
  EXPECT_EQ(d.pixel(321, 175), 12);
  d.runTurtle("c3");
  d.runTurtle("r1");
  EXPECT_EQ(d.pixel(322, 175), 3);
  // Lines leaving the screen are cut, not refused.
  d.runTurtle("bm630,10 r30 u30");
  // The pen keeps its true position beyond the edge, 630 + 30 = 660, and the u30 that follows runs
  // wholly off the screen.
  EXPECT_EQ(d.pixel(639, 10), 3);
  EXPECT_EQ(d.penX(), 660);
  EXPECT_EQ(d.penY(), -20);
}

// The classic error-term walk, every pixel from end to end, kept where it
// falls on a 640 x 480 screen.
Lit walkedLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, int colour) {
  Lit lit;
  // dy is kept negative, so the error term can hold the balance of both axes in one number.
  const std::int64_t dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  std::int64_t error = dx + dy;
  while (true) {
    if (x0 >= 0 && x0 < 640 && y0 >= 0 && y0 < 480) {
      lit.insert({static_cast<int>(x0), static_cast<int>(y0), colour});
    }
    if (x0 == x1 && y0 == y1) return lit;
    // Both tests use the value from before either step, so one round may move diagonally. From
    // (100, 100) to (106, 102), dx is 6, dy is -2 and the error starts at 4: twice = 8 steps x
    // only, to (101, 100); then twice = 4 steps both, to (102, 101).
    const std::int64_t twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y0 += sy;
    }
  }
}

// Zero gets a plus sign as well, because a number without a sign could make the move absolute.
std::string relative(int offset) {
  return (offset < 0 ? "-" : "+") + std::to_string(std::abs(offset));
}

// Moves that put the pen anywhere: numbers stop at 32767, and a sign
// makes a move relative.
std::string penMovedTo(int x, int y) {
  std::string text = " bm0,0";
  while (x != 0 || y != 0) {
    // Steps of at most 30000 stay within the number limit. For (40000, -5) the moves are +30000,-5
    // and then +10000,+0.
    const int stepX = std::clamp(x, -30000, 30000), stepY = std::clamp(y, -30000, 30000);
    text += " bm" + relative(stepX) + "," + relative(stepY);
    x -= stepX;
    y -= stepY;
  }
  return text;
}

TEST(DisplayTurtle, LinesLightThePixelsOfTheWalkOnTheScreenOnly) {
  // Endpoints on, next to and far off the screen, in every direction.
  const int spots[] = {-16000, -700, -1, 0, 1, 37, 319, 479, 480, 639, 640, 1300, 16000};
  // A fixed seed makes every run test the same 400 lines; the unsigned arithmetic wraps modulo
  // 2^32 by definition.
  std::uint32_t seed = 12345;
  const auto pick = [&] {
    seed = seed * 1103515245u + 12345u;
    // Shifts the chosen spot by -2..2, so that 640, for example, becomes 638..642 and both sides
    // of the screen edge are met.
    return spots[(seed >> 16) % std::size(spots)] + static_cast<int>((seed >> 8) % 5) - 2;
  };
  for (int i = 0; i < 400; ++i) {
    const int x0 = pick(), y0 = pick(), x1 = pick(), y1 = pick();
    EmulatedDisplay d;
    d.setMode(12, 0, 0);
    d.runTurtle("c7" + penMovedTo(x0, y0));
    // Two spots are at most 16002 + 16002 = 32004 apart, within the limit of 32767, so a single
    // relative move draws the whole line.
    d.runTurtle("m" + relative(x1 - x0) + "," + relative(y1 - y0));
    ASSERT_EQ(litPixels(d), walkedLine(x0, y0, x1, y1, 7))
        << x0 << "," << y0 << " to " << x1 << "," << y1;
  }
}

TEST(DisplayTurtle, APenFarOffTheScreenDrawsOnlyWhatIsVisible) {
  // An arc's centre a billion pixels below puts the pen there.
  EmulatedDisplay d;
  d.setMode(12, 0, 0);
  d.defineWindow(0, 0, 1, 1);
  // One window unit spans the screen height, so 1e7 units are several billion pixels, more than an
  // int holds; the pen is expected at exactly one billion.
  d.drawArc(0.5f, 1e7f, 0, 0, 0, 15);
  EXPECT_EQ(d.penY(), 1000000000);
  d.runTurtle("c9 M321,0");
  // The line steps over to column 321 halfway, far below the screen.
  Lit column;
  for (int y = 0; y < 480; ++y) column.insert({321, y, 9});
  EXPECT_EQ(litPixels(d), column);
  EXPECT_EQ(d.penX(), 321);
  EXPECT_EQ(d.penY(), 0);
}

TEST(DisplayTurtle, UnknownLettersAndMalformedNumbersAreIllegal) {
  // An error late in a text counts as well: r3q begins with a legal command. m needs two numbers
  // with a comma between them, c16 is one past the last colour, and u99999 exceeds the largest
  // number.
  for (const char* text :
       {"x", "r3q", "u-", "m5", "m5,", "m,5", "m5;5", "c16", "c-1", "u99999", "r 3 ;"}) {
    EmulatedDisplay d;
    d.setMode(12, 0, 0);
    EXPECT_THROW(d.runTurtle(text), IllegalFunctionCall) << text;
  }
}

}  // namespace
}  // namespace spin
