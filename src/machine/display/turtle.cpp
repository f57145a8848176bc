#include <algorithm>
#include <cstdint>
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

// Both end points included. The steps of the usual error-term line walk,
// in closed form: along the longer axis the line moves one pixel a step,
// and after k steps it has moved (2 * minor * k + major) div (2 * major)
// pixels along the other. Only the steps on the screen are visited.
void EmulatedDisplay::drawLine(int x0, int y0, int x1, int y1, std::uint8_t colour) {
  const std::int64_t dx = std::abs(static_cast<std::int64_t>(x1) - x0);
  const std::int64_t dy = std::abs(static_cast<std::int64_t>(y1) - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  const bool alongX = dx >= dy;
  const std::int64_t major = alongX ? dx : dy, minor = alongX ? dy : dx;
  // The steps at which the longer axis is on the screen.
  const std::int64_t start = alongX ? x0 : y0;
  const int step = alongX ? sx : sy;
  const std::int64_t limit = alongX ? kScreenWidth : pageHeight();
  std::int64_t first = step > 0 ? -start : start - (limit - 1);
  std::int64_t last = step > 0 ? limit - 1 - start : start;
  first = std::max<std::int64_t>(first, 0);
  last = std::min(last, major);
  for (std::int64_t k = first; k <= last; ++k) {
    const std::int64_t across = major == 0 ? 0 : (2 * minor * k + major) / (2 * major);
    const std::int64_t x = alongX ? x0 + sx * k : x0 + sx * across;
    const std::int64_t y = alongX ? y0 + sy * across : y0 + sy * k;
    if (x >= 0 && x < kScreenWidth && y >= 0 && y < pageHeight()) {
      plot(static_cast<int>(x), static_cast<int>(y), colour);
    }
  }
}

}  // namespace spin
