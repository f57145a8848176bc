/*
 * Checks how long playMusic holds up the program in virtual time, measured with host.elapsed() and
 * once through the program's own clock. Background music ("mb") returns at once while its queue
 * has room, and foreground music returns when its last note starts. The expected times are
 * multiples of kQuarterSeconds, so they hold only for legato quarters at the tempo named there.
 */
#include <gtest/gtest.h>

#include <string>

#include "hosts/headless/headless_host.h"

namespace spin {
namespace {

// A legato quarter note at tempo 120 lasts 96000 div (120 * 4) = 200 units,
// played as 200 + 100 = 300 ticks of 2048 / 1193182 s.
constexpr double kQuarterSeconds = 300 * 2048.0 / 1193182.0;

std::string notes(int count) {
  return std::string(static_cast<std::size_t>(count), 'c');
}

TEST(HeadlessMusicTime, BackgroundMusicWaitsOnlyForAFullQueue) {
  struct Case {
    int notes;
    double elapsed;
  };
  // 38 entries fit; each one more waits until the oldest has played.
  for (const Case c : {Case{38, 0.0}, Case{39, kQuarterSeconds}, Case{40, 2 * kQuarterSeconds}}) {
    HeadlessSettings settings;
    settings.printFinalText = false;
    HeadlessHost host(settings);
    host.platform().music.playMusic("mbml" + notes(c.notes));
    EXPECT_NEAR(host.elapsed(), c.elapsed, 1e-9) << c.notes;
  }
}

// Three notes take two quarters of waiting, because the third is still sounding when the call
// returns.
TEST(HeadlessMusicTime, ForegroundMusicWaitsUntilTheLastEntrySounds) {
  HeadlessSettings settings;
  settings.printFinalText = false;
  HeadlessHost host(settings);
  host.platform().music.playMusic("ml" + notes(3));
  EXPECT_NEAR(host.elapsed(), 2 * kQuarterSeconds, 1e-9);
}

TEST(HeadlessMusicTime, TheClockSeesTheTimeTheMusicTook) {
  HeadlessSettings settings;
  settings.printFinalText = false;
  settings.clockStart = 0;
  // With start and step both 0, the reading comes from the music's time alone.
  settings.clockStep = 0;
  HeadlessHost host(settings);
  Platform& platform = host.platform();
  platform.music.playMusic("ml" + notes(101));  // 100 quarters: 51.49 s
  // 51.49 s * 1193182 / 65536 = 937.5 ticks.
  EXPECT_EQ(platform.clock.clock(), static_cast<Single>(937 * 65536.0 / 1193182.0));
}

// Five notes would wait four quarters, about 2.06 s, so the limit of 1 s falls inside playMusic;
// the run ends there with status 0 and the time stands at the limit.
TEST(HeadlessMusicTime, MusicPastTheEndOfTheRunEndsIt) {
  HeadlessSettings settings;
  settings.printFinalText = false;
  settings.until = 1;
  HeadlessHost host(settings);
  const int status =
      runOnHost(host, [](Platform& platform) { platform.music.playMusic("ml" + notes(5)); });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(host.elapsed(), 1.0);
}

}  // namespace
}  // namespace spin
