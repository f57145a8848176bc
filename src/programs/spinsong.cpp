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

}  // namespace

const ProgramTraits& spinsongTraits() {
  return kTraits;
}

void spinsong(Platform& platform) {
  runSaverWith<Melody>(platform, kTraits);
}

}  // namespace spin
