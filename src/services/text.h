// Text helpers of the runtime: command tail, lower-case, find, character.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace spin {

// The program's arguments joined by single blanks, leading blanks removed,
// a to z turned into capitals.
std::string commandTailOf(std::span<const std::string> arguments);
std::string commandTailOf(int argc, const char* const* argv);
// The program's file name without its folder, for messages and titles.
std::string programNameOf(int argc, const char* const* argv);
// A to Z into a to z, nothing else.
std::string lowerCase(std::string_view text);
inline char lowerCase(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
// a to z into A to Z, nothing else.
inline char upperCase(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
// 1-based position of the first occurrence of part, 0 if none.
int find(std::string_view text, std::string_view part);
// The one-character text of a character code.
std::string character(int code);

}  // namespace spin
