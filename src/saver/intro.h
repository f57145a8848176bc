// The still intro screen before the show.
#pragma once

#include "saver/saver_run.h"

namespace spin {

void showIntro(SaverRun& run);

}  // namespace spin
