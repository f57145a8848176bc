// The command line: any arguments give a command tail and options that are
// flags, found the same whatever the case the user typed.
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "saver/options.h"
#include "services/text.h"

namespace {

bool isFlag(spin::Int16 value) {
  return value == 0 || value == 1;
}

}  // namespace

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
  if (!isFlag(options.showHelp) || !isFlag(options.colourSliding) || !isFlag(options.skipIntro) ||
      !isFlag(options.melody)) {
    std::abort();
  }
  const spin::SaverOptions lowered = spin::parseOptions(spin::lowerCase(tail));
  if (lowered.showHelp != options.showHelp || lowered.skipIntro != options.skipIntro ||
      lowered.colourSliding != options.colourSliding || lowered.melody != options.melody) {
    std::abort();
  }
  return 0;
}
