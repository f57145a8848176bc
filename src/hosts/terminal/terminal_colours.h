// Colours as the terminal can draw them: 24-bit where it offers that,
// else the 6 x 6 x 6 cube and grey ramp of the 256 colours, else the 16
// basic colours, each colour shown as the nearest one the terminal has.
#pragma once

#include <string>

#include "machine/display/emulated_display.h"

namespace spin {

enum class ColourDepth { kDirect, k256, k16 };

// The colour the terminal shows for colour at that depth.
Rgb shownColour(Rgb colour, ColourDepth depth);

// Index 16 to 255 of the cube or grey ramp nearest to colour.
int nearestOf256(Rgb colour);
// Index 0 to 15 of the basic colour nearest to colour (0 to 7 normal,
// 8 to 15 bright, in the terminal's order: black, red, green, yellow,
// blue, magenta, cyan, white).
int nearestOf16(Rgb colour);

// Appends the parameters of the select-graphic-rendition sequence that
// sets the foreground or background to colour ("38;2;R;G;B", "48;5;N",
// "91", ...), without the introducer and the final 'm'.
void appendColourParameters(bool foreground, Rgb colour, ColourDepth depth, std::string& out);

}  // namespace spin
