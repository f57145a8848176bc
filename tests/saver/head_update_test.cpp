// The head update, one frame at a time on recording fakes.
#include "saver/head_update.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "programs/programs.h"
#include "saver/fake_services.h"
#include "saver/frame_loop.h"

namespace spin::test {
namespace {

// Random numbers that keep every gate of a frame shut: the division step
// (80 * 0.5 = 40), the direction flip (50), the speed change (66) and the
// colour change's first gate (25).
constexpr Single kShut = 0.5f;

struct SongRun : FakeRun {
  SongRun() : FakeRun(spinsongTraits()) {
    run.options.colourSliding = false;
    initTrail(run);
  }
};

TEST(FirstFrame, GrowsFromAStartEntryAndErasesAnother) {
  SongRun f;
  f.fake.random.scripted = {kShut, kShut, kShut, kShut};
  ASSERT_TRUE(runOneFrame(f.run));

  const TrailEntry& head = f.run.trail.entries[0];
  EXPECT_EQ(head.radius, 1);
  EXPECT_EQ(head.divisions, 4);
  EXPECT_EQ(head.angle, 0.0 + static_cast<double>(0.1f));
  EXPECT_EQ(f.fake.random.draws, 4);

  const std::vector<Call> arcs = f.fake.log.only("drawArc");
  ASSERT_EQ(arcs.size(), 10u);  // 5 steps for 4 divisions, drawn then erased
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(arcs[i].args[4], 1.0) << i;
    EXPECT_EQ(arcs[i].args[5], 7.0) << i;
    EXPECT_EQ(arcs[5 + i].args[4], 0.0) << i;  // a start entry: radius 0
    EXPECT_EQ(arcs[5 + i].args[5], 0.0) << i;
  }
  // The erased start entry has angle 0: points at 0, 90, 270, 180, 180 deg.
  const double quarter = std::numbers::pi / 2;
  const double erased[] = {0, quarter, 3 * quarter, 2 * quarter, 2 * quarter};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(arcs[5 + i].args[2], erased[i], 1e-6) << i;
}

TEST(FirstFrame, CallsTheServicesInFrameOrder) {
  SongRun f;
  f.fake.random.scripted = {kShut, kShut, kShut, kShut};
  runOneFrame(f.run);
  std::vector<std::string> ops = f.fake.log.ops({"defineWindow", "drawArc"});
  const std::vector<std::string> expected = {"clock",      "reseed",     "nextRandom", "nextRandom",
                                             "nextRandom", "nextRandom", "copyPage",   "copyPage",
                                             "frameDone",  "pollKey"};
  EXPECT_EQ(ops, expected);
  EXPECT_EQ(f.fake.log.only("reseed")[0].args[0], 43200.0);
}

TEST(RadiusBounce, CyclesBetweenOneAndTheBoundPlusOne) {
  struct Case {
    const ProgramTraits& traits;
    int top;
    int cycle;
  };
  for (const Case& c : {Case{spinsongTraits(), 301, 601}, Case{spinkeysTraits(), 241, 481}}) {
    FakeRun f(c.traits);
    f.run.options.colourSliding = false;
    f.fake.log.recording = false;
    initTrail(f.run);
    std::vector<int> radii;
    for (int frame = 0; frame < 2 * c.cycle + 2; ++frame) {
      runOneFrame(f.run);
      radii.push_back(f.run.trail.entries[0].radius);
    }
    // 1, 2, ..., top, top - 1, ..., 2, 1, 1, 2, ...
    for (int i = 0; i < c.cycle; ++i) {
      const int expected = i < c.top ? i + 1 : c.top - (i - c.top + 1);
      ASSERT_EQ(radii[i], i == c.cycle - 1 ? 1 : expected) << c.traits.name << " frame " << i;
      ASSERT_EQ(radii[i + c.cycle], radii[i]) << c.traits.name << " frame " << i;
    }
    EXPECT_EQ(std::count(radii.begin(), radii.begin() + c.cycle, c.top), 1);
    EXPECT_EQ(std::count(radii.begin(), radii.begin() + c.cycle, 1), 2);
  }
}

TEST(AngleStep, CorrectsOnceAndKeepsExactlyTwoPi) {
  struct Case {
    double previous;
    Single speed;
    bool reversed;
    double expected;
  };
  const Case cases[] = {
      {kTwoPi - 0.5, 0.5f, false, kTwoPi},                   // exactly 2 pi stays
      {kTwoPi - 0.25, 0.5f, false, kTwoPi + 0.25 - kTwoPi},  // just above: one subtraction
      {kTwoPi, 0.1f, false, (kTwoPi + double(0.1f)) - kTwoPi},
      {0.5, 0.5f, true, 0.0},                     // exactly 0 stays
      {0.25, 0.5f, true, (0.25 - 0.5) + kTwoPi},  // below 0: one addition
      {1.0, 0.25f, true, 0.75},
  };
  for (const Case& c : cases) {
    SongRun f;
    f.run.trail.entries[1].angle = c.previous;
    f.run.motion.speed = c.speed;
    f.run.motion.reversed = c.reversed;
    stepAngle(f.run);
    EXPECT_EQ(f.run.trail.entries[0].angle, c.expected) << c.previous << " " << c.speed;
  }
}

TEST(SpeedChange, GivesTheTenSpeedsAndRaisesColourOdds) {
  const float expected[] = {0.9f,       0.4f,       0.2333333f, 0.15f,     0.1f,
                            0.0666667f, 0.0428571f, 0.025f,     0.0111111f};
  for (int d = 0; d < 10; ++d) {
    SongRun f;
    // Division step and direction flip shut, speed change open, d, the
    // colour change's first gate shut (5 * 0.5).
    f.fake.random.scripted = {kShut, kShut, 0.0f, (static_cast<float>(d) + 0.5f) / 10.0f, kShut};
    runOneFrame(f.run);
    EXPECT_EQ(f.fake.random.draws, 5);
    EXPECT_EQ(f.run.motion.colourRarity, 5);
    const Single speed = f.run.motion.speed;
    if (d < 9) {
      EXPECT_NEAR(speed, expected[d], 1e-7) << d;
    } else {
      EXPECT_NEAR(speed, -1.4901161e-9, 1e-15);
      EXPECT_NE(speed, 0.0f);
    }
    EXPECT_EQ(f.run.trail.entries[0].angle, static_cast<double>(speed) < 0
                                                ? static_cast<double>(speed) + kTwoPi
                                                : static_cast<double>(speed));
  }
}

TEST(SpeedChange, ColourRarityFallsBackTo50) {
  SongRun f;
  f.run.motion.colourRarity = 5;
  f.fake.random.scripted = {kShut, kShut, kShut, kShut};
  runOneFrame(f.run);
  EXPECT_EQ(f.run.motion.colourRarity, 50);
  EXPECT_EQ(f.run.motion.speed, 0.1f);
}

// A feature that opens every gate and logs where its hooks run.
class OpenAllGates final : public Feature {
 public:
  explicit OpenAllGates(CallLog& log, bool open) : log_(log), open_(open) {}
  void atFrameStart(SaverRun&) override { log_.add("atFrameStart"); }
  bool opensDivisionGate(const SaverRun&) const override { return open_; }
  void afterDivisionStep(SaverRun&) override { log_.add("afterDivisionStep"); }
  bool flipsDirection(const SaverRun&) const override { return open_; }
  void afterDirectionStep(SaverRun&) override { log_.add("afterDirectionStep"); }
  bool opensColourGates(const SaverRun&) const override { return open_; }
  void afterColourChange(SaverRun&) override { log_.add("afterColourChange"); }
  void afterSlideStep(SaverRun&) override { log_.add("afterSlideStep"); }
  bool atFrameEnd(SaverRun& run) override {
    log_.add("atFrameEnd");
    return Feature::atFrameEnd(run);
  }

 private:
  CallLog& log_;
  bool open_;
};

TEST(FeatureHooks, KeysOpenGatesButEveryDrawIsStillTaken) {
  struct Case {
    bool open;
    std::vector<Single> randoms;
    int draws;
    Int16 divisions;
    bool reversed;
    Int16 colour;
  };
  // Per case: the division step [and its 7-draw], the direction flip, the
  // speed change, the colour change's first gate [, level, threshold, colour].
  const Case cases[] = {
      {false, {kShut, kShut, kShut, kShut}, 4, 4, false, 7},
      // Shut draws, the key opens: level 3 (threshold 199) fails by its draw.
      {true, {kShut, 0.99f, kShut, kShut, kShut, 0.9f, kShut, 0.5f}, 8, 16, true, 8},
      // Level 0 always opens the second gate, but its draw is still taken.
      {false, {kShut, kShut, kShut, 0.0f, 0.1f, 0.7f, 0.2f}, 7, 4, false, 4},
      // First gate open by its draw, threshold 133 shut: no colour draw.
      {false, {0.0f, 0.0f, 0.015f, kShut, 0.0f, 0.3f, 0.5f}, 7, 4, true, 7},
  };
  for (const Case& c : cases) {
    FakePlatform fake;
    OpenAllGates feature(fake.log, c.open);
    SaverRun run(fake.platform, spinkeysTraits(), feature);
    run.options.colourSliding = true;
    initTrail(run);
    resetSlideTable(run);
    fake.random.scripted.assign(c.randoms.begin(), c.randoms.end());
    runOneFrame(run);
    EXPECT_EQ(fake.random.draws, c.draws + 45) << c.draws;
    EXPECT_EQ(run.trail.entries[0].divisions, c.divisions) << c.draws;
    EXPECT_EQ(run.motion.reversed, c.reversed) << c.draws;
    EXPECT_EQ(run.motion.colour, c.colour) << c.draws;

    // Hooks: first of all, after the division step's draws, between the
    // direction flip and the speed change, after the colour change, after the
    // slide step's palette writes and before the first point, and last.
    const std::vector<std::string> ops =
        fake.log.ops({"clock", "reseed", "defineWindow", "pollKey", "frameDone", "copyPage"});
    const int headDraws = c.draws;
    auto at = [&](std::string_view op) {
      return std::find(ops.begin(), ops.end(), op) - ops.begin();
    };
    const int divisionDraws = c.open || c.randoms[0] == 0.0f ? 2 : 1;
    EXPECT_EQ(at("atFrameStart"), 0);
    EXPECT_EQ(at("afterDivisionStep"), 1 + divisionDraws);
    EXPECT_EQ(at("afterDirectionStep"), 1 + divisionDraws + 2);
    EXPECT_EQ(at("afterColourChange"), 1 + headDraws + 2);
    EXPECT_EQ(at("afterSlideStep"), 1 + headDraws + 3 + 45 + 15);
    EXPECT_EQ(ops[at("afterSlideStep") + 1], "drawArc");
    EXPECT_EQ(ops.back(), "atFrameEnd");
  }
}

}  // namespace
}  // namespace spin::test
