#include <algorithm>
#include <cstdlib>

#include "machine/display/emulated_display.h"
#include "machine/text/command_reader.h"
#include "services/errors.h"

namespace spin {
namespace {

constexpr int kPenLimit = 1000000;

constexpr int kLargestNumber = 32767;

// The turtle's numbers: a sign may come first, and none is above 32767.
class TurtleReader : public CommandReader {
 public:
  using CommandReader::CommandReader;

  // A number that may be left out (counting 1), with an optional sign.
  int optionalNumber() {
    const char c = peek();
    if (isDigit(c) || isSign(c)) return signedNumber();
    return 1;
  }
  // A number that must be there; hasSign tells whether it carried one.
  int signedNumber(bool* hasSign = nullptr) {
    const bool signed_ = isSign(peek());
    const int sign = signed_ && next() == '-' ? -1 : 1;
    if (hasSign != nullptr) *hasSign = signed_;
    const std::optional<int> value = number();
    if (!value || *value > kLargestNumber) throw IllegalFunctionCall();
    return sign * *value;
  }
  void expect(char c) {
    if (peek() != c) throw IllegalFunctionCall();
    next();
  }

 private:
  static bool isSign(char c) { return c == '+' || c == '-'; }
};

// Unit steps of the eight direction letters U D L R E F G H.
bool directionOf(char letter, int& dx, int& dy) {
  static constexpr char kLetters[] = "UDLREFGH";
  static constexpr int kDx[] = {0, 0, -1, 1, 1, 1, -1, -1};
  static constexpr int kDy[] = {-1, 1, 0, 0, -1, 1, 1, -1};
  for (int i = 0; i < 8; ++i) {
    if (kLetters[i] == letter) {
      dx = kDx[i];
      dy = kDy[i];
      return true;
    }
  }
  return false;
}

}  // namespace

// M with a sign before x moves relative to the pen (both coordinates);
// B before a command moves without drawing. Pen and C colour carry over
// to the next text.
void EmulatedDisplay::runTurtle(std::string_view commands) {
  TurtleReader reader(commands);
  bool moveOnly = false;
  bool drew = false;
  while (!reader.atEnd()) {
    const char command = reader.next();
    int x = penX_, y = penY_;
    int dx = 0, dy = 0;
    if (command == 'B') {
      moveOnly = true;
      continue;
    }
    if (command == 'C') {
      const int colour = reader.optionalNumber();
      if (colour < 0 || colour > 15) throw IllegalFunctionCall();
      turtleColour_ = colour;
      continue;
    }
    if (command == 'M') {
      bool relative = false;
      x = reader.signedNumber(&relative);
      reader.expect(',');
      y = reader.signedNumber();
      if (relative) {
        x += penX_;
        y += penY_;
      }
    } else if (directionOf(command, dx, dy)) {
      const int count = reader.optionalNumber();
      x += dx * count;
      y += dy * count;
    } else {
      throw IllegalFunctionCall();
    }
    x = std::clamp(x, -kPenLimit, kPenLimit);
    y = std::clamp(y, -kPenLimit, kPenLimit);
    if (!moveOnly) {
      const int colour = turtleColour_ < 0 ? foreground_ : turtleColour_;
      drawLine(penX_, penY_, x, y, static_cast<std::uint8_t>(colour));
      drew = true;
    }
    moveOnly = false;
    penX_ = x;
    penY_ = y;
  }
  if (drew) shown(activePage_);
}

// Both end points included.
void EmulatedDisplay::drawLine(int x0, int y0, int x1, int y1, std::uint8_t colour) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  while (true) {
    plot(x0, y0, colour);
    if (x0 == x1 && y0 == y1) return;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y0 += sy;
    }
  }
}

}  // namespace spin
