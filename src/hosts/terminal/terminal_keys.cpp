#include "hosts/terminal/terminal_keys.h"

#include "services/pc_keys.h"

namespace spin {
namespace {

using namespace pc_keys;

constexpr std::size_t kLongestSequence = 16;

// Scan codes of the keys named by the final letter of ESC [ x or ESC O x.
int scanCodeOfLetter(char letter) {
  switch (letter) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return kRight;
    case 'D':
      return kLeft;
    case 'H':
      return kHome;
    case 'F':
      return kEnd;
    case 'P':
      return functionKey(1);
    case 'Q':
      return functionKey(2);
    case 'R':
      return functionKey(3);
    case 'S':
      return functionKey(4);
    default:
      return 0;
  }
}

// Scan codes of ESC [ n ~.
int scanCodeOfNumber(int number) {
  switch (number) {
    case 1:
    case 7:
      return kHome;
    case 2:
      return kInsert;
    case 3:
      return kDelete;
    case 4:
    case 8:
      return kEnd;
    case 5:
      return kPageUp;
    case 6:
      return kPageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return functionKey(number - 10);  // F1..F5
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return functionKey(number - 11);  // F6..F10
    case 23:
      return kF11;
    case 24:
      return kF12;
    default:
      return 0;
  }
}

}  // namespace

void TerminalKeyParser::feed(std::string_view bytes, std::vector<std::string>& keys) {
  for (const char byte : bytes) feedByte(byte, keys);
}

void TerminalKeyParser::timeout(std::vector<std::string>& keys) {
  if (state_ == State::kGround) return;
  // An Escape with no sequence behind it, or one cut short: the bytes were
  // typed as keys of their own (Escape, then Alt+key for instance).
  const std::string bytes = sequence_;
  reset();
  keys.emplace_back(1, kEscape);
  for (const char byte : bytes) ground(byte, keys);
}

void TerminalKeyParser::reset() {
  state_ = State::kGround;
  sequence_.clear();
  number_ = 0;
  inFirstParameter_ = true;
}

void TerminalKeyParser::ground(char byte, std::vector<std::string>& keys) {
  switch (byte) {
    case kEscape:
      state_ = State::kEscape;
      return;
    case '\r':
    case '\n':
      keys.emplace_back(1, '\r');
      return;
    case 127:
    case '\b':
      keys.emplace_back(1, '\b');
      return;
    default:
      keys.emplace_back(1, byte);
      return;
  }
}

void TerminalKeyParser::feedByte(char byte, std::vector<std::string>& keys) {
  if (state_ == State::kGround) return ground(byte, keys);
  if (state_ == State::kEscape) {
    if (byte == '[' || byte == 'O') {
      state_ = byte == '[' ? State::kCsi : State::kSs3;
      sequence_.push_back(byte);
      return;
    }
    // Escape followed by a key that starts no sequence: both are keys.
    reset();
    keys.emplace_back(1, kEscape);
    return ground(byte, keys);
  }
  sequence_.push_back(byte);
  if (state_ == State::kSs3) return finishSs3(byte, keys);
  if (state_ == State::kCsiBracket) {
    // The console's ESC [ [ A..E for F1..F5.
    if (byte >= 'A' && byte <= 'E') keys.push_back(extendedKey(functionKey(1 + byte - 'A')));
    return reset();
  }
  if (byte == '[' && sequence_.size() == 2) {
    state_ = State::kCsiBracket;
    return;
  }
  if (byte >= '0' && byte <= '9') {
    if (inFirstParameter_ && number_ < 1000) number_ = number_ * 10 + (byte - '0');
  } else if (byte == ';') {
    inFirstParameter_ = false;
  } else if (byte >= 0x40 && byte <= 0x7e) {
    return finishCsi(byte, keys);
  }
  // A sequence this long is none we know: drop it.
  if (sequence_.size() > kLongestSequence) reset();
}

void TerminalKeyParser::finishCsi(char final, std::vector<std::string>& keys) {
  // Modifiers (ESC [ 1 ; 5 A) are ignored: the key is what counts.
  const int scanCode = final == '~' ? scanCodeOfNumber(number_) : scanCodeOfLetter(final);
  if (scanCode != 0) keys.push_back(extendedKey(scanCode));
  reset();
}

void TerminalKeyParser::finishSs3(char final, std::vector<std::string>& keys) {
  if (final == 'M') {
    keys.emplace_back(1, '\r');  // keypad Enter
  } else if (const int scanCode = scanCodeOfLetter(final); scanCode != 0) {
    keys.push_back(extendedKey(scanCode));
  }
  reset();
}

}  // namespace spin
