// Many frames of each program against an independent model of the rules:
// the same clock readings must give the same draws, heads and points; and
// over many frames the random events keep their odds.
#include <gtest/gtest.h>

#include <cmath>

#include "programs/programs.h"
#include "saver/fake_services.h"
#include "saver/frame_loop.h"
#include "saver/reference_rings.h"
#include "saver/slide_table.h"
#include "services/clock.h"

namespace spin::test {
namespace {

// Steps a ReferenceRings model beside the real frame code and compares the two after each frame,
// down to the single points drawn. The clock links them: a reading depends only on how many were
// taken before it, so the test can hand the model the very seed the frame used. The model's calls
// must follow the frame's own order of draws, with the head's first and the slide step's after
// them. The second test needs no model: it counts events over 100000 frames and holds the counts
// to odds worked out from the gates.
constexpr std::int32_t kNoonTicks = 786000;

// One tick further at every reading, so every frame gets its own seed.
std::function<Single(int)> tickingClock() {
  return [](int i) { return clockReading(kNoonTicks + i); };
}

// A failed ASSERT returns from this helper only, so the calling test goes on after it. The size
// check comes first because it keeps arcs[from + i] in range. Values are compared exactly, with no
// tolerance, and the angle is expected twice because a point is an arc that starts and ends at the
// same angle.
void expectPoints(const std::vector<Call>& arcs, std::size_t from,
                  const std::vector<RefPoint>& expected, int frame) {
  ASSERT_GE(arcs.size(), from + expected.size()) << "frame " << frame;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Call& arc = arcs[from + i];
    const RefPoint& p = expected[i];
    ASSERT_EQ(arc.args,
              (std::array<double, 6>{p.x, p.y, p.angle, p.angle, p.radius, double(p.colour)}))
        << "frame " << frame << " point " << i;
  }
}

TEST(FrameModel, EveryFrameMatchesTheRules) {
  struct Case {
    const ProgramTraits& traits;
    bool sliding;
    int frames;
    bool grid;   // spinkeys' rings repeat on a grid
    bool paced;  // spinpace reads the clock at the frame's start
  };
  const Case cases[] = {{spinsongTraits(), true, 1500, false, false},
                        {spinsongTraits(), false, 1500, false, false},
                        {spinpaceTraits(), true, 700, false, true},
                        {spinkeysTraits(), true, 1100, true, false}};
  for (const Case& c : cases) {
    FakeRun f(c.traits);
    f.run.options.colourSliding = c.sliding;
    f.fake.clock.reading = tickingClock();
    initTrail(f.run);
    if (c.sliding) resetSlideTable(f.run);
    ReferenceRings model(c.traits.trailLength, c.traits.radiusBound, c.grid);

    for (int frame = 0; frame < c.frames; ++frame) {
      f.fake.log.calls.clear();
      f.fake.random.draws = 0;
      // Taken before the frame, since the frame's first reading has this index. With 10 readings
      // so far, a plain frame is seeded from tick kNoonTicks + 10, a spinpace frame from
      // kNoonTicks + 11.
      const int readingsBefore = f.fake.clock.readings;
      ASSERT_TRUE(runOneFrame(f.run));

      // The seed is the frame's own reading (after the frame start in spinpace).
      model.frame(clockReading(kNoonTicks + readingsBefore + (c.paced ? 1 : 0)));
      // The slide step's 45 draws must come off the model's random sequence as well. They are not
      // part of model.draws, so slideDraws adds them to the expected count.
      if (c.sliding) model.consume(45);
      model.turn();
      const int slideDraws = c.sliding ? 45 : 0;
      ASSERT_EQ(f.fake.random.draws, model.draws + slideDraws) << c.traits.name << " " << frame;
      const TrailEntry& head = f.run.trail.entries[0];
      const RefRing& want = model.trail[0];
      ASSERT_EQ(head.radius, want.radius) << frame;
      ASSERT_EQ(head.divisions, want.divisions) << frame;
      ASSERT_EQ(head.angle, want.angle) << frame;
      ASSERT_EQ(f.run.motion.colour, model.colour) << frame;
      ASSERT_EQ(f.run.motion.speed, model.speed) << frame;
      ASSERT_EQ(f.run.motion.reversed, model.reversed != 0) << frame;

      const std::vector<Call> arcs = f.fake.log.only("drawArc");
      const std::vector<RefPoint> drawn = model.points(model.trail[0], model.colour);
      // Erasing draws the last trail entry's points again in colour 0. Those arcs follow the new
      // head's, so their check starts at drawn.size().
      const std::vector<RefPoint> erased = model.points(model.trail.back(), 0);
      ASSERT_EQ(arcs.size(), drawn.size() + erased.size()) << frame;
      expectPoints(arcs, 0, drawn, frame);
      expectPoints(arcs, drawn.size(), erased, frame);
      ASSERT_EQ(f.fake.log.count("copyPage"), c.sliding ? 0 : 2);
      ASSERT_EQ(f.fake.log.count("setPaletteEntry"), c.sliding ? 15 : 0);
    }
  }
}

TEST(FrameModel, RandomEventsKeepTheirOdds) {
  FakeRun f(spinsongTraits());
  f.run.options.colourSliding = false;
  f.fake.log.recording = false;
  f.fake.clock.reading = tickingClock();
  initTrail(f.run);
  constexpr int kFrames = 100000;
  int divisionChanges = 0, flips = 0, speedChanges = 0, colourChanges = 0;
  int drawsWithoutEvents = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    const bool reversed = f.run.motion.reversed;
    const Int16 colour = f.run.motion.colour;
    f.fake.random.draws = 0;
    runOneFrame(f.run);
    divisionChanges += f.run.trail.entries[0].divisions != f.run.trail.entries[1].divisions;
    flips += f.run.motion.reversed != reversed;
    // A speed change leaves the rarity at 5 for that frame, and a frame without one sets it back
    // to 50. Testing the rarity also counts a change that happens to draw the same speed again.
    speedChanges += f.run.motion.colourRarity == 5;
    colourChanges += f.run.motion.colour != colour;
    drawsWithoutEvents += f.fake.random.draws == 4;
  }
  // The four levels are equally likely: level 0 always opens the second gate, the others open it
  // once in 133, 166 or 199 draws. The sum is about 1.0186, so the gate opens with odds of about
  // 0.2546. The first gate has odds of 1/50, or 1/5 in a frame with a speed change, which makes
  // colourOdds about 0.00544.
  const double levels = 1 + 1.0 / 133 + 1.0 / 166 + 1.0 / 199;
  const double colourOdds =
      (1 - 1.0 / 133) * (1.0 / 50) * (levels / 4) + (1.0 / 133) * (1.0 / 5) * (levels / 4);
  struct Odds {
    const char* name;
    int count;
    double p;
  };
  const Odds odds[] = {
      {"divisions", divisionChanges, (1.0 / 80) * (6.0 / 7)},
      {"direction", flips, 1.0 / 100},
      {"speed", speedChanges, 1.0 / 133},
      {"colour", colourChanges, colourOdds * 14.0 / 15},
      {"no gate open", drawsWithoutEvents, (79.0 / 80) * (132.0 / 133) * (49.0 / 50)},
  };
  for (const Odds& o : odds) {
    const double mean = kFrames * o.p;
    // Five standard deviations of a binomial count. For the direction flip the mean is 1000 and
    // the spread about 157, so 843 to 1157 flips pass.
    const double spread = 5 * std::sqrt(kFrames * o.p * (1 - o.p));
    EXPECT_NEAR(o.count, mean, spread) << o.name;
  }
}

}  // namespace
}  // namespace spin::test
