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

// The third text goes to the manual page as it stands; without it the page would say just "Play
// the melody."
constexpr HelpItem kOptions[] = {
    {"-m", "play the melody", "Play the melody: random tunes in the background."},
};
// The argument has to hold the "-m" that Melody::requested looks for in the command tail; it
// becomes the switch's arg-set.
constexpr DaemonSwitch kDaemonSwitches[] = {{"melody", "Play the melody", "-m"}};

}  // namespace

// Needs extern so that program_list.cpp can link to it. Unlike the shared options, the program's
// own ones fill {{man_options}}.
extern const ProgramEntry spinsongEntry{
    .name = kTraits.name,
    .main = &spinsong,
    .traits = kTraits,
    .about = {
        .version = SPIN_VERSION,
        .label = "Spinsong",
        .summary = "spinning rings of points in sliding colours, with a melody on request",
        .description = R"(Rings of single points around the centre of the screen turn, breathe and
change their number of points, a trail of a few hundred of them sweeping
round while the fifteen drawing colours slide slowly through the palette.
A melody of random notes plays along on request.)",
        .sharedOptions = kSharedOptions,
        .options = kOptions,
        .keys = kAnyKeyEnds,
        .daemonSwitches = kDaemonSwitches,
    }};

const ProgramTraits& spinsongTraits() {
  return kTraits;
}

// Melody looks for "-m" once, after the intro; without it no note is played and atFrameEnd just
// watches for a key that ends the show.
void spinsong(Platform& platform) {
  runSaverWith<Melody>(platform, kTraits);
}

}  // namespace spin
