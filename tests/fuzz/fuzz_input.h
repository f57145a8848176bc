// Reading a fuzzer's bytes as the values a target needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace spin::fuzz {

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size)
      : text_(reinterpret_cast<const char*>(data), size) {}

  bool empty() const { return at_ >= text_.size(); }
  std::uint8_t byte() { return empty() ? 0 : static_cast<std::uint8_t>(text_[at_++]); }
  int number(int lowest, int highest) {
    const int span = highest - lowest + 1;
    const int value = byte() | byte() << 8;
    return lowest + value % span;
  }
  // Four bytes as a single's bit pattern: infinities and NaNs included.
  float single() {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(byte()) << (8 * i);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  // Up to the next NUL byte (or the end).
  std::string_view text() {
    const std::size_t start = at_;
    while (at_ < text_.size() && text_[at_] != '\0') ++at_;
    const std::string_view found = text_.substr(start, at_ - start);
    if (at_ < text_.size()) ++at_;
    return found;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace spin::fuzz
