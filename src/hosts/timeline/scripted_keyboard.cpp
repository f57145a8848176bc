#include "hosts/timeline/scripted_keyboard.h"

#include <utility>

namespace spin {

ScriptedKeyboard::ScriptedKeyboard(VirtualTime& time, std::vector<ScriptedKey> keys)
    : time_(time), script_(std::move(keys)) {}

void ScriptedKeyboard::press(const ScriptedKey& key) {
  // A bare shift, ctrl or alt is a press without a character.
  if (!key.text.empty()) queue_.push(key.text);
}

void ScriptedKeyboard::releaseDueKeys() {
  while (next_ < script_.size() && script_[next_].time <= time_.now()) press(script_[next_++]);
}

std::string ScriptedKeyboard::pollKey() {
  releaseDueKeys();
  return queue_.take();
}

void ScriptedKeyboard::waitKey() {
  // Keys already due count as waiting: they do not end the wait.
  releaseDueKeys();
  if (next_ == script_.size()) {
    time_.passTo(time_.until());  // nothing more will be pressed: the run ends
    return;
  }
  const ScriptedKey& key = script_[next_];
  time_.passTo(key.time);
  ++next_;
  press(key);
}

}  // namespace spin
