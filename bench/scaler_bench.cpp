// The palette scaler at the screen sizes people have: a whole picture
// (a mode change, a resize), and one frame of a running show (one ring
// drawn, one erased, and in the sliding show the blocks of the slid
// colours). The engine's own frame is not timed.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "hosts/screen/change_tracker.h"
#include "hosts/screen/palette_scaler.h"
#include "programs/programs.h"
#include "saver/features/melody.h"
#include "saver/frame_loop.h"
#include "saver/saver_run.h"
#include "saver/screens.h"
#include "saver/slide_table.h"

namespace spin {
namespace {

// spinsong past its first trail's length, so rings are also erased.
struct Show {
  explicit Show(bool sliding) : host(settings()), run(host.platform(), spinsongTraits(), melody) {
    run.options.colourSliding = sliding ? 1 : 0;
    setUpDisplay(run);
    run.feature.afterIntro(run);
    initTrail(run);
    if (sliding) resetSlideTable(run);
    for (int frame = 0; frame < 450; ++frame) runOneFrame(run);
  }
  static HeadlessSettings settings() {
    HeadlessSettings s;
    s.until = 1e12;
    return s;
  }
  HeadlessHost host;
  Melody melody;
  SaverRun run;
};

// range(0), range(1): the output size; range(2): 1 for the sliding show.
void scaleFrame(benchmark::State& state, ScaleMode mode, bool whole) {
  Show show(state.range(2) != 0);
  const EmulatedDisplay& display = show.host.display();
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
    runOneFrame(show.run);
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

// Sizes of screens people have; the last argument: 0 pages (-s), 1 sliding.
void screenSizes(benchmark::internal::Benchmark* b) {
  for (const auto& [w, h] : {std::pair{1366, 768}, std::pair{1920, 1080}, std::pair{2256, 1504},
                             std::pair{3840, 2160}}) {
    b->Args({w, h, 0});
    b->Args({w, h, 1});
  }
  b->ArgNames({"w", "h", "sliding"})->Unit(benchmark::kMicrosecond);
}
BENCHMARK(sharpWhole)->Apply(screenSizes);
BENCHMARK(sharpFrame)->Apply(screenSizes);
BENCHMARK(smoothWhole)->Apply(screenSizes);
BENCHMARK(smoothFrame)->Apply(screenSizes);

}  // namespace
}  // namespace spin
