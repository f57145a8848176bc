// Reads the command texts of the display's turtle and of the music: one
// letter a command, letters in either case, numbers of decimal digits, and
// blanks allowed between anything.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "services/text.h"

namespace spin {

class CommandReader {
 public:
  // Numbers this large or larger all read as this: too large for any
  // command, without overflowing.
  static constexpr int kTooLarge = 1'000'000;

  explicit CommandReader(std::string_view text) : text_(text) {}

  bool atEnd() {
    skipBlanks();
    return pos_ >= text_.size();
  }
  // The next character, upper-cased; '\0' at the end.
  char peek() {
    skipBlanks();
    return pos_ < text_.size() ? upperCase(text_[pos_]) : '\0';
  }
  char next() {
    const char c = peek();
    if (pos_ < text_.size()) ++pos_;
    return c;
  }
  bool nextIsDigit() { return isDigit(peek()); }
  // The digits from here, or nullopt when none follows.
  std::optional<int> number() {
    if (!nextIsDigit()) return std::nullopt;
    int value = 0;
    while (nextIsDigit()) {
      const int digit = next() - '0';
      value = value >= kTooLarge / 10 ? kTooLarge : value * 10 + digit;
    }
    return value;
  }

  static bool isDigit(char c) { return c >= '0' && c <= '9'; }

 private:
  void skipBlanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace spin
