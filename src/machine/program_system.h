// Command line and program end, the same on every host: the host's finish
// puts the screen back, so ending the program only stops the music.
#pragma once

#include <string>

#include "machine/sound/tone_sink.h"
#include "services/system.h"

namespace spin {

class ProgramSystem final : public System {
 public:
  ProgramSystem(std::string commandTail, ToneSink& music)
      : commandTail_(std::move(commandTail)), music_(music) {}

  std::string commandTail() override { return commandTail_; }
  [[noreturn]] void endProgram() override;

 private:
  std::string commandTail_;
  ToneSink& music_;
};

}  // namespace spin
