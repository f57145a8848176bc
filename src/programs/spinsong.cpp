// spinsong: rings of points with a melody on request.
#include "programs/programs.h"
#include "saver/features/melody.h"
#include "saver/run_saver.h"

namespace spin {
namespace {

constexpr std::string_view kBanner =
    "SPINSONG 1.0  -  spinning rings of points, with a melody on request";
constexpr std::string_view kOptionLines[] = {"  -m                         sound effects"};

constexpr ProgramTraits kTraits{
    .name = "spinsong",
    .helpBanner = kBanner,
    .exitBanner = kBanner,
    .helpOptionLines = kOptionLines,
    .blankLineAfterExitBanner = true,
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
  runSaverWith<Melody>(platform, kTraits);
}

}  // namespace spin
