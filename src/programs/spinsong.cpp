// spinsong: rings of points with a melody on request.
#include "frame/saver_main.h"
#include "programs/programs.h"
#include "variants/melody.h"

namespace spin {
namespace {

constexpr std::string_view kHelpLines[] = {
    "  Command line parameters:",
    "",
    "  -i                         skip the intro",
    "  -s                         no color sliding",
    "  -m                         sound effects",
    "",
    "  spinsong 1.0 - spinning rings of points",
    "  Alt+Enter switches between a window and the full screen",
    "",
    "Smash the keyboard...",
};

constexpr ProgramTraits kTraits{
    .name = "spinsong",
    .trailLength = 381,
    .radiusBound = 300,
    .introSeconds = 4.0f,
    .helpBanner = "SPINSONG 1.0  -  spinning rings of points, with a melody on request",
    .exitBanner = "SPINSONG 1.0  -  spinning rings of points, with a melody on request",
    .helpLines = kHelpLines,
    .yearLine = "2001 - 2003",
    .secondNotice = "A key starts the show at once, and the next key ends it.",
    .introKeyHelp = {},
    .hasMelodyOption = true,
    .blankLineAfterExitBanner = true,
    .slidePollsKeys = true,
    .gridOfCells = false,
    .frameEnd = FrameEnd::PollKeyThenMelody,
};

}  // namespace

const ProgramTraits& spinsongTraits() { return kTraits; }

void spinsong(Platform& platform) {
  Melody melody;
  runSaver(platform, kTraits, melody);
}

}  // namespace spin
