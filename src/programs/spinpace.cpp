// spinpace: rings of points, each frame held to the system clock.
#include "programs/programs.h"
#include "saver/feature.h"
#include "saver/run_saver.h"
#include "saver/shared_texts.h"

namespace spin {
namespace {

// One entry a row of the help screen.
// clang-format off
constexpr std::string_view kHelpLines[] = {
    texts::kParametersTitle,
    "",
    texts::kSkipIntroLine,
    texts::kNoSlidingLine,
    "",
    "  spinpace 1.0 - spinning rings of points",
    texts::kFullScreenLine,
    "",
    texts::kSmashLine,
};
// clang-format on

constexpr ProgramTraits kTraits{
    .name = "spinpace",
    .trailLength = 381,
    .radiusBound = 300,
    .introSeconds = 4.0f,
    .helpBanner = "SPINPACE 1.0  -  spinning rings of points, paced by the system clock",
    .exitBanner = "SPINPACE 1.0  -  spinning rings of points, paced by the system clock",
    .helpLines = kHelpLines,
    .yearLine = texts::kFirstYears,
    .secondNotice = texts::kAnyKeyNotice,
    .introKeyHelp = {},
    .hasMelodyOption = false,
    .blankLineAfterExitBanner = false,
    .slidePollsKeys = true,
    .gridOfCells = false,
    .frameEnd = FrameEnd::PacingWait,
};

// What --help says of the program.
constexpr ProgramUsage kUsage{
    .summary = "Spinning rings of points in sliding colours, one frame a clock tick.\n",
    .options = R"(  ?                   show the help screen (quote it in a shell: '?')
  -i                  skip the intro
  -s                  no colour sliding: the 640 x 350 mode with two pages
)",
    .keys = R"(  any key             end the show
  Alt+Enter           switch between the window and the full screen
)",
};

}  // namespace

const ProgramTraits& spinpaceTraits() {
  return kTraits;
}

const ProgramUsage& spinpaceUsage() {
  return kUsage;
}

void spinpace(Platform& platform) {
  FrameVariant noFeature;
  runSaver(platform, kTraits, noFeature);
}

}  // namespace spin
