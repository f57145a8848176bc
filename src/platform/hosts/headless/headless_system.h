// Command line and program end of a headless run.
#pragma once

#include <string>
#include <vector>

#include "platform/system.h"
#include "platform/tone_sink.h"

namespace spin {

class HeadlessSystem final : public System {
 public:
  HeadlessSystem(const std::vector<std::string>& arguments, ToneSink& music);

  std::string commandTail() override { return commandTail_; }
  // The display is returned to the text mode by the host's finish.
  [[noreturn]] void endProgram() override;

 private:
  std::string commandTail_;
  ToneSink& music_;
};

}  // namespace spin
