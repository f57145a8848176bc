// Display set-up and the banner screens before and after the show.
#pragma once

#include <string>
#include <string_view>

#include "saver/saver_run.h"

namespace spin {

// The text centred in 80 columns: (80 - length) div 2 blanks before it,
// the rest after it.
std::string centredBanner(std::string_view text);

void showBanner(SaverRun& run, std::string_view bannerText);
void showHelpScreen(SaverRun& run);
void setUpDisplay(SaverRun& run);
void showExitScreen(SaverRun& run);

}  // namespace spin
