#include "saver/features/key_control.h"

#include <string_view>

#include "saver/head_update.h"
#include "saver/random_draw.h"
#include "saver/saver_run.h"
#include "services/text.h"

namespace spin {
namespace {

constexpr Int16 kFewestDivisions = 4;
constexpr Int16 kMostDivisions = 18;
constexpr Int16 kDivisionStep = 2;
constexpr Single kSpeedChoices = 10.0f;
constexpr int kEscape = 27;

// Position in each text is the value: colour i + 1, dimension 2 (i + 1).
constexpr std::string_view kColourKeys = "xcvbnmwertyuiop";
constexpr std::string_view kDimensionKeys = "1234567890-=";
// The keys after whose own effect a stopped rotation starts again.
constexpr std::string_view kRestartKeys = "qasdfg";

// The key of the frame when it is one character; an extended key (two
// characters) or no key gives 0, which no table holds.
char frameChar(std::string_view key) {
  return key.size() == 1 ? key[0] : '\0';
}

// Index of the frame's key in a table of keys, or -1.
int indexIn(std::string_view key, std::string_view keys) {
  const char c = frameChar(key);
  if (c == '\0') return -1;
  const std::size_t at = keys.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

}  // namespace

bool KeyControl::opensDivisionGate(const SaverRun&) const {
  return frameChar(frameKey) == 'q';
}

// "a" and "s" step from the previous ring, so they win over the division
// step even when its draw opened the gate.
void KeyControl::afterDivisionStep(SaverRun& run) {
  TrailEntry& head = run.trail.entries[0];
  const Int16 previous = run.trail.entries[1].divisions;
  const char key = frameChar(frameKey);
  if (key == 'a') {
    const auto fewer = static_cast<Int16>(previous - kDivisionStep);
    head.divisions = fewer < kFewestDivisions ? kFewestDivisions : fewer;
  }
  if (key == 's') {
    const auto more = static_cast<Int16>(previous + kDivisionStep);
    head.divisions = more > kMostDivisions ? kMostDivisions : more;
  }
}

bool KeyControl::flipsDirection(const SaverRun&) const {
  return frameChar(frameKey) == 'd';
}

void KeyControl::afterDirectionStep(SaverRun& run) {
  const char key = frameChar(frameKey);
  if (key == 'f') run.motion.reversed = false;
  if (key == 'g') run.motion.reversed = true;
  // Only an exact stop restarts: the tiny speed of d = 9 is not one.
  if (indexIn(frameKey, kRestartKeys) >= 0 && run.motion.speed == 0.0f) {
    run.motion.speed = speedForDraw(drawFrom(kSpeedChoices, run.platform.random.nextRandom()));
  }
}

bool KeyControl::opensColourGates(const SaverRun&) const {
  return frameChar(frameKey) == 'z';
}

// The head took its dimension at the start of the update, so a new one
// shows from the next frame on.
void KeyControl::afterColourChange(SaverRun& run) {
  if (const int colour = indexIn(frameKey, kColourKeys); colour >= 0) {
    run.motion.colour = static_cast<Int16>(colour + 1);
  }
  if (const int dimension = indexIn(frameKey, kDimensionKeys); dimension >= 0) {
    run.motion.gridDimension = static_cast<Int16>(2 * (dimension + 1));
  }
}

void KeyControl::afterSlideStep(SaverRun& run) {
  if (frameChar(frameKey) == 'h') run.motion.speed = 0.0f;
}

bool KeyControl::atFrameEnd(SaverRun& run) {
  frameKey.clear();
  frameKey = lowerCase(run.platform.keyboard.pollKey());
  return frameKey != character(kEscape);
}

}  // namespace spin
