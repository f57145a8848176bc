// The keys waiting to be read, in a fixed ring as a PC keeps its keyboard
// buffer: queueing and taking keys never allocates, and a key typed into a
// full buffer is dropped.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace spin {

class KeyBuffer {
 public:
  static constexpr std::size_t kCapacity = 128;

  // False (and the key dropped) when the buffer is full.
  bool push(std::string_view key) {
    if (count_ == kCapacity) return false;
    slots_[(head_ + count_) % kCapacity].assign(key);
    ++count_;
    return true;
  }
  // The oldest key, or "" when none is waiting.
  std::string take() {
    if (count_ == 0) return {};
    std::string key = std::move(slots_[head_]);
    head_ = (head_ + 1) % kCapacity;
    --count_;
    return key;
  }
  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }

 private:
  // Key texts are one or two characters: they stay in each slot's own
  // storage.
  std::array<std::string, kCapacity> slots_{};
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};

}  // namespace spin
