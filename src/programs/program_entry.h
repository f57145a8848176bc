// One program as the executables, the web page and the text generator see
// it: its name, its entry, its constants and what it says of itself.
#pragma once

#include <string_view>

#include "saver/program_traits.h"
#include "services/platform.h"
#include "services/program_about.h"

namespace spin {

struct ProgramEntry {
  std::string_view name;
  ProgramMain main;
  const ProgramTraits& traits;
  ProgramAbout about;
};

// The options of the shared show, the same in every program.
inline constexpr HelpItem kSharedOptions[] = {
    {"?", "show the help screen (quote it in a shell: '?')"},
    {"-i", "skip the intro"},
    {"-s", "no colour sliding: the 640 x 350 mode with two pages"},
};

// The one key of a show that is not steered.
inline constexpr HelpItem kAnyKeyEnds[] = {{"any key", "end the show"}};

}  // namespace spin
