// The still intro screen before the show.
#pragma once

#include "frame/saver_run.h"

namespace spin {

void showIntro(SaverRun& run);

}  // namespace spin
