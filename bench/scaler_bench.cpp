// The palette scaler at the screen sizes people have: a whole picture
// (a mode change, a resize), and one frame of a running show (one ring
// drawn, one erased, and in the sliding show the blocks of the slid
// colours), or of the busiest: spinkeys with 18 divisions on a grid of
// 12 x 12 rings. The engine's own frame is not timed. The row writers on
// their own: every output row of the busiest picture, with the vector code
// or the portable one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "hosts/screen/change_tracker.h"
#include "hosts/screen/palette_scaler.h"
#include "hosts/screen/two_tap_rows.h"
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
  double rects = 0, covered = 0, marked = 0;
  std::span<const FitRect> parts;
  // The last picture's parts and marked blocks, counted untimed.
  const auto count = [&] {
    for (const FitRect& r : parts) {
      ++rects;
      covered += static_cast<double>(r.w) * r.h;
    }
    marked += static_cast<double>(std::count_if(tracker.blocks().begin(), tracker.blocks().end(),
                                                [](std::uint8_t block) { return block != 0; }));
  };
  for (auto _ : state) {
    state.PauseTiming();
    if (!parts.empty()) count();
    show.step();
    state.ResumeTiming();
    colours = packedColours(display.shownPalette());
    tracker.collect(display, colours, whole);
    const std::uint8_t* blocks = tracker.whole() ? nullptr : tracker.blocks().data();
    parts = scaler.convert(display.shownPixels(), colours, blocks, pixels.data(), area.w);
    benchmark::DoNotOptimize(pixels.data());
  }
  count();
  state.counters["rects"] = benchmark::Counter(rects, benchmark::Counter::kAvgIterations);
  // The share of the blocks the display marked as maybe changed.
  state.counters["marked%"] =
      benchmark::Counter(100 * marked / static_cast<double>(tracker.blocks().size()),
                         benchmark::Counter::kAvgIterations);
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

// range(0), range(1): the 4:3 area; range(2): 1 smooth, else sharp;
// range(3): 1 the vector code.
void rowsWhole(benchmark::State& state) {
  RunningShow show(ShowKind::kGrid);
  const EmulatedDisplay& display = show.display();
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  AxisTaps columns, rowTaps;
  if (state.range(2) == 1) {
    columns.makeSmooth(kScreenWidth, width);
    rowTaps.makeSmooth(display.height(), height);
  } else {
    columns.makeSharp(kScreenWidth, width);
    rowTaps.makeSharp(display.height(), height);
  }
  TwoTapRows rows;
  if (!rows.prepare(columns, rowTaps) ||
      rows.useVectorCode(state.range(3) == 1) != (state.range(3) == 1)) {
    state.SkipWithError("no such row writer here");
    return;
  }
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  const auto colours = packedColours(display.shownPalette());
  const std::uint8_t* indices = display.shownPixels();
  for (auto _ : state) {
    for (int y = 0; y < height; ++y) {
      const TwoTapRows::Tap tap = rows.row(y);
      const std::uint8_t* source = indices + static_cast<std::size_t>(tap.first) * kScreenWidth;
      std::uint32_t* out = pixels.data() + static_cast<std::size_t>(y) * width;
      if (tap.share == 0) {
        rows.writeOneRow(source, colours, 0, width, out);
      } else {
        rows.writeTwoRowsByColumns(source, tap.share, colours, 0, width, out);
      }
    }
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(rowsWhole)
    ->ArgsProduct({{1024}, {768}, {0, 1}, {0, 1}})
    ->ArgsProduct({{2880}, {2160}, {0, 1}, {0, 1}})
    ->ArgNames({"w", "h", "smooth", "vector"})
    ->Unit(benchmark::kMicrosecond);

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
