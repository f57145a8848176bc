// spinsong: rings of points with a melody on request.
#include "programs/programs.h"
#include "saver/features/melody.h"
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
    "  -m                         sound effects",
    "",
    "  spinsong 1.0 - spinning rings of points",
    texts::kFullScreenLine,
    "",
    texts::kSmashLine,
};
// clang-format on

constexpr ProgramTraits kTraits{
    .name = "spinsong",
    .trailLength = 381,
    .radiusBound = 300,
    .introSeconds = 4.0f,
    .helpBanner = "SPINSONG 1.0  -  spinning rings of points, with a melody on request",
    .exitBanner = "SPINSONG 1.0  -  spinning rings of points, with a melody on request",
    .helpLines = kHelpLines,
    .yearLine = texts::kFirstYears,
    .secondNotice = texts::kAnyKeyNotice,
    .introKeyHelp = {},
    .hasMelodyOption = true,
    .blankLineAfterExitBanner = true,
    .slidePollsKeys = true,
    .gridOfCells = false,
    .frameEnd = FrameEnd::PollKeyThenMelody,
};

// What --help says of the program.
constexpr ProgramUsage kUsage{
    .summary = "Spinning rings of points in sliding colours, with a melody on request.\n",
    .options = R"(  ?                   show the help screen (quote it in a shell: '?')
  -i                  skip the intro
  -s                  no colour sliding: the 640 x 350 mode with two pages
  -m                  play the melody
)",
    .keys = R"(  any key             end the show
  Alt+Enter           switch between the window and the full screen
)",
};

}  // namespace

const ProgramTraits& spinsongTraits() {
  return kTraits;
}

const ProgramUsage& spinsongUsage() {
  return kUsage;
}

void spinsong(Platform& platform) {
  Melody melody;
  runSaver(platform, kTraits, melody);
}

}  // namespace spin
