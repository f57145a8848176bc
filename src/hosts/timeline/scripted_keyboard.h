// The keyboard service fed from a script of timed key presses.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "hosts/capture/key_script.h"
#include "hosts/timeline/virtual_time.h"
#include "machine/key_buffer.h"
#include "services/keyboard.h"

namespace spin {

class ScriptedKeyboard final : public Keyboard {
 public:
  // keys in time order.
  ScriptedKeyboard(VirtualTime& time, std::vector<ScriptedKey> keys);

  std::string pollKey() override;
  // Lets time pass to the next scripted press; the run ends when there is
  // none before the end of the run.
  void waitKey() override;

 private:
  // Queues the presses whose time has come.
  void releaseDueKeys();
  void press(const ScriptedKey& key);

  VirtualTime& time_;
  std::vector<ScriptedKey> script_;
  std::size_t next_ = 0;
  KeyBuffer queue_;
};

}  // namespace spin
