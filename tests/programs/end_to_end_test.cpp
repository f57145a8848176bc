// Whole programs on the headless host: the trace of each run is walked
// frame by frame against what the show implies for its clock readings.
#include <gtest/gtest.h>

#include "hosts/headless/headless_host.h"
#include "programs/programs.h"
#include "saver/reference_rings.h"
#include "saver/trace_reader.h"
#include "services/text.h"

namespace spin::test {
namespace {

// Row a belongs to palette entry a + 1. The columns are in packing order, with weights 1, 256 and
// 65536.
constexpr int kStartLevels[15][3] = {{46, 4, 4},   {2, 40, 2},  {30, 20, 1},  {2, 2, 39},
                                     {42, 2, 37},  {2, 23, 63}, {39, 39, 39}, {20, 20, 20},
                                     {63, 22, 22}, {5, 60, 5},  {57, 57, 2},  {2, 2, 63},
                                     {58, 5, 58},  {9, 61, 62}, {63, 63, 63}};

// How each program ends a frame.
enum class FrameEnd { KeyTestThenMelody, PacingWait, KeyRead };

struct Program {
  ProgramMain main;
  const ProgramTraits& traits;
  FrameEnd frameEnd;
  bool steered;  // rings on a grid, and the slide step leaves the keys alone
};

Program spinsongProgram() {
  return {&spinsong, spinsongTraits(), FrameEnd::KeyTestThenMelody, false};
}
Program spinpaceProgram() {
  return {&spinpace, spinpaceTraits(), FrameEnd::PacingWait, false};
}
Program spinkeysProgram() {
  return {&spinkeys, spinkeysTraits(), FrameEnd::KeyRead, true};
}

// The flags must agree with the arguments, because the checker does not parse those: with "-s" and
// "-m", for instance, sliding has to be false and melody true.
struct Show {
  Program program;
  std::vector<std::string> arguments;
  std::vector<ScriptedKey> keys;
  bool sliding = true;
  bool melody = false;
  bool intro = false;
};

// Walks the trace in step with a model of the show. startUp() goes first and once, then frame()
// until it returns false. Each call is consumed in the order the program made it, while model_,
// level_, falling_ and frameKey_ carry the state from one frame to the next, so a check added out
// of order upsets all that follow.
class ShowChecker {
 public:
  ShowChecker(const Show& show, TraceCursor& trace)
      : show_(show),
        t_(trace),
        model_(show.program.traits.trailLength, show.program.traits.radiusBound,
               show.program.steered) {
    for (int a = 0; a < 15; ++a) {
      for (int c = 0; c < 3; ++c) level_[a][c] = kStartLevels[a][c];
    }
  }

  void startUp() {
    t_.skipTo("set-mode");
    const TraceCall mode = t_.take("set-mode");
    if (mode.args[0] != (show_.sliding ? "12" : "9")) t_.fail("display mode");
    t_.take("define-window");
    if (show_.intro) {
      t_.skipTo("clear-screen");
      t_.take("clear-screen");
      // Reads away the keys still waiting after the intro. The empty read that ends the loop is
      // consumed as well.
      while (!readKey().empty()) {
      }
    }
    if (show_.melody) {
      if (t_.take("play-music").args[0] != "\"mbmnt250l64\"") t_.fail("melody set-up");
    }
  }

  // Returns whether the show goes on after this frame.
  bool frame() {
    ++frames;
    const bool paced = show_.program.frameEnd == FrameEnd::PacingWait;
    // A paced program reads the clock once more ahead of the frame's own reading; paceFrame()
    // measures the wait from this first one.
    const Single frameStart = paced ? readClock() : 0.0f;
    const Single reading = readClock();
    // Compared as doubles because the reseed argument is traced as a double: 43199.98046875 there,
    // but 43199.98 as the clock's result.
    if (numberOf<double>(t_.take("reseed").args[0]) != static_cast<double>(reading)) {
      t_.fail("reseed with the frame's clock reading");
    }
    // frameKey_ is the key read at the end of the frame before. It is empty in the first frame,
    // and stays so for programs that do not end a frame with KeyRead.
    model_.frame(reading, frameKey_);
    for (float value : model_.values) expectRandom(value);
    // A key that stops the slide step does not end the frame there: both rings, frame-done and the
    // usual end of the frame still follow in the trace and must be consumed.
    const bool slideStopped = show_.sliding && slideStep();
    model_.turn(frameKey_);
    expectRing(model_.trail[0], model_.colour);
    // The oldest ring is taken off by drawing it again in colour 0.
    expectRing(model_.trail.back(), 0);
    t_.take("frame-done");
    switch (show_.program.frameEnd) {
      case FrameEnd::KeyTestThenMelody:
        // The key test comes before the melody, so a key that stops the show leaves no melody
        // calls to consume.
        if (!readKey().empty()) return false;
        // Follows the trace instead of predicting how many draws the melody makes; the random
        // values themselves are still checked against the model.
        while (show_.melody &&
               (t_.peek().name == "next-random" || t_.peek().name == "play-music")) {
          if (t_.peek().name == "next-random") expectRandom(model_.next());
          if (t_.peek().name == "play-music") t_.take("play-music");
        }
        return !slideStopped;
      case FrameEnd::PacingWait:
        // paceFrame() has to stand on the left: after a stopped slide step its calls are in the
        // trace all the same, and short-circuiting would leave them unread.
        return paceFrame(frameStart) && !slideStopped;
      case FrameEnd::KeyRead:
        // Lower case, so that S steers like s. Escape alone ends the show here; other keys go to
        // the model in the next frame.
        frameKey_ = lowerCase(readKey());
        return frameKey_ != "\x1b";
    }
    return false;
  }

  int frames = 0;
  int pacingPasses = 0;

 private:
  Single readClock() { return numberOf<Single>(t_.take("clock").result); }
  std::string readKey() { return unquote(t_.take("poll-key").result); }
  void expectRandom(float value) {
    // Exact equality is right here, because the traced number reads back to the very same float.
    if (t_.peek().name == "next-random" && numberOf<Single>(t_.peek().result) == value) {
      t_.take("next-random");
      return;
    }
    t_.fail("expected next-random() -> " + std::to_string(value));
  }

  // Returns whether a key stopped the step.
  bool slideStep() {
    for (int a = 0; a < 15; ++a) {
      for (int c = 0; c < 3; ++c) {
        int& level = level_[a][c];
        // Turns round only near the ends and keeps its direction in between. A step is at most 2,
        // so a level rising from 58 reaches 60 at most, and one falling from 5 stops at 3, well
        // inside 1 to 63.
        if (level > 58) falling_[a][c] = 1;
        if (level < 5) falling_[a][c] = 0;
        const Single r = model_.next();
        expectRandom(r);
        const double step = 2.0 * static_cast<double>(r);
        // Halves go to the even number in the default rounding mode: 20 + 0.5 stays 20, but 21 +
        // 0.5 becomes 22.
        level = static_cast<int>(std::nearbyint(falling_[a][c] == 0 ? level + step : level - step));
        if (level < 1 || level > 63) t_.fail("level out of range");
        // Polled after each single level, not each entry. A key therefore leaves the entry's new
        // levels in level_ without a set-palette-entry call.
        if (!show_.program.steered && !readKey().empty()) return true;
      }
      const TraceCall entry = t_.take("set-palette-entry");
      // For example, levels 46, 4, 4 pack to 46 + 1024 + 262144 = 263214.
      const int packed = level_[a][0] + 256 * level_[a][1] + 65536 * level_[a][2];
      if (entry.args[0] != std::to_string(a + 1) || entry.args[1] != std::to_string(packed)) {
        t_.fail("palette entry " + std::to_string(a + 1));
      }
    }
    return false;
  }

  void expectRing(const RefRing& ring, int colour) {
    const std::vector<RefPoint> points = model_.points(ring, colour);
    std::size_t perStep = 1;
    if (show_.program.steered) {
      const double cell = 820.0 / ring.grid;
      std::size_t axis = 0;
      // Counted by running the loop, since rounding can decide the last pass: with grid 22, eleven
      // steps of 74.55 land just about on 410. Grid 4 gives -410, 0 and 410, so 9 points per step.
      for (double x = -410; x <= 410; x += 2 * cell) ++axis;
      perStep = axis * axis;
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
      // perStep is at least 1: the steered loop above runs at least once.
      if (i % perStep == 0) {  // NOLINT(clang-analyzer-core.DivideZero)
        const TraceCall window = t_.take("define-window");
        for (int k = 0; k < 4; ++k) {
          if (std::abs(numberOf<Single>(window.args[k])) != 410.0f) t_.fail("window");
        }
      }
      const TraceCall arc = t_.take("draw-arc");
      const RefPoint& p = points[i];
      // The angle stands twice because an arc from an angle to itself is a single point.
      const Single want[] = {p.x, p.y, p.angle, p.angle, p.radius};
      for (int k = 0; k < 5; ++k) {
        if (numberOf<Single>(arc.args[k]) != want[k]) t_.fail("draw-arc argument " + arc.args[k]);
      }
      if (numberOf<int>(arc.args[5]) != colour) t_.fail("draw-arc colour");
    }
    // Without sliding, each ring is followed by a copy of page 1 to page 0, so twice a frame.
    if (!show_.sliding) {
      const TraceCall copy = t_.take("copy-page");
      if (copy.args[0] != "1" || copy.args[1] != "0") t_.fail("page copy");
    }
  }

  bool paceFrame(Single frameStart) {
    bool waited = false;
    while (true) {
      const Single first = readClock();
      const Single second = readClock();
      // The wait lasts until 0.05 s after frameStart. Should the clock fall back to near zero,
      // first would stay below frameStart for a long time; the test on second ends the wait in
      // that case.
      if (!(first + -0.05f < frameStart && second > 1.0)) break;
      waited = true;
      ++pacingPasses;
      if (!readKey().empty()) return false;
      t_.take("idle");
    }
    // A frame that waited has polled the keys in every pass. One that did not wait gets a single
    // poll here, so a key is noticed even when frames run late.
    return waited || readKey().empty();
  }

  const Show& show_;
  TraceCursor& t_;
  ReferenceRings model_;
  int level_[15][3];
  int falling_[15][3] = {};
  std::string frameKey_;
};

// Runs the show on the headless host and walks its trace; returns the
// number of frames.
int runAndCheck(const Show& show, int* pacingPasses = nullptr) {
  HeadlessSettings settings;
  settings.recordTrace = true;
  settings.arguments = show.arguments;
  settings.keys = show.keys;
  settings.until = 120.0;
  HeadlessHost host(settings);
  EXPECT_EQ(runOnHost(host, show.program.main), 0);
  TraceCursor trace(host.trace());
  ShowChecker checker(show, trace);
  try {
    checker.startUp();
    while (checker.frame()) {
    }
    // The exit screen follows at once.
    const TraceCall exitMode = trace.take("set-mode");
    if (exitMode.args[0] != "0") trace.fail("text mode after the show");
  } catch (const std::exception& error) {
    // frames is raised at the start of a frame, so the number names the failing frame counted from
    // 1, and 0 means the start-up.
    ADD_FAILURE() << show.program.traits.name << " frame " << checker.frames << ": "
                  << error.what();
  }
  if (pacingPasses) *pacingPasses = checker.pacingPasses;
  return checker.frames;
}

TEST(EndToEnd, SpinsongWithColourSlidingStopsOnAKey) {
  const int frames = runAndCheck({spinsongProgram(), {"-i"}, {{0.45, "k"}}});
  EXPECT_GT(frames, 400);  // one clock reading, 1 ms, per frame
  EXPECT_LT(frames, 460);
}

TEST(EndToEnd, SpinsongInMode9WithTheMelody) {
  const int frames =
      runAndCheck({spinsongProgram(), {"-s", "-i", "-m"}, {{8.0, " "}}, false, true});
  EXPECT_GT(frames, 600);  // past the trail's length, so real rings are erased
}

TEST(EndToEnd, SpinpaceHoldsEachFrameToTheClock) {
  int passes = 0;
  const int frames = runAndCheck({spinpaceProgram(), {"-i"}, {{25.0, "k"}}}, &passes);
  // 18.2 frames a second, give or take the frame's own readings.
  EXPECT_GT(frames, 400);
  // 25 s at 18.2 frames a second are 455 frames.
  EXPECT_LT(frames, 460);
  // Shows that the time was spent in the waiting loop and not in the drawing.
  EXPECT_GT(passes, frames * 10);
}

TEST(EndToEnd, SpinkeysIsSteeredAndStopsOnEscape) {
  // The intro ends on its key at 2 s; then one frame per 1 ms.
  const std::vector<ScriptedKey> keys = {{2.0, "k"},
                                         {2.05, "s"},
                                         {2.06, "S"},
                                         {2.08, "3"},
                                         {2.1, "z"},
                                         {2.12, "x"},
                                         {2.15, "h"},
                                         {2.2, "f"},
                                         {2.25, "q"},
                                         {2.3, "a"},
                                         {2.32, "d"},
                                         {2.35, "g"},
                                         {2.36, std::string("\0H", 2)},
                                         {2.4, "t"},
                                         {2.42, "-"},
                                         {2.44, "\x1b"},
                                         {2.5, "k"}};
  // Escape comes 0.44 s after the intro's key, hence about 440 frames.
  const int frames = runAndCheck({spinkeysProgram(), {}, keys, true, false, true});
  EXPECT_GT(frames, 400);
  EXPECT_LT(frames, 460);
}

}  // namespace
}  // namespace spin::test
