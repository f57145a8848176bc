// What the terminal's compiled terminfo entry says about colours: the
// number of colours, and whether it takes 24-bit colours (the extended
// capabilities RGB or Tc, or a colour count of 2^24).
#pragma once

#include <string>
#include <string_view>

namespace spin {

struct TerminfoColours {
  bool found = false;
  int colours = -1;  // -1 when the entry does not say
  bool direct = false;
};

// Reads a compiled entry (both the 16-bit and the 32-bit number format);
// found stays false when the bytes are no such entry.
TerminfoColours parseTerminfo(std::string_view bytes);

// Looks term up where terminfo keeps its entries ($TERMINFO, ~/.terminfo,
// $TERMINFO_DIRS, then the system folders).
TerminfoColours readTerminfo(const std::string& term);

}  // namespace spin
