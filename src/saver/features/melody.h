// The background melody: random tunes, one short note per frame, when the
// command tail asks for it with "-m".
#pragma once

#include <string>
#include <string_view>

#include "saver/feature.h"
#include "services/numeric.h"

namespace spin {

class Melody final : public Feature {
 public:
  // Reads the option and sets up the background music.
  void afterIntro(SaverRun& run) override;
  // A key stops the show at once, else the melody takes its step.
  bool atFrameEnd(SaverRun& run) override;

  // Whether a command tail asks for the melody.
  static bool requested(std::string_view commandTail);
  // The next half step of the tune; sounds the column's note if any.
  void melodyStep(SaverRun& run);

  bool playing = false;
  double stepCounter = 0.0;
  Int16 tuneNumber = 0;
  std::string noteText;
};

}  // namespace spin
