/*
 * Builds the command tail from the run's arguments, and ends a run by silencing the music and
 * throwing ProgramExit, which runOnHost catches.
 */
#include "platform/hosts/headless/headless_system.h"

#include "platform/errors.h"
#include "platform/text.h"

namespace spin {

HeadlessSystem::HeadlessSystem(const std::vector<std::string>& arguments, ToneSink& music)
    : music_(music) {
  // commandTailOf takes an argv, so a placeholder fills the program's own slot.
  std::vector<const char*> argv{"program"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  commandTail_ = commandTailOf(static_cast<int>(argv.size()), argv.data());
}

void HeadlessSystem::endProgram() {
  music_.silence();
  throw ProgramExit{0};
}

}  // namespace spin
