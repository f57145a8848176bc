#include "saver/options.h"

#include "services/text.h"

namespace spin {

SaverOptions parseOptions(std::string_view commandTail) {
  const std::string lower = lowerCase(commandTail);
  SaverOptions options;
  options.showHelp = find(commandTail, "?") > 0 ? 1 : 0;
  options.colourSliding = find(lower, "-s") > 0 ? 0 : 1;
  options.skipIntro = find(lower, "-i") > 0 ? 1 : 0;
  options.melody = find(lower, "-m") > 0 ? 1 : 0;
  return options;
}

}  // namespace spin
