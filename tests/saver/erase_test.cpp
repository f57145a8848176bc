// Drawing a ring again in colour 0 takes away exactly what it drew.
#include <gtest/gtest.h>

#include <random>

#include "machine/display/emulated_display.h"
#include "programs/programs.h"
#include "saver/draw_ring.h"
#include "saver/fake_services.h"

namespace spin::test {
namespace {

struct RingArguments {
  Single divisions;
  double angle;
  Int16 radius;
  Int16 grid;
};

// Compares whole screens before, during and after a ring, with a second display showing which
// pixels belong to it. Both displays get the same mode and window, so a pixel has the same index
// in each.
TEST(EraseRing, ClearsItsOwnPointsAndNothingElse) {
  for (const ProgramTraits* traits : {&spinsongTraits(), &spinkeysTraits()}) {
    FakePlatform fake;
    EmulatedDisplay display;
    Platform platform{display,    fake.keyboard, fake.clock,    fake.random,
                      fake.music, fake.system,   fake.presenter};
    const std::unique_ptr<Feature> feature = featureOf(*traits);
    SaverRun run(platform, *traits, *feature);
    // The ring alone, on a screen of its own: which pixels are its points.
    EmulatedDisplay aloneDisplay;
    Platform alonePlatform{aloneDisplay, fake.keyboard, fake.clock,    fake.random,
                           fake.music,   fake.system,   fake.presenter};
    SaverRun alone(alonePlatform, *traits, *feature);
    for (EmulatedDisplay* d : {&display, &aloneDisplay}) {
      d->setMode(12, 0, 0);
      d->defineWindow(-410, -410, 410, 410);
    }

    std::mt19937 pick(7);
    auto anyRing = [&] {
      // Even divisions from 4 to 18, radius 0 to 301 and even grids from 2 to 24. The seed is
      // fixed, and the braces fix the order of the draws, so a run can be repeated.
      return RingArguments{static_cast<Single>(2 * std::uniform_int_distribution(2, 9)(pick)),
                           std::uniform_real_distribution(0.0, kTwoPi)(pick),
                           static_cast<Int16>(std::uniform_int_distribution(0, 301)(pick)),
                           static_cast<Int16>(2 * std::uniform_int_distribution(1, 12)(pick))};
    };
    auto draw = [&](const RingArguments& r, Int16 colour) {
      drawRing(run, r.divisions, r.angle, r.radius, colour, r.grid);
    };

    std::vector<std::uint8_t> before, drawn, after, points;
    for (int i = 0; i < 120; ++i) {
      // One ring in eight is never erased as a whole, so later rings have something to cross. The
      // colour is 1 to 15, never the erasing 0.
      if (i % 8 == 0) draw(anyRing(), static_cast<Int16>(1 + i % 15));  // rings that stay
      display.renderIndices(before);
      const RingArguments ring = anyRing();
      const auto colour = static_cast<Int16>(1 + (i * 7) % 15);
      draw(ring, colour);
      display.renderIndices(drawn);
      aloneDisplay.clearScreen();
      // Drawn in 15 on a cleared screen, whatever colour the ring has on the other display, so the
      // value 15 marks its pixels.
      drawRing(alone, ring.divisions, ring.angle, ring.radius, 15, ring.grid);
      aloneDisplay.renderIndices(points);
      draw(ring, 0);
      display.renderIndices(after);
      ASSERT_EQ(after.size(), before.size());
      int drawnPoints = 0;
      for (std::size_t p = 0; p < after.size(); ++p) {
        const bool ringPoint = points[p] == 15;
        drawnPoints += ringPoint;
        ASSERT_EQ(drawn[p], ringPoint ? colour : before[p]) << traits->name << " ring " << i;
        // Where the ring crossed an older one the pixel ends as 0; the older colour does not come
        // back.
        ASSERT_EQ(after[p], ringPoint ? 0 : before[p]) << traits->name << " ring " << i;
      }
      // Guards against a ring with no visible pixel, for which the comparisons above would prove
      // nothing.
      EXPECT_GT(drawnPoints, 0) << traits->name << " ring " << i;
    }
    // On an empty screen nothing is left at all.
    display.clearScreen();
    const RingArguments ring = anyRing();
    draw(ring, 9);
    draw(ring, 0);
    display.renderIndices(after);
    EXPECT_EQ(std::count(after.begin(), after.end(), 0), static_cast<long>(after.size()));
  }
}

}  // namespace
}  // namespace spin::test
