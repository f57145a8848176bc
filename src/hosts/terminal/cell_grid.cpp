#include "hosts/terminal/cell_grid.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstring>

namespace spin {

void CellGrid::resize(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  cells_.assign(static_cast<std::size_t>(columns) * rows, TermCell{});
}

void CellGrid::fill(const TermCell& cell) {
  for (TermCell& each : cells_) each = cell;
}

void CellGrid::copyRow(const CellGrid& from, int row) {
  const auto begin = from.cells_.begin() + static_cast<std::ptrdiff_t>(from.index(row, 0));
  std::copy(begin, begin + columns_, cells_.begin() + static_cast<std::ptrdiff_t>(index(row, 0)));
}

void appendUtf8(char32_t glyph, std::string& out) {
  const auto code = static_cast<std::uint32_t>(glyph);
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xc0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3f)));
  } else {
    // The block elements of most cells: appended at once.
    const char bytes[3] = {static_cast<char>(0xe0 | (code >> 12)),
                           static_cast<char>(0x80 | ((code >> 6) & 0x3f)),
                           static_cast<char>(0x80 | (code & 0x3f))};
    out.append(bytes, sizeof bytes);
  }
}

namespace {

void appendNumber(int value, std::string& out) {
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

// Equal cells, compared as the ten bytes of their members in two words.
static_assert(offsetof(TermCell, background) + sizeof(Rgb) == 10 && sizeof(Rgb) == 3,
              "a cell's members are ten bytes without a gap");
bool sameCell(const TermCell& a, const TermCell& b) {
  std::uint64_t headA = 0, headB = 0;
  std::uint16_t tailA = 0, tailB = 0;
  std::memcpy(&headA, &a, sizeof headA);
  std::memcpy(&headB, &b, sizeof headB);
  std::memcpy(&tailA, reinterpret_cast<const char*>(&a) + 8, sizeof tailA);
  std::memcpy(&tailB, reinterpret_cast<const char*>(&b) + 8, sizeof tailB);
  return headA == headB && tailA == tailB;
}

// The colours the terminal draws with at the moment, as far as known.
struct Pen {
  bool hasForeground = false, hasBackground = false;
  Rgb foreground{}, background{};
};

// The parameters of the colours sent in one output, each worked out once:
// a picture has few colours, and most cells send one.
class ColourTexts {
 public:
  explicit ColourTexts(ColourDepth depth) : depth_(depth) {}
  void append(bool foreground, Rgb colour, std::string& out) {
    Entry& entry = entries_[slot(foreground, colour)];
    if (!entry.used || !(entry.colour == colour) || entry.foreground != foreground) {
      const std::size_t start = out.size();
      appendColourParameters(foreground, colour, depth_, out);
      const std::size_t length = out.size() - start;
      if (length > sizeof entry.text) return;  // longer than any colour's: not kept
      entry = {colour, foreground, true, static_cast<std::uint8_t>(length), {}};
      std::copy_n(out.data() + start, length, entry.text);
      return;
    }
    out.append(entry.text, entry.length);
  }

 private:
  struct Entry {
    Rgb colour{};
    bool foreground = false, used = false;
    std::uint8_t length = 0;
    char text[20];
  };
  static std::size_t slot(bool foreground, Rgb colour) {
    return (colour.r * 7u + colour.g * 13u + colour.b * 31u + (foreground ? 1u : 0u)) & 63u;
  }
  ColourDepth depth_;
  std::array<Entry, 64> entries_{};
};

// A blank in one colour (both halves of a pixel cell alike) looks the same
// as a full block in it, which needs the foreground instead.
bool isSolid(const TermCell& cell) {
  return cell.glyph == U' ' && cell.foreground == cell.background;
}

// Solid cells written in a row from which their colour is better sent as
// the background: a full block is three bytes, a blank one, and setting
// the background (and setting it back) about ten bytes each time.
constexpr int kSolidRun = 5;

// Whether a solid cell is better written as a full block, keeping the
// background: when the pen already draws its colour, or when the cell
// written after the solid run (after: null if none is) needs another
// background than its colour anyway; run: the solid cells written alike
// from this one on (counted up to kSolidRun).
bool asFullBlock(const TermCell& cell, const Pen& pen, int run, const TermCell* after) {
  if (pen.hasBackground && pen.background == cell.background) return false;
  if (run >= kSolidRun) return false;
  if (pen.hasForeground && pen.foreground == cell.background) return true;
  return after != nullptr && !(after->background == cell.background);
}

// How many colours the pen must change to write cell.
int colourChanges(const TermCell& cell, const Pen& pen) {
  const bool foreground =
      cell.glyph != U' ' && !(pen.hasForeground && pen.foreground == cell.foreground);
  const bool background = !(pen.hasBackground && pen.background == cell.background);
  return (foreground ? 1 : 0) + (background ? 1 : 0);
}

// A half block looks the same turned round, with the colours swapped:
// that way when it needs fewer colours changed (else as it is, which keeps
// the picture's background in the background).
TermCell cheaperWayRound(const TermCell& cell, const Pen& pen) {
  if (cell.glyph != kUpperHalfBlock && cell.glyph != kLowerHalfBlock) return cell;
  const TermCell turned{cell.glyph == kUpperHalfBlock ? kLowerHalfBlock : kUpperHalfBlock,
                        cell.background, cell.foreground};
  return colourChanges(turned, pen) < colourChanges(cell, pen) ? turned : cell;
}

void appendCell(const TermCell& cell, Pen& pen, ColourTexts& colours, bool fullBlock,
                std::string& out) {
  if (fullBlock) {
    if (!(pen.hasForeground && pen.foreground == cell.background)) {
      out += "\x1b[";
      colours.append(true, cell.background, out);
      out.push_back('m');
      pen = {true, pen.hasBackground, cell.background, pen.background};
    }
    appendUtf8(kFullBlock, out);
    return;
  }
  const TermCell shownAs = cheaperWayRound(cell, pen);
  // A blank shows no foreground: leave it as it is.
  const bool needsForeground =
      shownAs.glyph != U' ' && !(pen.hasForeground && pen.foreground == shownAs.foreground);
  const bool needsBackground = !(pen.hasBackground && pen.background == shownAs.background);
  if (needsForeground || needsBackground) {
    out += "\x1b[";
    if (needsForeground) colours.append(true, shownAs.foreground, out);
    if (needsForeground && needsBackground) out.push_back(';');
    if (needsBackground) colours.append(false, shownAs.background, out);
    out.push_back('m');
  }
  if (needsForeground) pen = {true, pen.hasBackground, shownAs.foreground, pen.background};
  if (needsBackground) pen = {pen.hasForeground, true, pen.foreground, shownAs.background};
  appendUtf8(shownAs.glyph, out);
}

// Whether the cells [from, to) of a row are at most a few blanks that
// would look the same written in the pen's background.
bool blankInPen(const CellGrid& grid, int row, int from, int to, const Pen& pen) {
  constexpr int kLongestGap = 3;
  if (to - from > kLongestGap || !pen.hasBackground) return false;
  for (int column = from; column < to; ++column) {
    const TermCell& cell = grid.at(row, column);
    if (cell.glyph != U' ' || !(cell.background == pen.background)) return false;
  }
  return true;
}

}  // namespace

CellsWritten appendChangedCells(const CellGrid& previous, const CellGrid& next, std::string& out,
                                ColourDepth depth, const std::vector<std::uint8_t>* rows) {
  CellsWritten written;
  ColourTexts colours(depth);
  const bool whole = previous.columns() != next.columns() || previous.rows() != next.rows();
  Pen pen;
  const auto rowBytes = static_cast<std::size_t>(next.columns()) * sizeof(TermCell);
  for (int row = 0; row < next.rows(); ++row) {
    if (!whole && rows != nullptr && (*rows)[static_cast<std::size_t>(row)] == 0) continue;
    // Most rows are as they were: equal bytes are equal cells (unequal
    // bytes may still be equal cells, told apart below).
    if (!whole && rowBytes > 0 &&
        std::memcmp(&previous.at(row, 0), &next.at(row, 0), rowBytes) == 0) {
      continue;
    }
    int cursor = -1;  // column the cursor stands at in this row, -1 unknown
    const TermCell* now = &next.at(row, 0);
    const TermCell* was = whole ? nullptr : &previous.at(row, 0);
    const int columns = next.columns();
    const auto writtenAt = [&](int at) {
      return at < columns && (was == nullptr || !sameCell(was[at], now[at]));
    };
    for (int column = 0; column < columns; ++column) {
      if (!writtenAt(column)) continue;
      const TermCell& cell = now[column];
      if (cursor >= 0 && blankInPen(next, row, cursor, column, pen)) {
        // A short gap of blanks in the pen's background: cheaper written.
        out.append(static_cast<std::size_t>(column - cursor), ' ');
      } else if (cursor >= 0 && cursor < column) {
        ++written.runs;
        out += "\x1b[";
        if (column - cursor > 1) appendNumber(column - cursor, out);
        out.push_back('C');
      } else if (cursor != column) {
        ++written.runs;
        out += "\x1b[";
        appendNumber(row + 1, out);
        out.push_back(';');
        appendNumber(column + 1, out);
        out.push_back('H');
      }
      bool fullBlock = false;
      if (isSolid(cell)) {
        // The solid run from here, and the cell written after it.
        int run = 1;
        while (run < kSolidRun && writtenAt(column + run) && now[column + run] == cell) ++run;
        fullBlock =
            asFullBlock(cell, pen, run, writtenAt(column + run) ? &now[column + run] : nullptr);
      }
      appendCell(cell, pen, colours, fullBlock, out);
      ++written.cells;
      cursor = column + 1;
    }
  }
  return written;
}

}  // namespace spin
