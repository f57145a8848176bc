/*
 * Waits for room in the tone queue by polling its count, running the host's waiting work before
 * each one-millisecond sleep.
 */
#include "hosts/live/live_player.h"

#include <chrono>
#include <thread>
#include <utility>

namespace spin {

LivePlayer::LivePlayer(LiveToneQueue& queue, std::function<void()> whileWaiting,
                       std::function<void()> beforeFirstTone)
    : queue_(queue),
      whileWaiting_(std::move(whileWaiting)),
      beforeFirstTone_(std::move(beforeFirstTone)) {}

void LivePlayer::enqueue(const Tone& tone) {
  // The exchange empties the member before the call, so the hook cannot run twice, even if it
  // throws.
  if (beforeFirstTone_) std::exchange(beforeFirstTone_, {})();
  // One below the capacity leaves room for this tone.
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
