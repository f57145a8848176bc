/*
 * Sets up the graphics mode for the show and prints the text screens for help and exit. Both text
 * screens begin with showBanner, which switches to text mode, paints the banner on row 1 and
 * leaves the cursor on row 3 for what follows. The help screen then waits for a key and ends the
 * program itself.
 */
#include "saver/screens.h"

#include "saver/draw_ring.h"
#include "saver/shared_texts.h"

namespace spin {
namespace {

constexpr int kBannerWidth = 80;

void discardWaitingKeys(Keyboard& keyboard) {
  while (!keyboard.pollKey().empty()) {
  }
}

// The lines every program shows, with its own options and keys in their
// places.
void printHelpLines(Display& display, const ProgramTraits& traits) {
  display.printLine(texts::kParametersTitle);
  display.printLine("");
  display.printLine(texts::kSkipIntroLine);
  display.printLine(texts::kNoSlidingLine);
  for (std::string_view line : traits.helpOptionLines) display.printLine(line);
  display.printLine("");
  display.printLine("  " + std::string(traits.name) + std::string(texts::kAfterProgramName));
  display.printLine(texts::kFullScreenLine);
  display.printLine("");
  if (!traits.keyLines.empty()) {
    // The heading shares a line with the first key; later keys get a single blank in its place.
    std::string heading = " " + std::string(traits.keyHeading) + " ";
    for (std::string_view line : traits.keyLines) {
      display.printLine(heading + std::string(line));
      heading = " ";
    }
    display.printLine("");
  }
  display.printLine(texts::kSmashLine);
}

}  // namespace

std::string centredBanner(std::string_view text) {
  const int length = static_cast<int>(text.size());
  // A text of 21 characters gets 59 / 2 = 29 blanks on the left and 30 on the right; one longer
  // than 80 is left uncut.
  const int left = length < kBannerWidth ? (kBannerWidth - length) / 2 : 0;
  std::string banner(static_cast<std::size_t>(left), ' ');
  banner += text;
  if (banner.size() < kBannerWidth) banner.resize(kBannerWidth, ' ');
  return banner;
}

void showBanner(SaverRun& run, std::string_view bannerText) {
  Display& display = run.platform.display;
  display.setMode(0, 0, 0);
  display.setColour(7, 0);
  display.clearScreen();
  // Set after the clear, so only the banner row takes this background; 9 shows as 9 - 8 = 1.
  display.setColour(15, 9);
  display.moveCursor(1, 1);
  display.printLine(centredBanner(bannerText));
  display.setColour(15, 0);
  display.moveCursor(3, 1);
}

void showHelpScreen(SaverRun& run) {
  showBanner(run, run.traits.helpBanner);
  Display& display = run.platform.display;
  printHelpLines(display, run.traits);
  Keyboard& keyboard = run.platform.keyboard;
  discardWaitingKeys(keyboard);
  keyboard.waitKey();
  // waitKey leaves its key in the queue, so it is removed here before the program ends.
  discardWaitingKeys(keyboard);
  display.setColour(7, 0);
  run.platform.system.endProgram();
}

void setUpDisplay(SaverRun& run) {
  Display& display = run.platform.display;
  if (run.options.colourSliding) {
    display.setMode(12, 0, 0);
  } else {
    // Drawing goes to page 1 while page 0 shows, so the intro stays unseen until showIntro copies
    // the page across.
    display.setMode(9, 1, 0);
  }
  // This must follow setMode, which drops the window.
  defineRingWindow(display);
}

void showExitScreen(SaverRun& run) {
  showBanner(run, run.traits.exitBanner);
  if (run.traits.blankLineAfterExitBanner) run.platform.display.printLine("");
}

}  // namespace spin
