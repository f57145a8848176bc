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

}  // namespace

const ProgramTraits& spinpaceTraits() {
  return kTraits;
}

void spinpace(Platform& platform) {
  runSaverWith<ClockPacing>(platform, kTraits);
}

}  // namespace spin
