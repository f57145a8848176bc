// The command line: any arguments give a command tail in capitals without
// leading blanks, and options found the same whatever the case.
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "saver/options.h"
#include "services/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  spin::fuzz::Input input(data, size);
  std::vector<std::string> arguments;
  while (!input.empty()) arguments.emplace_back(input.text());
  const std::string tail = spin::commandTailOf(arguments);
  if (!tail.empty() && tail.front() == ' ') std::abort();
  for (const char c : tail) {
    if (c >= 'a' && c <= 'z') std::abort();
  }
  const spin::SaverOptions options = spin::parseOptions(tail);
  const spin::SaverOptions lowered = spin::parseOptions(spin::lowerCase(tail));
  if (lowered.showHelp != options.showHelp || lowered.skipIntro != options.skipIntro ||
      lowered.colourSliding != options.colourSliding) {
    std::abort();
  }
  return 0;
}
