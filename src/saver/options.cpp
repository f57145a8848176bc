/*
 * Reads the switches by searching the command tail, lower-cased for the letters; finding -s turns
 * colour sliding off.
 */
#include "saver/options.h"

#include "services/text.h"

namespace spin {

SaverOptions parseOptions(std::string_view commandTail) {
  const std::string lower = lowerCase(commandTail);
  SaverOptions options;
  options.showHelp = find(commandTail, "?") > 0;
  options.colourSliding = find(lower, "-s") == 0;
  options.skipIntro = find(lower, "-i") > 0;
  return options;
}

}  // namespace spin
