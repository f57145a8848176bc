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

// The trail must hold at least two entries, because KeyControl::afterDivisionStep sets entry 0
// from the divisions of entry 1. The year line also fills {{year}}, as 2001.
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

// Names joined by " / " are set apart in the manual page, and an item without a third text gets
// its sentence from the second. The colour and grid keys stand in the order of KeyControl's
// tables, where the position gives the value: "1" is at 0 and gives 2 x 1 = 2, "=" is at 11 and
// gives 2 x 12 = 24.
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

// The daemon's settings for the keys that never reach the program there:
// each option presses its keys once the show has started. The first option
// of each is how the show starts by itself. Divisions go down to the
// fewest first (seven times "a"), so the count does not depend on where
// they stood.
constexpr DaemonOption kGridOptions[] = {
    {"grid1", "Grid: one ring", ""},
    {"grid2", "Grid: 2 x 2 rings", "--keys 2"},
    {"grid3", "Grid: 3 x 3 rings", "--keys 3"},
    {"grid4", "Grid: 4 x 4 rings", "--keys 4"},
    {"grid5", "Grid: 5 x 5 rings", "--keys 5"},
    {"grid6", "Grid: 6 x 6 rings", "--keys 6"},
    {"grid7", "Grid: 7 x 7 rings", "--keys 7"},
    {"grid8", "Grid: 8 x 8 rings", "--keys 8"},
    {"grid9", "Grid: 9 x 9 rings", "--keys 9"},
    {"grid10", "Grid: 10 x 10 rings", "--keys 0"},
    {"grid11", "Grid: 11 x 11 rings", "--keys -"},
    {"grid12", "Grid: 12 x 12 rings", "--keys ="},
};
// Each "a" takes 2 off and stops at 4, so seven of them bring even the highest count down: 18 - 14
// = 4. Each "s" then adds 2, as in "aaaaaaasss": 4 + 3 x 2 = 10.
constexpr DaemonOption kDivisionOptions[] = {
    {"divisions4", "Divisions: 4", ""},
    {"divisions6", "Divisions: 6", "--keys aaaaaaas"},
    {"divisions8", "Divisions: 8", "--keys aaaaaaass"},
    {"divisions10", "Divisions: 10", "--keys aaaaaaasss"},
    {"divisions12", "Divisions: 12", "--keys aaaaaaassss"},
    {"divisions14", "Divisions: 14", "--keys aaaaaaasssss"},
    {"divisions16", "Divisions: 16", "--keys aaaaaaassssss"},
    {"divisions18", "Divisions: 18", "--keys aaaaaaasssssss"},
    {"divisionsrandom", "Divisions: random", "--keys q"},
};
// After the divisions: their keys would start a stopped turning again.
constexpr DaemonOption kTurningOptions[] = {
    {"counterclockwise", "Turning: counter-clockwise", ""},
    {"clockwise", "Turning: clockwise", "--keys g"},
    {"still", "Turning: none", "--keys h"},
};
// A colour is its key's place in kColourKeys, counted from 1: "x" is 1, "m" 6, "e" 8 and "p" 15;
// "w" would be 7, which the first option covers without a key. None of these keys is in
// kRestartKeys, so they leave a stopped rotation still.
constexpr DaemonOption kColourOptions[] = {
    {"colour7", "Colour: 7", ""},           {"colour1", "Colour: 1", "--keys x"},
    {"colour2", "Colour: 2", "--keys c"},   {"colour3", "Colour: 3", "--keys v"},
    {"colour4", "Colour: 4", "--keys b"},   {"colour5", "Colour: 5", "--keys n"},
    {"colour6", "Colour: 6", "--keys m"},   {"colour8", "Colour: 8", "--keys e"},
    {"colour9", "Colour: 9", "--keys r"},   {"colour10", "Colour: 10", "--keys t"},
    {"colour11", "Colour: 11", "--keys y"}, {"colour12", "Colour: 12", "--keys u"},
    {"colour13", "Colour: 13", "--keys i"}, {"colour14", "Colour: 14", "--keys o"},
    {"colour15", "Colour: 15", "--keys p"}, {"colourrandom", "Colour: random", "--keys z"},
};
// Turning stays behind divisions: "h" sets the speed to exactly 0, and a later "q", "a" or "s"
// would make afterDirectionStep draw a new one.
constexpr DaemonSelect kDaemonSelects[] = {
    {"grid", kGridOptions},
    {"divisions", kDivisionOptions},
    {"turning", kTurningOptions},
    {"colour", kColourOptions},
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
direction, colour or grid; under the screen saver daemon, whose keys never
reach them, its settings choose the grid, points, turning and colour they
start with.)",
        .sharedOptions = kSharedOptions,
        .options = {},
        .keys = kKeys,
        .daemonSwitches = {},
        .daemonSelects = kDaemonSelects,
    }};

// Returns the object the entry refers to, so both ways lead to the same constants.
const ProgramTraits& spinkeysTraits() {
  return kTraits;
}

// KeyControl makes drawRing repeat the ring on the grid and keeps keys other than Escape from
// ending the show.
void spinkeys(Platform& platform) {
  runSaverWith<KeyControl>(platform, kTraits);
}

}  // namespace spin
