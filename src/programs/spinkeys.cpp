// spinkeys: rings of points on a grid of cells, steered from the keyboard.
#include "programs/programs.h"
#include "saver/features/key_control.h"
#include "saver/run_saver.h"

namespace spin {
namespace {

constexpr std::string_view kHelpKeyLines[] = {
    " Special KeyVersion: ESC (quit)",
    " q/as (divisions)",
    " d/fgh (directions)",
    " z + xcvbnmwertyuiop (color)",
    " 1 + 234567890-= (dimensions)",
};

constexpr std::string_view kIntroKeyHelp[] = {
    "                    Special KeyVersion:",
    "                           ESC (quit)",
    "                           q/as (divisions)",
    "                           d/fgh (directions)",
    "                           z + xcvbnmwertyuiop (color)",
    "                           1 + 234567890-= (dimensions)",
};

constexpr ProgramTraits kTraits{
    .name = "spinkeys",
    .helpBanner = "SPINKEYS 1.0  -  spinning rings of points that you steer from the keyboard",
    .exitBanner = "SPINKEYS 1.0  -  thank you for steering the rings, come back soon",
    .helpKeyLines = kHelpKeyLines,
    .trailLength = 78,
    .radiusBound = 240,
    .introSeconds = 8.0f,
    .yearLine = "2001 - 2003 - 2015 - 2016",
    .secondNotice = "A key starts the show at once; Escape ends it.",
    .introKeyHelp = kIntroKeyHelp,
};

// What --help says of the program.
constexpr ProgramUsage kUsage{
    .summary = "Spinning rings of points on a grid of cells, steered from the keyboard.\n",
    .options = R"(  ?                   show the help screen (quote it in a shell: '?')
  -i                  skip the intro
  -s                  no colour sliding: the 640 x 350 mode with two pages
)",
    .keys = R"(  Escape              end the show
  q                   a new random number of divisions
  a / s               two divisions fewer / more
  d                   reverse the turning direction
  f / g / h           turn counter-clockwise / clockwise / stop turning
  z                   a new random colour
  x c v b n m w e r t y u i o p
                      colour 1 to 15
  1 2 3 4 5 6 7 8 9 0 - =
                      grid dimension 2 to 24
  Alt+Enter           switch between the window and the full screen
)",
};

}  // namespace

const ProgramTraits& spinkeysTraits() {
  return kTraits;
}

const ProgramUsage& spinkeysUsage() {
  return kUsage;
}

void spinkeys(Platform& platform) {
  runSaverWith<KeyControl>(platform, kTraits);
}

}  // namespace spin
