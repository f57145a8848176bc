#include "saver/slide_table.h"

#include <cstdint>

#include "saver/feature.h"
#include "saver/saver_run.h"

namespace spin {
namespace {

constexpr std::array<std::array<Int16, 3>, 15> kStartLevels = {{
    {46, 4, 4},
    {2, 40, 2},
    {30, 20, 1},
    {2, 2, 39},
    {42, 2, 37},
    {2, 23, 63},
    {39, 39, 39},
    {20, 20, 20},
    {63, 22, 22},
    {5, 60, 5},
    {57, 57, 2},
    {2, 2, 63},
    {58, 5, 58},
    {9, 61, 62},
    {63, 63, 63},
}};

// A level turns down above 58 and up below 5, so with steps of at most 2
// it stays within 3..60 once it has turned (the start values lie in 1..63).
constexpr Int16 kTurnDownAbove = 58;
constexpr Int16 kTurnUpBelow = 5;
constexpr double kStepScale = 2.0;

Int16 slideLevel(Int16 level, bool& falling, Single r) {
  if (level > kTurnDownAbove) falling = true;
  if (level < kTurnUpBelow) falling = false;
  const double step = kStepScale * static_cast<double>(r);
  return toInt16(falling ? level - step : level + step);
}

std::int32_t paletteColour(const std::array<Int16, 3>& rgb) {
  return std::int32_t{rgb[0]} + 256 * std::int32_t{rgb[1]} + 65536 * std::int32_t{rgb[2]};
}

}  // namespace

void resetSlideTable(SaverRun& run) {
  run.slide.level = kStartLevels;
  for (auto& flags : run.slide.falling) flags = {false, false, false};
}

void stepSlideTable(SaverRun& run) {
  Platform& platform = run.platform;
  const bool stopsOnKey = run.feature.anyKeyStopsTheShow();
  for (std::size_t a = 0; a < run.slide.level.size(); ++a) {
    auto& levels = run.slide.level[a];
    for (std::size_t c = 0; c < levels.size(); ++c) {
      levels[c] = slideLevel(levels[c], run.slide.falling[a][c], platform.random.nextRandom());
      // A key leaves the rest of the palette as the last frame had it.
      if (stopsOnKey && keyStopsTheShow(run)) return;
    }
    platform.display.setPaletteEntry(static_cast<int>(a) + 1, paletteColour(levels));
  }
}

}  // namespace spin
