#include "saver/features/melody.h"

#include <array>
#include <cmath>
#include <string_view>

#include "saver/random_draw.h"
#include "saver/saver_run.h"
#include "services/text.h"

namespace spin {
namespace {

constexpr std::string_view kSetUp = "mbmnt250l64";
constexpr Single kTuneChoices = 8.0f;
constexpr double kStepsPerTune = 15.0;
constexpr double kHalfStep = 0.5;

using Tune = std::array<std::string_view, 15>;

constexpr std::array<Tune, 8> kTunes = {{
    {"o1f", "o1f", "o1e", "o1e", "o1e-", "o1e-", "o1d", "o1d", "o1d-", "o1d-", "o1c", "o1c", "o1c",
     "o1c", "o1c"},
    {"o1f", "o1f", "o1e", "o1e", "o1e-", "o1e-", "o1d", "o1d", "o4c", "o4e-", "o4g", "o1c", "o1c",
     "o1c", "o1c"},
    {"o1f", "o1f", "o1e", "o1e", "o1e-", "o1e-", "o1d", "o1d", "o4a-", "o4e-", "o4c", "o1c", "o1c",
     "o1c", "o1c"},
    {"o1f", "o1f", "o1e", "o1e", "o1e-", "o1e-", "o1d", "o1d", "o1d-", "o1d-", "o1c", "o1c", "o4e-",
     "o4g", "o4c"},
    {"o1f", "o1f", "o1e", "o1e", "o4e-", "o4g", "o1d", "o1d", "o4c", "o4e-", "o4g", "o1c", "o4c",
     "o4g", "o1c"},
    {"o1f", "o1f", "o1e", "o1e", "o1e-", "o1e-", "o1d", "o4a-", "o4g", "o4e-", "o4c", "o3a-", "o3g",
     "o3e-", "o3c"},
    {"o4c", "o3g", "o1e", "o1e", "o1e-", "o1e-", "o1d", "o1d", "o1d-", "o1d-", "o1c", "o1c", "o3c",
     "o3g", "o1c"},
    {"o0f", "o0f", "o0e", "o0e", "o0e-", "o0e-", "o0d", "o0d", "o0d-", "o0d-", "o0c", "o0c", "o0c",
     "o0c", "o0c"},
}};

}  // namespace

bool Melody::requested(std::string_view commandTail) {
  return find(lowerCase(commandTail), "-m") > 0;
}

void Melody::afterIntro(SaverRun& run) {
  playing = requested(run.commandTail);
  if (playing) run.platform.music.playMusic(kSetUp);
}

// The step runs even when the slide step took a key: that key ends the
// show only after the whole frame.
bool Melody::atFrameEnd(SaverRun& run) {
  if (keyStopsTheShow(run)) return false;
  if (playing) melodyStep(run);
  return !run.stopRequested;
}

// Each column is chosen on a whole step and repeated on the half step after
// it; the last column of a tune sounds on into the next one.
void Melody::melodyStep(SaverRun& run) {
  stepCounter += kHalfStep;
  if (stepCounter > kStepsPerTune) {
    tuneNumber = static_cast<Int16>(drawFrom(kTuneChoices, run.platform.random.nextRandom()) + 1);
    stepCounter = 0.0;
  }
  const bool wholeStep = stepCounter == std::floor(stepCounter);
  if (tuneNumber >= 1 && tuneNumber <= 8 && wholeStep && stepCounter >= 1.0) {
    const auto tune = static_cast<std::size_t>(tuneNumber - 1);
    const auto column = static_cast<std::size_t>(stepCounter) - 1;
    noteText = kTunes[tune][column];
  }
  if (!noteText.empty()) run.platform.music.playMusic(noteText);
}

}  // namespace spin
