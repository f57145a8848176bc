// spinpace: rings of points, each frame held to the system clock.
#include "programs/programs.h"
#include "saver/features/pacing.h"
#include "saver/run_saver.h"

namespace spin {
namespace {

// One text serves both banners, so the help and exit screens cannot drift apart.
constexpr std::string_view kBanner =
    "SPINPACE 1.0  -  spinning rings of points, paced by the system clock";

// Fields not named here keep the defaults of ProgramTraits.
constexpr ProgramTraits kTraits{
    .name = "spinpace",
    .helpBanner = kBanner,
    .exitBanner = kBanner,
};

}  // namespace

// Extern gives the constant external linkage, which program_list.cpp needs to refer to it. The
// empty options leave {{man_options}} empty too, since the shared ones are not part of that token.
extern const ProgramEntry spinpaceEntry{
    .name = kTraits.name,
    .main = &spinpace,
    .traits = kTraits,
    .about = {
        .version = SPIN_VERSION,
        .label = "Spinpace",
        .summary = "spinning rings of points in sliding colours, one frame a clock tick",
        .description = R"(Rings of single points around the centre of the screen turn, breathe and
change their number of points, a trail of a few hundred of them sweeping
round while the fifteen drawing colours slide slowly through the palette.
Each frame is held to the next tick of the clock, so the rings move at an
unhurried, even pace.)",
        .sharedOptions = kSharedOptions,
        .options = {},
        .keys = kAnyKeyEnds,
        .daemonSwitches = {},
    }};

const ProgramTraits& spinpaceTraits() {
  return kTraits;
}

// The pacing comes in as the feature type; the constants are the same object the entry refers to.
void spinpace(Platform& platform) {
  runSaverWith<ClockPacing>(platform, kTraits);
}

}  // namespace spin
