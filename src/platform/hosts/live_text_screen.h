// The text screen as a live host leaves it on standard output when the
// program ends in the text mode: plain, or coloured for a terminal.
#pragma once

#include <string>

#include "platform/emulated_display.h"

namespace spin {

enum class TextColours { kNone, kSixteen, kTrueColour };

// Row by row up to the last row that is not blank, trailing blanks removed.
// With colours, each run of cells in other colours than light grey on black
// gets its SGR sequence and every row ends with a reset.
std::string textScreenForTerminal(const EmulatedDisplay& display, TextColours colours);

// kNone unless the file descriptor is a terminal; kTrueColour when
// COLORTERM says the terminal can show it.
TextColours textColoursFor(int fileDescriptor);

// Writes the text screen to standard output when the display is in the
// text mode.
void leaveTextScreen(const EmulatedDisplay& display);

}  // namespace spin
