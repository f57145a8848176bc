// The keyboard service of the live hosts: key texts queued by the host as
// its events arrive. Everything runs on the program's thread: the host's
// pump reads its events and calls push / pressModifier.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "machine/key_buffer.h"
#include "services/keyboard.h"

namespace spin {

class LiveKeyboard final : public Keyboard {
 public:
  // Reads the host's pending events, waiting up to timeoutMs for one (0:
  // not at all). May throw ProgramExit (window closed, signal).
  using Pump = std::function<void(int timeoutMs)>;

  // How often pollKey lets the host read its events at most.
  static constexpr std::chrono::milliseconds kPollPumpInterval{2};
  // How long one pump may wait while wait-key waits.
  static constexpr int kWaitSliceMs = 5;

  explicit LiveKeyboard(Pump pump);

  std::string pollKey() override;
  void waitKey() override;

  // A key press with its text.
  void push(std::string text);
  // A bare Shift, Ctrl or Alt press: ends wait-key, queues nothing.
  void pressModifier() { ++presses_; }
  std::size_t waiting() const { return keys_.size(); }

 private:
  Pump pump_;
  KeyBuffer keys_;
  std::uint64_t presses_ = 0;
  std::chrono::steady_clock::time_point lastPump_{};
};

}  // namespace spin
