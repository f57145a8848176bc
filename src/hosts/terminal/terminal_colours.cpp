/*
 * Maps 24-bit colours to what a terminal of a given depth can draw, and writes them as escape
 * sequence parameters. The palette searches compare squared RGB distances. shownColour and
 * appendColourParameters choose through the same searches, so the colour predicted for a cell
 * matches the index sent for it.
 */
#include "hosts/terminal/terminal_colours.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>

namespace spin {
namespace {

// The levels of each channel in the cube, and the grey ramp 232..255.
constexpr std::array<int, 6> kCubeLevels{0, 95, 135, 175, 215, 255};
constexpr int kGreyFirst = 232, kGreySteps = 24;
// Steps 0 to 23 give 8 to 238; black and white come from the cube instead.
int greyLevel(int step) {
  return 8 + 10 * step;
}

// The basic colours as the emulated display's own 16 (terminals differ in
// theirs; these make the display's colours come out as themselves).
constexpr std::array<Rgb, 16> kBasic{{{0, 0, 0},
                                      {170, 0, 0},
                                      {0, 170, 0},
                                      {170, 85, 0},
                                      {0, 0, 170},
                                      {170, 0, 170},
                                      {0, 170, 170},
                                      {170, 170, 170},
                                      {85, 85, 85},
                                      {255, 85, 85},
                                      {85, 255, 85},
                                      {255, 255, 85},
                                      {85, 85, 255},
                                      {255, 85, 255},
                                      {85, 255, 255},
                                      {255, 255, 255}}};

// The squared distance is enough for comparing and needs no root; at most it is 3 * 255 * 255,
// well within an int.
int distance(Rgb a, Rgb b) {
  const int r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b;
  return r * r + g * g + bl * bl;
}

// A value halfway between two levels takes the lower: 115 gives level 1, which is 95.
int nearestCubeLevel(int value) {
  int best = 0;
  for (int i = 1; i < 6; ++i) {
    if (std::abs(kCubeLevels[i] - value) < std::abs(kCubeLevels[best] - value)) best = i;
  }
  return best;
}

// Takes 16 to 255 only, since a lower index would make the cube offset negative. Index 208 is
// offset 192, or 5, 2, 0 in base 6, giving {255, 135, 0}.
Rgb colourOf256(int index) {
  if (index >= kGreyFirst) {
    const auto level = static_cast<std::uint8_t>(greyLevel(index - kGreyFirst));
    return {level, level, level};
  }
  const int cube = index - 16;
  return {static_cast<std::uint8_t>(kCubeLevels[cube / 36]),
          static_cast<std::uint8_t>(kCubeLevels[cube / 6 % 6]),
          static_cast<std::uint8_t>(kCubeLevels[cube % 6])};
}

void appendNumber(int value, std::string& out) {
  // Room for the longest int, sign included, so to_chars cannot run out of space.
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

}  // namespace

int nearestOf256(Rgb colour) {
  const int cube = 16 + 36 * nearestCubeLevel(colour.r) + 6 * nearestCubeLevel(colour.g) +
                   nearestCubeLevel(colour.b);
  // The grey step nearest to the channels' mean competes with the cube.
  const int mean = (colour.r + colour.g + colour.b) / 3;
  // Adding 5 rounds to the nearest step: a mean of 100 gives 97 / 10 = 9, which is level 98. The
  // clamp matters at the bright end, where 255 would give step 25.
  const int step = std::clamp((mean - 8 + 5) / 10, 0, kGreySteps - 1);
  const int grey = kGreyFirst + step;
  // On a tie the cube entry is kept.
  return distance(colour, colourOf256(grey)) < distance(colour, colourOf256(cube)) ? grey : cube;
}

// The strict comparison leaves ties with the lower index.
int nearestOf16(Rgb colour) {
  int best = 0;
  for (int i = 1; i < 16; ++i) {
    if (distance(colour, kBasic[i]) < distance(colour, kBasic[best])) best = i;
  }
  return best;
}

Rgb shownColour(Rgb colour, ColourDepth depth) {
  switch (depth) {
    case ColourDepth::kDirect:
      return colour;
    case ColourDepth::k256:
      return colourOf256(nearestOf256(colour));
    case ColourDepth::k16:
      return kBasic[nearestOf16(colour)];
  }
  return colour;
}

void appendColourParameters(bool foreground, Rgb colour, ColourDepth depth, std::string& out) {
  switch (depth) {
    case ColourDepth::kDirect:
      out += foreground ? "38;2;" : "48;2;";
      appendNumber(colour.r, out);
      out.push_back(';');
      appendNumber(colour.g, out);
      out.push_back(';');
      appendNumber(colour.b, out);
      return;
    case ColourDepth::k256:
      out += foreground ? "38;5;" : "48;5;";
      appendNumber(nearestOf256(colour), out);
      return;
    case ColourDepth::k16: {
      // 30..37 and 40..47 normal, 90..97 and 100..107 bright.
      const int index = nearestOf16(colour);
      // The bright codes lie 60 above the normal ones and backgrounds 10 above foregrounds: index
      // 9 is 91 as foreground and 101 as background.
      const int base = (index < 8 ? 30 : 90) + (foreground ? 0 : 10);
      appendNumber(base + index % 8, out);
      return;
    }
  }
}

}  // namespace spin
