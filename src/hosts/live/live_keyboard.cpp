#include "hosts/live/live_keyboard.h"

#include <utility>

namespace spin {

LiveKeyboard::LiveKeyboard(Pump pump) : pump_(std::move(pump)) {}

std::string LiveKeyboard::pollKey() {
  // Programs poll in tight loops; reading events every call would cost
  // more than the frame itself.
  const auto now = std::chrono::steady_clock::now();
  if (now - lastPump_ >= kPollPumpInterval) {
    lastPump_ = now;
    pump_(0);
  }
  return keys_.take();
}

void LiveKeyboard::waitKey() {
  const std::uint64_t before = presses_;
  while (presses_ == before) pump_(kWaitSliceMs);
}

void LiveKeyboard::push(std::string text) {
  keys_.push(text);
  ++presses_;
}

}  // namespace spin
