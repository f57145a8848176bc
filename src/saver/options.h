// What the command tail selected for every program.
#pragma once

#include <string_view>

namespace spin {

struct SaverOptions {
  bool showHelp = false;
  bool colourSliding = true;
  bool skipIntro = false;
};

// Independent substring searches of the command tail.
SaverOptions parseOptions(std::string_view commandTail);

}  // namespace spin
