// The host arguments in a screen saver's own style, a slash and a word:
// /scale MODE or /scale:MODE (the word in either case), read as the host
// arguments are everywhere, --scale MODE. A word of more than one letter
// never clashes with the arguments Windows starts a saver with (/s, /p,
// /c, /a).
#pragma once

#include <span>
#include <string>
#include <vector>

namespace spin {

// The whole command line, its program name first, with the saver style
// spelt as the host arguments; everything else as it was.
std::vector<std::string> withHostArgumentSpelling(std::span<char* const> arguments);

}  // namespace spin
