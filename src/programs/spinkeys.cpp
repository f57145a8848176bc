// spinkeys: rings of points on a grid of cells, steered from the keyboard.
#include "programs/programs.h"
#include "saver/features/key_control.h"
#include "saver/run_saver.h"

namespace spin {
namespace {

// The keys as the help screen and the intro show them.
constexpr std::string_view kKeyLines[] = {
    "ESC (quit)",
    "q/as (divisions)",
    "d/fgh (directions)",
    "z + xcvbnmwertyuiop (color)",
    "1 + 234567890-= (dimensions)",
};

constexpr ProgramTraits kTraits{
    .name = "spinkeys",
    .helpBanner = "SPINKEYS 1.0  -  spinning rings of points that you steer from the keyboard",
    .exitBanner = "SPINKEYS 1.0  -  thank you for steering the rings, come back soon",
    .keyHeading = "Special KeyVersion:",
    .keyLines = kKeyLines,
    .trailLength = 78,
    .radiusBound = 240,
    .introSeconds = 8.0f,
    .yearLine = "2001 - 2003 - 2015 - 2016",
    .secondNotice = "A key starts the show at once; Escape ends it.",
};

constexpr HelpItem kKeys[] = {
    {"Escape", "end the show"},
    {"q", "a new random number of divisions", "A new random number of divisions (4 to 16)."},
    {"a / s", "two divisions fewer / more", "Two divisions fewer (down to 4) / more (up to 18)."},
    {"d", "reverse the turning direction"},
    {"f / g / h", "turn counter-clockwise / clockwise / stop turning"},
    {"z", "a new random colour"},
    {"x c v b n m w e r t y u i o p", "colour 1 to 15"},
    {"1 2 3 4 5 6 7 8 9 0 - =", "grid dimension 2 to 24",
     "Grid dimension 2 to 24: one ring, then 2 x 2 up to 12 x 12 copies."},
};

}  // namespace

extern const ProgramEntry spinkeysEntry{
    .name = kTraits.name,
    .main = &spinkeys,
    .traits = kTraits,
    .about = {
        .version = SPIN_VERSION,
        .label = "Spinkeys",
        .summary = "spinning rings of points on a grid of cells, steered from the keyboard",
        .description = R"(Rings of single points turn, breathe and change their number of points
while the colours slide, repeated on a grid of up to twelve by twelve cells.
From the keyboard the rings can be given more or fewer points, another
direction, colour or grid; under the screen saver daemon they run on their
own.)",
        .sharedOptions = kSharedOptions,
        .options = {},
        .keys = kKeys,
        .daemonSwitches = {},
    }};

const ProgramTraits& spinkeysTraits() {
  return kTraits;
}

void spinkeys(Platform& platform) {
  runSaverWith<KeyControl>(platform, kTraits);
}

}  // namespace spin
