// spinpace: rings of points, each frame held to the system clock.
#include "frame/saver_main.h"
#include "programs/programs.h"
#include "rings/frame_variant.h"

namespace spin {
namespace {

constexpr std::string_view kHelpLines[] = {
    "  Command line parameters:",
    "",
    "  -i                         skip the intro",
    "  -s                         no color sliding",
    "",
    "  spinpace 1.0 - spinning rings of points",
    "  Alt+Enter switches between a window and the full screen",
    "",
    "Smash the keyboard...",
};

constexpr ProgramTraits kTraits{
    .name = "spinpace",
    .trailLength = 381,
    .radiusBound = 300,
    .introSeconds = 4.0f,
    .helpBanner = "SPINPACE 1.0  -  spinning rings of points, paced by the system clock",
    .exitBanner = "SPINPACE 1.0  -  spinning rings of points, paced by the system clock",
    .helpLines = kHelpLines,
    .yearLine = "2001 - 2003",
    .secondNotice = "A key starts the show at once, and the next key ends it.",
    .introKeyHelp = {},
    .hasMelodyOption = false,
    .blankLineAfterExitBanner = false,
    .slidePollsKeys = true,
    .gridOfCells = false,
    .frameEnd = FrameEnd::PacingWait,
};

}  // namespace

const ProgramTraits& spinpaceTraits() { return kTraits; }

void spinpace(Platform& platform) {
  FrameVariant noFeature;
  runSaver(platform, kTraits, noFeature);
}

}  // namespace spin
