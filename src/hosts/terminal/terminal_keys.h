// Turns the bytes a terminal sends for key presses into key texts: plain
// characters as they come, the escape sequences of the cursor, editing and
// function keys as extended keys (a zero character and the PC scan code).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace spin {

class TerminalKeyParser {
 public:
  // How long the bytes of one sequence may be apart before an Escape that
  // started it counts as the key on its own.
  static constexpr int kEscapeTimeoutMs = 50;

  // Bytes as they were read; a sequence may be split over calls.
  void feed(std::string_view bytes, std::vector<std::string>& keys);
  // No byte came for kEscapeTimeoutMs: what is pending is taken as keys.
  void timeout(std::vector<std::string>& keys);
  // Part of a sequence is waiting for its end (or for the timeout).
  bool pending() const { return state_ != State::kGround; }

 private:
  enum class State { kGround, kEscape, kCsi, kCsiBracket, kSs3 };

  void feedByte(char byte, std::vector<std::string>& keys);
  void ground(char byte, std::vector<std::string>& keys);
  void finishCsi(char final, std::vector<std::string>& keys);
  void finishSs3(char final, std::vector<std::string>& keys);
  void reset();

  State state_ = State::kGround;
  std::string sequence_;  // the bytes after Escape, for the timeout
  int number_ = 0;        // first parameter of a CSI sequence
  bool inFirstParameter_ = true;
};

}  // namespace spin
