// The key texts of the keyboard service: an ordinary key is its character,
// an extended key a zero character followed by its PC scan code. Every host
// turns its own key events into these.
#pragma once

#include <string>

namespace spin::pc_keys {

inline constexpr char kBackspace = 8;
inline constexpr char kTab = 9;
inline constexpr char kEnter = 13;
inline constexpr char kEscape = 27;

inline constexpr int kF1 = 59;  // F1..F10 are 59..68
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPageUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPageDown = 81;
inline constexpr int kInsert = 82;
inline constexpr int kDelete = 83;
inline constexpr int kF11 = 133;
inline constexpr int kF12 = 134;

// Scan code of function key n, 1 to 12.
constexpr int functionKey(int n) {
  return n <= 10 ? kF1 + n - 1 : kF11 + n - 11;
}

inline std::string extendedKey(int scanCode) {
  return std::string{'\0', static_cast<char>(scanCode)};
}

}  // namespace spin::pc_keys
