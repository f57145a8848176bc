// The keyboard service: a queue of key texts.
#pragma once

#include <string>

namespace spin {

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Never waits: "" when no key is waiting, else one key: its character, or
  // for an extended key a zero character followed by its PC scan code.
  virtual std::string pollKey() = 0;
  // Waits for the next key press (Shift, Ctrl and Alt included); keys that
  // were already waiting do not end it, and the key stays queued.
  virtual void waitKey() = 0;
};

}  // namespace spin
