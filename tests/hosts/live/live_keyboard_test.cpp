#include "hosts/live/live_keyboard.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace spin {
namespace {

// A host whose events arrive at given pump calls.
struct ScriptedHost {
  std::vector<std::function<void(LiveKeyboard&)>> events;  // one per pump call
  std::vector<int> timeouts;
  LiveKeyboard* queue = nullptr;

  LiveKeyboard::Pump pump() {
    return [this](int timeoutMs) {
      const std::size_t call = timeouts.size();
      timeouts.push_back(timeoutMs);
      if (call < events.size() && events[call]) events[call](*queue);
    };
  }
};

TEST(LiveKeyboard, PollNeverWaitsAndGivesKeysInOrder) {
  ScriptedHost host;
  LiveKeyboard keys(host.pump());
  host.queue = &keys;
  EXPECT_EQ(keys.pollKey(), "");
  ASSERT_FALSE(host.timeouts.empty());
  EXPECT_EQ(host.timeouts.front(), 0);
  keys.push("a");
  keys.push(std::string("\0H", 2));
  EXPECT_EQ(keys.pollKey(), "a");
  EXPECT_EQ(keys.pollKey(), std::string("\0H", 2));
  EXPECT_EQ(keys.pollKey(), "");
}

TEST(LiveKeyboard, WaitEndsOnlyOnAPressAfterTheCallAndLeavesItQueued) {
  ScriptedHost host;
  LiveKeyboard keys(host.pump());
  host.queue = &keys;
  keys.push("a");  // already waiting: does not end the wait
  host.events = {nullptr, nullptr, [](LiveKeyboard& q) { q.push("b"); }};
  keys.waitKey();
  EXPECT_EQ(host.timeouts.size(), 3u);
  for (int timeout : host.timeouts) EXPECT_GT(timeout, 0);
  EXPECT_EQ(keys.pollKey(), "a");
  EXPECT_EQ(keys.pollKey(), "b");
}

TEST(LiveKeyboard, BareModifierEndsTheWaitAndQueuesNothing) {
  ScriptedHost host;
  LiveKeyboard keys(host.pump());
  host.queue = &keys;
  host.events = {nullptr, [](LiveKeyboard& q) { q.pressModifier(); }};
  keys.waitKey();
  EXPECT_EQ(host.timeouts.size(), 2u);
  EXPECT_EQ(keys.waiting(), 0u);
  EXPECT_EQ(keys.pollKey(), "");
}

TEST(LiveKeyboard, PressesBeforeTheWaitDoNotEndALaterOne) {
  ScriptedHost host;
  LiveKeyboard keys(host.pump());
  host.queue = &keys;
  keys.pressModifier();
  keys.push("x");
  EXPECT_EQ(keys.pollKey(), "x");  // queue empty again, but the presses are past
  host.events = {nullptr, [](LiveKeyboard& q) { q.push("y"); }};
  keys.waitKey();
  EXPECT_EQ(host.timeouts.size(), 2u);  // the poll's pump, then one in the wait
  EXPECT_EQ(keys.pollKey(), "y");
}

TEST(LiveKeyboard, PollReadsEventsAtMostEveryFewMilliseconds) {
  ScriptedHost host;
  LiveKeyboard keys(host.pump());
  host.queue = &keys;
  for (int i = 0; i < 1000; ++i) keys.pollKey();
  // A thousand polls take far less than a millisecond each here.
  EXPECT_LT(host.timeouts.size(), 100u);
}

}  // namespace
}  // namespace spin
