// What the command tail selected.
#pragma once

#include <string_view>

#include "services/numeric.h"

namespace spin {

struct SaverOptions {
  Int16 showHelp = 0;
  Int16 colourSliding = 1;
  Int16 skipIntro = 0;
  Int16 melody = 0;  // read only by programs that have the melody
};

// Four independent substring searches of the command tail.
SaverOptions parseOptions(std::string_view commandTail);

}  // namespace spin
