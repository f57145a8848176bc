// Frame rate of the show on the headless host, tracing off.
#include <benchmark/benchmark.h>

#include "hosts/headless/headless_host.h"
#include "programs/programs.h"
#include "saver/features/key_control.h"
#include "saver/features/melody.h"
#include "saver/frame_loop.h"
#include "saver/saver_run.h"
#include "saver/screens.h"
#include "saver/slide_table.h"

namespace spin {
namespace {

HeadlessSettings benchSettings() {
  HeadlessSettings settings;
  settings.until = 1e12;  // never ends the run from the host's side
  return settings;
}

// A run set up as the start-up would leave it, with colour sliding on and
// the program's own feature (the melody not asked for).
template <class ProgramFeature>
struct BenchRun {
  explicit BenchRun(const ProgramTraits& traits)
      : host(benchSettings()), run(host.platform(), traits, feature) {
    setUpDisplay(run);
    feature.afterIntro(run);
    initTrail(run);
    resetSlideTable(run);
  }
  HeadlessHost host;
  ProgramFeature feature;
  SaverRun run;
};

void spinsongFrame(benchmark::State& state) {
  BenchRun<Melody> bench(spinsongTraits());
  for (auto _ : state) benchmark::DoNotOptimize(runOneFrame(bench.run));
}
BENCHMARK(spinsongFrame);

// 18 divisions on grid dimension 24 for both the head and the erased ring:
// 19 steps times 169 cells, twice.
void spinkeysCostliestFrame(benchmark::State& state) {
  BenchRun<KeyControl> bench(spinkeysTraits());
  SaverRun& run = bench.run;
  run.motion.gridDimension = 24;
  for (TrailEntry& entry : run.trail.entries) entry = TrailEntry{18, 120, 1.0, 24};
  const std::size_t beforeLast = static_cast<std::size_t>(run.trail.lastIndex() - 1);
  for (auto _ : state) {
    // Kept costliest even when the divisions gate opens.
    run.trail.entries[0].divisions = 18;
    run.trail.entries[beforeLast].divisions = 18;
    benchmark::DoNotOptimize(runOneFrame(run));
  }
  state.counters["points"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * 2 * 19 * 169, benchmark::Counter::kIsRate);
}
BENCHMARK(spinkeysCostliestFrame);

}  // namespace
}  // namespace spin
