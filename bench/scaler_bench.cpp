// The palette scaler at the screen sizes people have: a whole picture
// (a mode change, a resize), and one frame of a running show (one ring
// drawn, one erased, and in the sliding show the blocks of the slid
// colours), or of the busiest: spinkeys with 18 divisions on a grid of
// 12 x 12 rings. The engine's own frame is not timed.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "hosts/screen/change_tracker.h"
#include "hosts/screen/palette_scaler.h"
#include "running_show.h"

namespace spin {
namespace {

// range(0), range(1): the output size; range(2): the show's kind.
void scaleFrame(benchmark::State& state, ScaleMode mode, bool whole) {
  RunningShow show(static_cast<ShowKind>(state.range(2)));
  const EmulatedDisplay& display = show.display();
  PaletteScaler scaler;
  scaler.prepare(mode, display.height(), static_cast<int>(state.range(0)),
                 static_cast<int>(state.range(1)));
  const FitRect area = scaler.area();
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(area.w) * area.h);
  // What changed, as the screens work it out.
  ChangeTracker tracker;
  auto colours = packedColours(display.shownPalette());
  tracker.collect(display, colours, true);
  scaler.convert(display.shownPixels(), colours, nullptr, pixels.data(), area.w);
  double rects = 0, covered = 0;
  for (auto _ : state) {
    state.PauseTiming();
    show.step();
    state.ResumeTiming();
    colours = packedColours(display.shownPalette());
    tracker.collect(display, colours, whole);
    const std::uint8_t* marked = tracker.whole() ? nullptr : tracker.blocks().data();
    for (const FitRect& r :
         scaler.convert(display.shownPixels(), colours, marked, pixels.data(), area.w)) {
      ++rects;
      covered += static_cast<double>(r.w) * r.h;
    }
    benchmark::DoNotOptimize(pixels.data());
  }
  state.counters["rects"] = benchmark::Counter(rects, benchmark::Counter::kAvgIterations);
  state.counters["area%"] = benchmark::Counter(
      100 * covered / (static_cast<double>(area.w) * area.h), benchmark::Counter::kAvgIterations);
}

void sharpWhole(benchmark::State& state) {
  scaleFrame(state, ScaleMode::kSharp, true);
}
void sharpFrame(benchmark::State& state) {
  scaleFrame(state, ScaleMode::kSharp, false);
}
void smoothWhole(benchmark::State& state) {
  scaleFrame(state, ScaleMode::kSmooth, true);
}
void smoothFrame(benchmark::State& state) {
  scaleFrame(state, ScaleMode::kSmooth, false);
}
void wholeFactorFrame(benchmark::State& state) {
  scaleFrame(state, ScaleMode::kWhole, false);
}

// Sizes of screens people have; the last argument: 0 pages (-s), 1
// sliding, 2 the grid.
void screenSizes(benchmark::internal::Benchmark* b) {
  for (const auto& [w, h] : {std::pair{1366, 768}, std::pair{1920, 1080}, std::pair{2256, 1504},
                             std::pair{3840, 2160}}) {
    b->Args({w, h, 0});
    b->Args({w, h, 1});
    b->Args({w, h, 2});
  }
  b->ArgNames({"w", "h", "show"})->Unit(benchmark::kMicrosecond);
}
BENCHMARK(sharpWhole)->Apply(screenSizes);
BENCHMARK(sharpFrame)->Apply(screenSizes)->Iterations(2000);
BENCHMARK(smoothWhole)->Apply(screenSizes);
BENCHMARK(smoothFrame)->Apply(screenSizes);
BENCHMARK(wholeFactorFrame)->Apply(screenSizes);

}  // namespace
}  // namespace spin
