// The text screen as a live host leaves it on standard output when the
// program ends in the text mode: plain, or coloured for a terminal.
#pragma once

#include <string>

#include "hosts/capture/text_screen.h"
#include "machine/display/emulated_display.h"

namespace spin {

// kNone unless the file descriptor is a terminal; kTrueColour when
// COLORTERM says the terminal can show it.
TextColours textColoursFor(int fileDescriptor);

// Writes the text screen to standard output when the display is in the
// text mode.
void leaveTextScreen(const EmulatedDisplay& display);

}  // namespace spin
