#include "hosts/live/live_player.h"

#include <chrono>
#include <thread>
#include <utility>

namespace spin {

LivePlayer::LivePlayer(LiveToneQueue& queue, std::function<void()> whileWaiting)
    : queue_(queue), whileWaiting_(std::move(whileWaiting)) {}

void LivePlayer::enqueue(const Tone& tone) {
  waitForAtMost(kToneQueueCapacity - 1);
  queue_.enqueue(tone);
}

void LivePlayer::waitUntilNearlyDone() {
  waitForAtMost(1);
  queue_.waitUntilNearlyDone();
}

void LivePlayer::waitForAtMost(int entries) {
  while (queue_.waiting() > entries) {
    whileWaiting_();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace spin
