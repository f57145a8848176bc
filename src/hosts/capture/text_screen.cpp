/*
 * Turns the text screen into a string, row by row, with SGR colour sequences only where the
 * colours change. Blank cells at row ends and blank rows at the bottom are left out.
 */
#include "hosts/capture/text_screen.h"

namespace spin {
namespace {

// Attribute order (blue bit 1, green 2, red 4) to the terminal's colour
// order (red bit 1, green 2, blue 4).
constexpr int kTerminalColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void appendSgr(std::string& out, const TextCell& cell, const EmulatedDisplay& display,
               TextColours colours) {
  // Light grey on black becomes a plain reset, which leaves the terminal its own default colours.
  if (cell.foreground == 7 && cell.background == 0) {
    out += "\x1b[0m";
    return;
  }
  if (colours == TextColours::kTrueColour) {
    const auto palette = display.shownPalette();
    const Rgb fg = palette[cell.foreground & 15];
    const Rgb bg = palette[cell.background & 7];
    out += "\x1b[38;2;" + std::to_string(fg.r) + ';' + std::to_string(fg.g) + ';' +
           std::to_string(fg.b) + ";48;2;" + std::to_string(bg.r) + ';' + std::to_string(bg.g) +
           ';' + std::to_string(bg.b) + 'm';
    return;
  }
  // Foreground 12 on background 1: 12 & 7 is 4, which maps to 1, and bit 8 picks the bright base,
  // giving 91; background 1 maps to 4, giving 44.
  const int fg = kTerminalColour[cell.foreground & 7] + (cell.foreground & 8 ? 90 : 30);
  const int bg = kTerminalColour[cell.background & 7] + 40;
  out += "\x1b[0;" + std::to_string(fg) + ';' + std::to_string(bg) + 'm';
}

bool sameColours(const TextCell& a, const TextCell& b) {
  return a.foreground == b.foreground && a.background == b.background;
}

}  // namespace

std::string renderTextScreen(const EmulatedDisplay& display, TextColours colours) {
  std::string text;
  std::size_t lastRowEnd = 0;
  for (int row = 1; row <= display.textRows(); ++row) {
    int length = EmulatedDisplay::kColumns;
    while (length > 0 && display.cell(row, length).character == ' ') --length;
    for (int column = 1; column <= length; ++column) {
      const TextCell& cell = display.cell(row, column);
      // Column 1 has no left neighbour, and the previous row's reset has cleared the colours, so
      // it sets them afresh.
      if (colours != TextColours::kNone &&
          (column == 1 || !sameColours(cell, display.cell(row, column - 1)))) {
        appendSgr(text, cell, display, colours);
      }
      text += cell.character;
    }
    if (colours != TextColours::kNone && length > 0) text += "\x1b[0m";
    text += '\n';
    if (length > 0) lastRowEnd = text.size();
  }
  // Cuts the newlines of blank rows at the bottom; a wholly blank screen gives an empty string.
  text.resize(lastRowEnd);
  return text;
}

}  // namespace spin
