// spinpace: rings of points, each frame held to the system clock.
#include "programs/programs.h"
#include "saver/features/pacing.h"
#include "saver/run_saver.h"

namespace spin {
namespace {

constexpr std::string_view kBanner =
    "SPINPACE 1.0  -  spinning rings of points, paced by the system clock";

constexpr ProgramTraits kTraits{
    .name = "spinpace",
    .helpBanner = kBanner,
    .exitBanner = kBanner,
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
  runSaverWith<ClockPacing>(platform, kTraits);
}

}  // namespace spin
