// Keys over several frames: the key read of one frame acts in the next, a
// stop by "h" and what restarts it, Escape.
#include <gtest/gtest.h>

#include <algorithm>

#include "saver/features/keys_fixture.h"

namespace spin::test {
namespace {

// A key polled at the end of a frame, lower-cased, acts in the next one.
TEST(KeyRead, CapitalsActAsLowerCaseInTheNextFrame) {
  // The randoms are for the second frame, the one in which the key acts. For "Q" they shut the
  // division gate (0.9 of 80 is 72), and then 0.0 draws the new count 4, so five numbers are taken
  // instead of four.
  struct Case {
    const char* typed;
    const char* read;
    std::vector<Single> randoms;
    Int16 divisions;
    Single speed;
    Int16 colour;
  };
  const Case cases[] = {
      {"Q", "q", {0.9f, 0.0f, 0.5f, 0.5f, 0.5f}, 4, 0.1f, 7},
      {"H", "h", kQuiet, 8, 0.0f, 7},
      {"X", "x", kQuiet, 8, 0.1f, 1},
  };
  for (const Case& c : cases) {
    KeysRun keys;
    keys.fake.fake.keyboard.keys = {c.typed};
    keys.head().divisions = 8;
    EXPECT_TRUE(keys.frame("", kQuiet));
    ASSERT_EQ(keys.frameKey(), c.read);
    // The poll comes after the head is drawn, so the key is held in frameKey but has not yet
    // changed this frame's head.
    EXPECT_EQ(keys.head().divisions, 8);
    EXPECT_TRUE(keys.frame(keys.frameKey(), c.randoms));
    EXPECT_EQ(keys.head().divisions, c.divisions) << c.typed;
    EXPECT_EQ(keys.run().motion.speed, c.speed) << c.typed;
    EXPECT_EQ(keys.run().motion.colour, c.colour) << c.typed;
    // The keyboard's queue is empty by now, so the second frame's poll replaces the key with an
    // empty one and it cannot act twice.
    EXPECT_EQ(keys.frameKey(), "");
  }
}

TEST(KeyRead, KeepsTheLowerCasedKeyAndStopsOnEscape) {
  KeysRun keys;
  // KeysRun switches the log off, and the frameDone count below needs it on.
  keys.fake.fake.log.recording = true;
  FakeKeyboard& keyboard = keys.fake.fake.keyboard;
  keyboard.keys = {"Q", "", std::string("\0H", 2), "5", "\x1b", "z"};
  // Holds only keys of frames after which the loop goes on; Escape makes runOneFrame return false,
  // so it is checked through frameKey instead.
  std::vector<std::string> seen;
  while (runOneFrame(keys.run())) seen.push_back(keys.frameKey());
  const std::vector<std::string> expected = {"q", "", std::string("\0h", 2), "5"};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(keys.frameKey(), "\x1b");
  EXPECT_EQ(keyboard.keys.size(), 1u);  // nothing read after Escape
  EXPECT_EQ(keys.fake.fake.log.count("frameDone"), 5);
}

// Lower-casing turns the arrow's second character into "h", but the key stays two characters long
// and must not match the "h" that stops the rotation.
TEST(KeyRead, AnArrowKeyChangesNothingAndDoesNotStop) {
  KeysRun keys;
  keys.fake.fake.keyboard.keys = {std::string("\0H", 2)};
  keys.head().divisions = 8;
  EXPECT_TRUE(keys.frame("", kQuiet));
  EXPECT_TRUE(keys.frame(keys.frameKey(), kQuiet));
  const RingMotion& motion = keys.run().motion;
  EXPECT_EQ(keys.head().divisions, 8);
  EXPECT_EQ(motion.speed, 0.1f);
  EXPECT_FALSE(motion.reversed);
  EXPECT_EQ(motion.colour, 7);
  EXPECT_EQ(motion.gridDimension, 2);
}

TEST(KeyRead, EscapeEndsTheLoopAfterTheFrameThatReadIt) {
  KeysRun keys;
  FakeKeyboard& keyboard = keys.fake.fake.keyboard;
  keyboard.keys = {"j", "\x1b", "k"};
  runFrameLoop(keys.run());
  EXPECT_EQ(keyboard.polls, 2);
  EXPECT_EQ(keyboard.keys.size(), 1u);
  EXPECT_EQ(keys.head().radius, 2);  // two frames drawn
}

TEST(KeyRead, HoldingSStepsUpTo18AndStays) {
  KeysRun keys;
  FakeKeyboard& keyboard = keys.fake.fake.keyboard;
  // The first frame has no key yet, so the eight presses act in frames 2 to 9. From the lowest
  // count, 4, seven steps reach 18 and the eighth shows that it stays there.
  keyboard.keys.assign(8, "s");
  keyboard.keys.push_back("\x1b");
  runFrameLoop(keys.run());
  const std::vector<TrailEntry>& trail = keys.run().trail.entries;
  // Entry 0 is the head of frame 9 and entry i + 1 the frame before entry i, so each count is
  // checked against its predecessor.
  for (int i = 0; i < 8; ++i) {
    const int expected = std::min(trail[i + 1].divisions + 2, 18);
    EXPECT_EQ(trail[i].divisions, expected) << "frame " << 9 - i;
  }
  EXPECT_EQ(trail[0].divisions, 18);
}

// After "h": which keys restart the rotation, and that it stays stopped
// (the head keeps prev's angle) for the others.
TEST(AfterH, OnlyTheDivisionAndDirectionKeysRestart) {
  struct Case {
    const char* key;
    std::vector<Single> randoms;
    Int16 colour;
    bool reversed;
    Single speed;
  };
  const Case cases[] = {
      {"x", kQuiet, 1, true, 0.0f},
      {"z", {0.5f, 0.5f, 0.5f, 0.9f, 0.3f, 0.9f, 0.5f}, 8, true, 0.0f},
      {"h", kQuiet, 7, true, 0.0f},
      {"5", kQuiet, 7, true, 0.0f},
      {"f", {0.5f, 0.5f, 0.25f, 0.5f, 0.5f}, 7, false, speedFor(2)},
  };
  for (const Case& c : cases) {
    KeysRun keys;
    // Starting reversed makes the effect of "f" visible, as it sets the direction to false while
    // the other keys leave it true.
    keys.run().motion.reversed = true;
    keys.head().angle = 2.0;
    keys.frame("h", kQuiet);
    // The "h" acts before the head turns, so the angle already holds in the frame that takes the
    // key.
    ASSERT_EQ(keys.head().angle, 2.0);
    keys.frame(c.key, c.randoms);
    const RingMotion& motion = keys.run().motion;
    EXPECT_EQ(motion.colour, c.colour) << c.key;
    EXPECT_EQ(motion.reversed, c.reversed) << c.key;
    EXPECT_EQ(motion.speed, c.speed) << c.key;
    // Adding fits every case: the speed is zero unless "f" restarted it, and "f" also cleared the
    // reversal. Its draw 0.25 of 10 gives 2, a speed of 1/3 - 0.1, about 0.233.
    EXPECT_EQ(keys.head().angle, 2.0 + static_cast<double>(c.speed)) << c.key;
  }
}

}  // namespace
}  // namespace spin::test
