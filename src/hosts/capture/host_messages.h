// The hosts' messages on standard error: one line each, beginning with the
// program's name, control bytes shown escaped so that a setting's text
// cannot drive the terminal.
#pragma once

#include <iterator>
#include <string>
#include <string_view>

namespace spin {

// Bytes below 32 and 127 as \xNN.
std::string escapedControls(std::string_view text);

// Writes "program: message" and a line break to standard error.
void reportLine(std::string_view program, std::string_view message);

// "a, b or c" for a message: what nameOf gives for each of items.
template <typename Items, typename NameOf>
std::string namesInWords(const Items& items, NameOf nameOf) {
  std::string words;
  const std::size_t count = std::size(items);
  std::size_t i = 0;
  for (const auto& item : items) {
    if (i > 0) words += i + 1 == count ? " or " : ", ";
    words += nameOf(item);
    ++i;
  }
  return words;
}

}  // namespace spin
