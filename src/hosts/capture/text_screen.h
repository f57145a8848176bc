// The text screen as it is left behind on standard output when a program
// ends in the text mode: plain, or coloured for a terminal.
#pragma once

#include <string>

#include "machine/display/emulated_display.h"

namespace spin {

enum class TextColours { kNone, kSixteen, kTrueColour };

// Row by row up to the last row that is not blank, trailing blanks removed,
// "\n" after each row. With colours, each run of cells in other colours than
// light grey on black gets its SGR sequence and every row ends with a reset.
std::string renderTextScreen(const EmulatedDisplay& display, TextColours colours);

}  // namespace spin
