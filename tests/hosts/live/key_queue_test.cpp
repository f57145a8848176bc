#include "hosts/live/key_queue.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace spin {
namespace {

// A host whose events arrive at given pump calls.
struct ScriptedHost {
  std::vector<std::function<void(KeyQueue&)>> events;  // one per pump call
  std::vector<int> timeouts;
  KeyQueue* queue = nullptr;

  KeyQueue::Pump pump() {
    return [this](int timeoutMs) {
      const std::size_t call = timeouts.size();
      timeouts.push_back(timeoutMs);
      if (call < events.size() && events[call]) events[call](*queue);
    };
  }
};

TEST(KeyQueue, PollNeverWaitsAndGivesKeysInOrder) {
  ScriptedHost host;
  KeyQueue keys(host.pump());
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

TEST(KeyQueue, WaitEndsOnlyOnAPressAfterTheCallAndLeavesItQueued) {
  ScriptedHost host;
  KeyQueue keys(host.pump());
  host.queue = &keys;
  keys.push("a");  // already waiting: does not end the wait
  host.events = {nullptr, nullptr, [](KeyQueue& q) { q.push("b"); }};
  keys.waitKey();
  EXPECT_EQ(host.timeouts.size(), 3u);
  for (int timeout : host.timeouts) EXPECT_GT(timeout, 0);
  EXPECT_EQ(keys.pollKey(), "a");
  EXPECT_EQ(keys.pollKey(), "b");
}

TEST(KeyQueue, BareModifierEndsTheWaitAndQueuesNothing) {
  ScriptedHost host;
  KeyQueue keys(host.pump());
  host.queue = &keys;
  host.events = {nullptr, [](KeyQueue& q) { q.pressModifier(); }};
  keys.waitKey();
  EXPECT_EQ(host.timeouts.size(), 2u);
  EXPECT_EQ(keys.waiting(), 0u);
  EXPECT_EQ(keys.pollKey(), "");
}

TEST(KeyQueue, PressesBeforeTheWaitDoNotEndALaterOne) {
  ScriptedHost host;
  KeyQueue keys(host.pump());
  host.queue = &keys;
  keys.pressModifier();
  keys.push("x");
  EXPECT_EQ(keys.pollKey(), "x");  // queue empty again, but the presses are past
  host.events = {nullptr, [](KeyQueue& q) { q.push("y"); }};
  keys.waitKey();
  EXPECT_EQ(host.timeouts.size(), 2u);  // the poll's pump, then one in the wait
  EXPECT_EQ(keys.pollKey(), "y");
}

TEST(KeyQueue, PollReadsEventsAtMostEveryFewMilliseconds) {
  ScriptedHost host;
  KeyQueue keys(host.pump());
  host.queue = &keys;
  for (int i = 0; i < 1000; ++i) keys.pollKey();
  // A thousand polls take far less than a millisecond each here.
  EXPECT_LT(host.timeouts.size(), 100u);
}

}  // namespace
}  // namespace spin
