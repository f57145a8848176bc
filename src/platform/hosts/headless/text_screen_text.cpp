/*
 * Reads the display cell by cell into lines and cuts the blank end off each row and off the whole
 * text.
 */
#include "platform/hosts/headless/text_screen_text.h"

namespace spin {

std::string textScreenText(const EmulatedDisplay& display) {
  std::string text;
  std::size_t lastRowEnd = 0;
  for (int row = 1; row <= display.textRows(); ++row) {
    std::string line;
    for (int column = 1; column <= EmulatedDisplay::kColumns; ++column) {
      line += display.cell(row, column).character;
    }
    // For an all-blank row npos + 1 wraps to 0, so the whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    text += line;
    text += '\n';
    if (!line.empty()) lastRowEnd = text.size();
  }
  text.resize(lastRowEnd);
  return text;
}

}  // namespace spin
