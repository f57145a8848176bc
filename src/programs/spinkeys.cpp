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

}  // namespace

const ProgramTraits& spinkeysTraits() {
  return kTraits;
}

void spinkeys(Platform& platform) {
  runSaverWith<KeyControl>(platform, kTraits);
}

}  // namespace spin
