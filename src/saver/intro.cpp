#include "saver/intro.h"

#include <array>
#include <string>
#include <string_view>

namespace spin {
namespace {

// Where the key heading and the keys below it start in the intro.
constexpr std::size_t kKeyHeadingIndent = 20;
constexpr std::size_t kKeyLineIndent = 27;

constexpr std::string_view kFirstNotice =
    "Rings of single points that turn, breathe and change colour.";

// The logo, drawn with the pen and colour carried from text to text.
constexpr std::array<std::string_view, 6> kLogo = {
    "bm84,95 c9 u3 r1 u2 r1 u1 e2 r1 u1 r2 u1 r3 u1",
    "r3 d1 r2 d1 r1 f2 d1 r1 d2 r1 d3 r1",
    "l20",
    "d4 r1 d2 r1 d1 f1 d1 r1 d1 r3 d1 r1 d1 r1",
    "r3 u1 r2 u1 r1 e5 ",
    "f7 bh2 l4 bu18 r20 g14 bd6 r14 bl8 h8 l4 bd8 bl3r6",
};

void showTextsAndLogo(SaverRun& run) {
  Display& display = run.platform.display;
  display.setColour(9);
  // Both rows put the line's top on pixel line 112 in their mode.
  display.moveCursor(run.options.colourSliding ? 8 : 9, 9);
  display.printLine(run.traits.yearLine);
  display.moveCursor(12, 9);
  display.setColour(15);
  display.printLine(kFirstNotice);
  display.moveCursor(13, 9);
  display.printLine(run.traits.secondNotice);
  for (std::string_view commands : kLogo) display.runTurtle(commands);
  if (!run.traits.keyLines.empty()) {
    display.moveCursor(17, 1);
    display.printLine(std::string(kKeyHeadingIndent, ' ') + std::string(run.traits.keyHeading));
    for (std::string_view line : run.traits.keyLines) {
      display.printLine(std::string(kKeyLineIndent, ' ') + std::string(line));
    }
  }
  if (!run.options.colourSliding) display.copyPage(1, 0);
}

// Until the intro time is up, the clock has wrapped past midnight, or a
// key comes. Both clock conditions are read on every pass.
void waitForIntroEnd(SaverRun& run) {
  Platform& platform = run.platform;
  const Single t0 = platform.clock.clock();
  const Single offset = -run.traits.introSeconds;
  while (true) {
    const bool timeLeft = platform.clock.clock() + offset < t0;
    const bool pastFirstSecond = platform.clock.clock() > 1.0;
    if (!(timeLeft && pastFirstSecond)) return;
    if (!platform.keyboard.pollKey().empty()) return;
    platform.presenter.idle();
  }
}

}  // namespace

void showIntro(SaverRun& run) {
  showTextsAndLogo(run);
  waitForIntroEnd(run);
  run.platform.display.clearScreen();
  while (!run.platform.keyboard.pollKey().empty()) {
  }
}

}  // namespace spin
