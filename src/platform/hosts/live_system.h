// Command line and program end of the live hosts.
#pragma once

#include <string>

#include "platform/system.h"
#include "platform/tone_sink.h"

namespace spin {

class LiveSystem final : public System {
 public:
  LiveSystem(int argc, const char* const* argv, ToneSink& music);

  std::string commandTail() override { return tail_; }
  // The host's finish puts the screen back; here only the music stops.
  [[noreturn]] void endProgram() override;

 private:
  std::string tail_;
  ToneSink& music_;
};

}  // namespace spin
