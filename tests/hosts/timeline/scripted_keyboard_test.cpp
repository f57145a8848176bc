/*
 * Checks a keyboard whose presses come from a timed list, run on virtual time instead of a real
 * clock. Polling leaves the time alone, while waiting moves it to the next press or to the end of
 * the run.
 */
#include "hosts/timeline/scripted_keyboard.h"

#include <gtest/gtest.h>

#include "services/errors.h"

namespace spin {
namespace {

TEST(ScriptedKeyboard, PollNeverWaitsAndSeesKeysOnceTheirTimeHasCome) {
  VirtualTime time(60);
  ScriptedKeyboard keyboard(time, {{1.0, "a"}, {1.0, "b"}, {2.0, "c"}});
  EXPECT_EQ(keyboard.pollKey(), "");
  EXPECT_EQ(time.now(), 0.0);
  time.passTo(1.0);
  EXPECT_EQ(keyboard.pollKey(), "a");
  EXPECT_EQ(keyboard.pollKey(), "b");
  EXPECT_EQ(keyboard.pollKey(), "");
  // The time may jump past a press: the key due at 2.0 is still delivered at 5.0.
  time.passTo(5.0);
  EXPECT_EQ(keyboard.pollKey(), "c");
}

TEST(ScriptedKeyboard, WaitIsNotEndedByWaitingKeysAndLeavesItsKeyQueued) {
  VirtualTime time(60);
  ScriptedKeyboard keyboard(time, {{0.0, "a"}, {0.5, "b"}, {3.0, "c"}});
  time.passTo(1.0);  // a and b are waiting now
  // Both a and b are due by 1.0, so the wait runs on to the press at 3.0.
  keyboard.waitKey();
  EXPECT_EQ(time.now(), 3.0);
  EXPECT_EQ(keyboard.pollKey(), "a");
  EXPECT_EQ(keyboard.pollKey(), "b");
  EXPECT_EQ(keyboard.pollKey(), "c");
  EXPECT_EQ(keyboard.pollKey(), "");
}

TEST(ScriptedKeyboard, ModifierEndsTheWaitWithoutQueueing) {
  VirtualTime time(60);
  // An empty key text is a press that ends a wait but gives polling nothing.
  ScriptedKeyboard keyboard(time, {{2.0, ""}, {4.0, "x"}});
  keyboard.waitKey();
  EXPECT_EQ(time.now(), 2.0);
  EXPECT_EQ(keyboard.pollKey(), "");
  keyboard.waitKey();
  EXPECT_EQ(time.now(), 4.0);
  EXPECT_EQ(keyboard.pollKey(), "x");
}

TEST(ScriptedKeyboard, WaitWithNoPressBeforeTheEndEndsTheRun) {
  struct Case {
    std::vector<ScriptedKey> keys;
  };
  // No press at all, one already due when the wait starts, and one at 10.0, after the run ends at
  // 5.0.
  for (const Case& c : {Case{{}}, Case{{{0.0, "a"}}}, Case{{{10.0, "late"}}}}) {
    VirtualTime time(5);
    ScriptedKeyboard keyboard(time, c.keys);
    EXPECT_THROW(keyboard.waitKey(), ProgramExit);
    EXPECT_EQ(time.now(), 5.0);
  }
}

}  // namespace
}  // namespace spin
