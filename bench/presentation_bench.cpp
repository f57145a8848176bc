// The presentation step of one frame, after the engine drew it: what a
// window (1280 x 960, twice the picture) and a terminal (200 x 60) do to
// show it. The engine's own frame is not timed.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "hosts/screen/change_tracker.h"
#include "hosts/screen/picture_writer.h"
#include "hosts/screen/presentation_policy.h"
#include "hosts/screen/screen_fit.h"
#include "hosts/terminal/cell_grid.h"
#include "hosts/terminal/terminal_picture.h"
#include "running_show.h"

namespace spin {
namespace {

std::array<std::uint32_t, 16> colourPixels(const EmulatedDisplay& display) {
  const auto palette = display.shownPalette();
  std::array<std::uint32_t, 16> colours{};
  for (std::size_t i = 0; i < 16; ++i) {
    colours[i] =
        std::uint32_t{palette[i].r} << 16 | std::uint32_t{palette[i].g} << 8 | palette[i].b;
  }
  return colours;
}

// What the window host does for a frame, into a buffer of the window's
// size; wholeEveryTime: the picture written whole each frame, as before
// changes were tracked.
void windowFrame(benchmark::State& state, ShowKind show, bool wholeEveryTime) {
  RunningShow running(show);
  const ScreenFit fit = fitScreen(1280, 960, running.display().width(), running.display().height());
  std::vector<std::uint32_t> window(static_cast<std::size_t>(1280) * 960);
  auto* out = reinterpret_cast<std::uint8_t*>(window.data());
  ChangeTracker changes;
  PresentationPolicy policy;
  PictureWriter writer;
  double rectangles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    running.step();
    state.ResumeTiming();
    const EmulatedDisplay& display = running.display();
    const auto colours = colourPixels(display);
    const Presentation presentation =
        policy.decide(changes.collect(display, colours, wholeEveryTime), changes, false);
    if (presentation == Presentation::kNothing) continue;
    writer.startPicture(colours, policy.keep());
    const IndexPicture picture{display.shownPixels(), display.width(), display.height()};
    const auto write = [&](const FitRect& part) {
      return fit.blendRows ? writer.writeBlended(picture, part, fit.scaleX, 960, out, 1280 * 4)
                           : writer.writeScaled(picture, part, 2, 2, out, 1280 * 4);
    };
    if (presentation == Presentation::kWhole) {
      benchmark::DoNotOptimize(write(picture.whole()));
    } else {
      const std::vector<FitRect>& rects = policy.rects(changes);
      for (const FitRect& part : rects) benchmark::DoNotOptimize(write(part));
      rectangles += static_cast<double>(rects.size());
    }
  }
  state.counters["rectangles"] = benchmark::Counter(rectangles, benchmark::Counter::kAvgIterations);
}

void windowSliding(benchmark::State& state) {
  windowFrame(state, ShowKind::kSliding, false);
}
void windowSlidingWhole(benchmark::State& state) {
  windowFrame(state, ShowKind::kSliding, true);
}
void windowPages(benchmark::State& state) {
  windowFrame(state, ShowKind::kPages, false);
}
void windowGrid24(benchmark::State& state) {
  windowFrame(state, ShowKind::kGrid, false);
}
BENCHMARK(windowSliding);
BENCHMARK(windowSlidingWhole);
BENCHMARK(windowPages);
BENCHMARK(windowGrid24);

// What the window host does for a frame drawn as fills on X11, up to the
// requests: the changed pixels collected as rectangles of one index
// (pictures of more than the window host's limit are counted, and written
// whole into a buffer of the window's size).
void windowFills(benchmark::State& state, ShowKind show) {
  RunningShow running(show);
  ChangeTracker changes;
  PresentationPolicy policy;
  PictureWriter writer;
  std::vector<IndexRun> runs;
  runs.reserve(4096);
  std::vector<std::uint32_t> window(static_cast<std::size_t>(1280) * 960);
  auto* out = reinterpret_cast<std::uint8_t*>(window.data());
  double rectangles = 0, tooMany = 0;
  for (auto _ : state) {
    state.PauseTiming();
    running.step();
    state.ResumeTiming();
    const EmulatedDisplay& display = running.display();
    const auto colours = colourPixels(display);
    const Presentation presentation =
        policy.decide(changes.collect(display, colours, false), changes, false);
    if (presentation == Presentation::kNothing || presentation == Presentation::kWhole) continue;
    writer.startPicture(colours, true);
    const IndexPicture picture{display.shownPixels(), display.width(), display.height()};
    runs.clear();
    if (!writer.collectChanged(picture, changes.blocks(), runs)) {
      ++tooMany;
      // Drawn whole instead, as the window host does after fills.
      writer.startPicture(colours, false);
      benchmark::DoNotOptimize(writer.writeScaled(picture, picture.whole(), 2, 2, out, 1280 * 4));
      continue;
    }
    writer.takeChanged(picture, changes.blocks());
    rectangles += static_cast<double>(runs.size());
  }
  state.counters["rectangles"] = benchmark::Counter(rectangles, benchmark::Counter::kAvgIterations);
  state.counters["too many"] = benchmark::Counter(tooMany, benchmark::Counter::kAvgIterations);
}

void windowFillsSliding(benchmark::State& state) {
  windowFills(state, ShowKind::kSliding);
}
void windowFillsGrid24(benchmark::State& state) {
  windowFills(state, ShowKind::kGrid);
}
BENCHMARK(windowFillsSliding);
BENCHMARK(windowFillsGrid24);

// What the terminal host does for a frame: the cells composed and the
// output that turns the grid shown into this one, at the depth given (a
// terminal in tmux has 256 colours).
void terminalFrame(benchmark::State& state, ShowKind show,
                   ColourDepth depth = ColourDepth::kDirect) {
  RunningShow running(show);
  TerminalPicture picture;
  CellGrid shown;
  std::string output;
  output.reserve(1 << 20);
  double bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    running.step();
    state.ResumeTiming();
    const CellGrid& next = picture.compose(running.display(), 200, 60, depth);
    const bool whole = shown.columns() != next.columns();
    output.clear();
    appendChangedCells(shown, next, output, depth, whole ? nullptr : &picture.changedRows());
    for (int row = 0; row < next.rows(); ++row) {
      if (whole) {
        shown = next;
        break;
      }
      if (picture.changedRows()[static_cast<std::size_t>(row)] != 0) shown.copyRow(next, row);
    }
    bytes += static_cast<double>(output.size());
  }
  state.counters["bytes"] = benchmark::Counter(bytes, benchmark::Counter::kAvgIterations);
}

void terminalSliding(benchmark::State& state) {
  terminalFrame(state, ShowKind::kSliding);
}
void terminalGrid24(benchmark::State& state) {
  terminalFrame(state, ShowKind::kGrid);
}
void terminalSliding256(benchmark::State& state) {
  terminalFrame(state, ShowKind::kSliding, ColourDepth::k256);
}
void terminalGrid24At256(benchmark::State& state) {
  terminalFrame(state, ShowKind::kGrid, ColourDepth::k256);
}
BENCHMARK(terminalSliding);
BENCHMARK(terminalGrid24);
BENCHMARK(terminalSliding256);
BENCHMARK(terminalGrid24At256);

}  // namespace
}  // namespace spin
