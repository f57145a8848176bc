// Which colours to send the terminal: SPIN_COLOURS when set (24bit, 256 or
// 16), else what COLORTERM, TERM and the terminfo entry of TERM offer.
#pragma once

#include <string>
#include <string_view>

#include "hosts/terminal/terminal_colours.h"
#include "hosts/terminal/terminfo_colours.h"

namespace spin {

struct ColourClues {
  std::string_view setting;    // SPIN_COLOURS
  std::string_view colorterm;  // COLORTERM
  std::string_view term;       // TERM
  TerminfoColours terminfo;    // TERM's entry
};

// false with a one-line reason when the setting is malformed.
bool chooseColourDepth(const ColourClues& clues, ColourDepth& depth, std::string& error);

// The same from the environment and the terminfo entry of TERM.
bool colourDepthFromEnvironment(ColourDepth& depth, std::string& error);

}  // namespace spin
