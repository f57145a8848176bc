#include "saver/features/key_control.h"

#include <string_view>

#include "saver/head_update.h"
#include "saver/random_draw.h"
#include "saver/saver_run.h"

namespace spin {
namespace {

constexpr Int16 kFewestDivisions = 4;
constexpr Int16 kMostDivisions = 18;
constexpr Int16 kDivisionStep = 2;
constexpr Single kSpeedChoices = 10.0f;

// Position in each text is the value: colour i + 1, dimension 2 (i + 1).
constexpr std::string_view kColourKeys = "xcvbnmwertyuiop";
constexpr std::string_view kDimensionKeys = "1234567890-=";
// The keys after whose own effect a stopped rotation starts again.
constexpr std::string_view kRestartKeys = "qasdfg";

// The key of the frame when it is one character; an extended key (two
// characters) or no key gives 0, which no table holds.
char frameChar(const SaverRun& run) {
  return run.frameKey.size() == 1 ? run.frameKey[0] : '\0';
}

bool isKey(const SaverRun& run, char key) {
  return frameChar(run) == key;
}

// Index of the frame's key in a table of keys, or -1.
int indexIn(const SaverRun& run, std::string_view keys) {
  const char key = frameChar(run);
  if (key == '\0') return -1;
  const std::size_t at = keys.find(key);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

}  // namespace

bool KeyControl::opensDivisionGate(const SaverRun& run) const {
  return isKey(run, 'q');
}

// "a" and "s" step from the previous ring, so they win over R3 even when its
// draw opened the gate.
void KeyControl::afterDivisions(SaverRun& run) {
  TrailEntry& head = run.trail.entries[0];
  const Int16 previous = run.trail.entries[1].divisions;
  if (isKey(run, 'a')) {
    const auto fewer = static_cast<Int16>(previous - kDivisionStep);
    head.divisions = fewer < kFewestDivisions ? kFewestDivisions : fewer;
  }
  if (isKey(run, 's')) {
    const auto more = static_cast<Int16>(previous + kDivisionStep);
    head.divisions = more > kMostDivisions ? kMostDivisions : more;
  }
}

bool KeyControl::flipsDirection(const SaverRun& run) const {
  return isKey(run, 'd');
}

void KeyControl::afterDirection(SaverRun& run) {
  if (isKey(run, 'f')) run.motion.reversed = 0;
  if (isKey(run, 'g')) run.motion.reversed = 1;
  // Only an exact stop restarts: the tiny speed of d = 9 is not one.
  if (indexIn(run, kRestartKeys) >= 0 && run.motion.speed == 0.0f) {
    run.motion.speed = speedForDraw(drawFrom(kSpeedChoices, run.platform.random.nextRandom()));
  }
}

bool KeyControl::opensColourGates(const SaverRun& run) const {
  return isKey(run, 'z');
}

// The dimension reaches the head through R1, so it shows one frame later.
void KeyControl::afterColour(SaverRun& run) {
  if (const int colour = indexIn(run, kColourKeys); colour >= 0) {
    run.motion.colour = static_cast<Int16>(colour + 1);
  }
  if (const int dimension = indexIn(run, kDimensionKeys); dimension >= 0) {
    run.motion.gridDimension = static_cast<Int16>(2 * (dimension + 1));
  }
}

void KeyControl::beforeAngleStep(SaverRun& run) {
  if (isKey(run, 'h')) run.motion.speed = 0.0f;
}

}  // namespace spin
