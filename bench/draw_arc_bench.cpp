// One point of a ring per call, as the ring drawing issues them.
#include <benchmark/benchmark.h>

#include "machine/display/emulated_display.h"

namespace spin {
namespace {

// Same centre, a new angle on every call: the single-ring programs.
void BM_DrawArcNewAngle(benchmark::State& state) {
  EmulatedDisplay display;
  display.setMode(12, 0, 0);
  display.defineWindow(-410, -410, 410, 410);
  float angle = 0;
  for (auto _ : state) {
    display.drawArc(0, 0, angle, angle, 241, 7);
    angle += 0.37f;
    if (angle > 6.28f) angle -= 6.28f;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawArcNewAngle);

// One angle over a 13 x 13 grid of centres, the window set before each
// step: the grid program at its largest.
void BM_DrawArcGrid(benchmark::State& state) {
  EmulatedDisplay display;
  display.setMode(9, 1, 0);
  const double cell = 820.0 / 24;
  float angle = 0;
  for (auto _ : state) {
    display.defineWindow(-410, -410, 410, 410);
    for (double x = -410; x <= 410; x += 2 * cell) {
      for (double y = -410; y <= 410; y += 2 * cell) {
        display.drawArc(static_cast<float>(x + cell), static_cast<float>(y + cell), angle, angle,
                        200, 5);
      }
    }
    angle += 0.37f;
    if (angle > 6.28f) angle -= 6.28f;
  }
  state.SetItemsProcessed(state.iterations() * 13 * 13);
}
BENCHMARK(BM_DrawArcGrid);

}  // namespace
}  // namespace spin
