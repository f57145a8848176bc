/*
 * Checks how 24-bit colours are reduced to what a terminal can show and how that terminal's depth
 * is found. The colour tests go from the nearest index, through the escape sequence parameters
 * built from it, to whole cells composed from a drawn picture. The depth tests feed in a setting,
 * two environment-style names and a terminfo result, and expect one depth or an error. The
 * terminfo tests build compiled entries byte by byte, so that the parser meets complete, short and
 * cut data, then read one back through a temporary folder.
 */
#include "hosts/terminal/terminal_colours.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "hosts/terminal/cell_grid.h"
#include "hosts/terminal/colour_depth.h"
#include "hosts/terminal/terminal_picture.h"
#include "hosts/terminal/terminfo_colours.h"

namespace spin {
namespace {

// Gives the bare parameters, without the escape, bracket and final m, so the tests can compare one
// colour at a time.
std::string parameters(bool foreground, Rgb colour, ColourDepth depth) {
  std::string out;
  appendColourParameters(foreground, colour, depth, out);
  return out;
}

TEST(TerminalColours, NearestOfTheCubeAndTheGreyRamp) {
  // Cube index 16 + 36 r + 6 g + b over the levels 0 95 135 175 215 255;
  // greys 232.. at 8, 18, .., 238.
  const std::pair<Rgb, int> cases[] = {
      {{0, 0, 0}, 16},        {{255, 255, 255}, 231}, {{95, 135, 175}, 67},
      {{255, 0, 0}, 196},     {{170, 0, 0}, 124},     {{100, 140, 170}, 67},
      {{128, 128, 128}, 244}, {{238, 238, 238}, 255}, {{8, 8, 8}, 232},
  };
  // For example 100, 140, 170 lies nearest the levels 95, 135, 175, steps 1, 2 and 3: 16 + 36 + 12
  // + 3 = 67. A grey of 128 is matched exactly by the ramp, 8 + 10 * 12, hence 232 + 12 = 244.
  for (const auto& [colour, index] : cases) {
    EXPECT_EQ(nearestOf256(colour), index)
        << int{colour.r} << ',' << int{colour.g} << ',' << int{colour.b};
  }
}

TEST(TerminalColours, DisplayColoursAreThemselvesAmongTheSixteen) {
  const std::pair<Rgb, int> cases[] = {
      {{0, 0, 0}, 0},       {{170, 0, 0}, 1},      {{170, 85, 0}, 3},   {{0, 0, 170}, 4},
      {{170, 170, 170}, 7}, {{85, 85, 85}, 8},     {{85, 85, 255}, 12}, {{255, 255, 255}, 15},
      {{200, 10, 0}, 1},    {{240, 240, 100}, 11}, {{40, 40, 40}, 0},
  };
  // The last three colours are inexact: 40 is 40 away from black but 45 from the dark grey at 85,
  // so it becomes 0.
  for (const auto& [colour, index] : cases) {
    EXPECT_EQ(nearestOf16(colour), index)
        << int{colour.r} << ',' << int{colour.g} << ',' << int{colour.b};
  }
  EXPECT_EQ(shownColour({200, 10, 0}, ColourDepth::k16), (Rgb{170, 0, 0}));
  EXPECT_EQ(shownColour({100, 140, 170}, ColourDepth::k256), (Rgb{95, 135, 175}));
  EXPECT_EQ(shownColour({1, 2, 3}, ColourDepth::kDirect), (Rgb{1, 2, 3}));
}

// With sixteen colours, indices 0 to 7 count from 30 in the foreground and 40 in the background, 8
// to 15 from 90 and 100. White as a background is index 15, so 100 + 7 = 107.
TEST(TerminalColours, SequenceParametersPerDepth) {
  EXPECT_EQ(parameters(true, {1, 2, 3}, ColourDepth::kDirect), "38;2;1;2;3");
  EXPECT_EQ(parameters(false, {255, 0, 0}, ColourDepth::k256), "48;5;196");
  EXPECT_EQ(parameters(true, {170, 0, 0}, ColourDepth::k16), "31");
  EXPECT_EQ(parameters(true, {255, 85, 85}, ColourDepth::k16), "91");
  EXPECT_EQ(parameters(false, {0, 0, 170}, ColourDepth::k16), "44");
  EXPECT_EQ(parameters(false, {255, 255, 255}, ColourDepth::k16), "107");

  CellGrid before, after;
  before.resize(2, 1);
  after = before;
  after.at(0, 1) = TermCell{kUpperHalfBlock, {255, 0, 0}, {0, 0, 0}};
  std::string out;
  // The first cell is unchanged, so the cursor goes straight to column 2. Black is sent as cube
  // index 16, and both colours share one sequence.
  appendChangedCells(before, after, out, ColourDepth::k256);
  EXPECT_EQ(out, "\x1b[1;2H\x1b[38;5;196;48;5;16m\u2580");
}

TEST(TerminalColours, PictureCellsHoldOnlyColoursTheTerminalHas) {
  EmulatedDisplay display;
  display.setMode(12, 0, 0);
  // A colour that neither the cube nor the basic colours hold.
  display.setPaletteEntry(3, 40 + 256 * 20 + 65536 * 9);
  display.drawArc(320, 240, 0, 6.28f, 100, 3);
  for (const ColourDepth depth : {ColourDepth::k256, ColourDepth::k16}) {
    CellGrid grid;
    grid.resize(80, 30);
    TerminalPicture().compose(display, grid, depth);
    int lit = 0;
    for (const TermCell& cell : grid.cells()) {
      for (const Rgb colour : {cell.foreground, cell.background}) {
        // A colour the terminal has is its own nearest, so reducing it again must change nothing;
        // a colour left unreduced would come out different.
        EXPECT_EQ(shownColour(colour, depth), colour);
        // Black reduces to itself at either depth, so an empty picture would pass the check above.
        // Counting other colours proves that the arc reached the grid.
        lit += colour == Rgb{} ? 0 : 1;
      }
    }
    EXPECT_GT(lit, 0);
  }
}

TEST(ColourDepth, ChosenFromTheSettingTheTerminalAndItsEntry) {
  const TerminfoColours none;
  const TerminfoColours eight{true, 8, false};
  const TerminfoColours many{true, 256, false};
  const TerminfoColours direct{true, 256, true};
  struct Case {
    ColourClues clues;
    ColourDepth depth;
  };
  // The clues rank from the setting down: it wins even over a direct entry, then come a colorterm
  // of truecolor or 24bit, and a direct name or entry. After those an entry's count beats the
  // name, so odd-256color with eight colours gets 16, while xterm-256color without an entry still
  // gets 256.
  const Case cases[] = {
      {{"", "truecolor", "xterm", eight}, ColourDepth::kDirect},
      {{"", "24bit", "", none}, ColourDepth::kDirect},
      {{"", "", "xterm-direct", none}, ColourDepth::kDirect},
      {{"", "", "tmux-256color", direct}, ColourDepth::kDirect},
      {{"", "", "xterm-256color", many}, ColourDepth::k256},
      {{"", "", "xterm-256color", none}, ColourDepth::k256},
      {{"", "", "odd-256color", eight}, ColourDepth::k16},
      {{"", "", "xterm", eight}, ColourDepth::k16},
      {{"", "", "linux", none}, ColourDepth::k16},
      {{"", "", "", none}, ColourDepth::k16},
      {{"", "rxvt", "rxvt", many}, ColourDepth::k256},
      {{"16", "truecolor", "xterm-direct", direct}, ColourDepth::k16},
      {{"256", "", "dumb", none}, ColourDepth::k256},
      {{"24bit", "", "vt100", none}, ColourDepth::kDirect},
  };
  for (const Case& c : cases) {
    ColourDepth depth = ColourDepth::kDirect;
    std::string error;
    EXPECT_TRUE(chooseColourDepth(c.clues, depth, error)) << c.clues.term;
    EXPECT_EQ(depth, c.depth) << c.clues.setting << '|' << c.clues.colorterm << '|' << c.clues.term;
  }
  // A bad setting is an error even where the other clues would give an answer, and the match is
  // exact: neither a leading space nor a shortened 24bit passes. The message has to name the
  // variable to correct.
  for (const char* bad : {"24", "true", "8", " 16"}) {
    ColourDepth depth = ColourDepth::kDirect;
    std::string error;
    EXPECT_FALSE(chooseColourDepth({bad, "truecolor", "xterm", none}, depth, error)) << bad;
    EXPECT_NE(error.find("SPIN_COLOURS"), std::string::npos);
  }
}

// A compiled entry by hand: one name, no booleans, the numbers given, no
// strings, then extended booleans and numbers under their names.
std::string entry(bool wide, const std::vector<int>& numbers,
                  const std::vector<std::pair<std::string, int>>& extendedBooleans = {},
                  const std::vector<std::pair<std::string, int>>& extendedNumbers = {}) {
  std::string out;
  // Low byte first, whatever the machine's own order: 256 becomes 00 01, and -1 becomes ff ff, the
  // mark of an absent number.
  const auto put16 = [&](int value) {
    out.push_back(static_cast<char>(value & 0xff));
    out.push_back(static_cast<char>((value >> 8) & 0xff));
  };
  // Wide entries hold 32-bit numbers, written as the low half and then the high half; the shift
  // keeps the sign, so -1 stays -1.
  const auto putNumber = [&](int value) {
    put16(value);
    if (wide) put16(value >> 16);
  };
  const std::string name = "test|made by hand";
  // The magic number tells the parser the width of the numbers: octal 0432 for 16 bits, 01036 for
  // 32. The header's five counts stay 16 bits wide in both.
  put16(wide ? 01036 : 0432);
  // The size includes the closing zero byte, here 17 + 1.
  put16(static_cast<int>(name.size()) + 1);
  put16(0);
  put16(static_cast<int>(numbers.size()));
  put16(0);
  put16(0);
  out += name;
  out.push_back('\0');
  // Numbers start at an even offset. The 12-byte header and 18 bytes of name already end at 30,
  // but a name of another length may need the padding.
  if (out.size() % 2 != 0) out.push_back('\0');
  for (const int value : numbers) putNumber(value);
  if (extendedBooleans.empty() && extendedNumbers.empty()) return out;
  std::string table;
  std::vector<int> nameOffsets;
  // Names go in the order of the values, booleans before numbers, since only position ties a name
  // to its value. With AX and Tc the offsets are 0 and 3.
  for (const auto& list : {extendedBooleans, extendedNumbers}) {
    for (const auto& [capability, value] : list) {
      nameOffsets.push_back(static_cast<int>(table.size()));
      table += capability;
      table.push_back('\0');
    }
  }
  if (out.size() % 2 != 0) out.push_back('\0');
  put16(static_cast<int>(extendedBooleans.size()));
  put16(static_cast<int>(extendedNumbers.size()));
  put16(0);
  // There are no extended strings, so the table's items are the names alone and their offsets
  // count from its start.
  put16(static_cast<int>(nameOffsets.size()));
  put16(static_cast<int>(table.size()));
  for (const auto& boolean : extendedBooleans) out.push_back(static_cast<char>(boolean.second));
  // Booleans take one byte each, so an odd count needs padding before the numbers.
  if (out.size() % 2 != 0) out.push_back('\0');
  for (const auto& number : extendedNumbers) putNumber(number.second);
  for (const int offset : nameOffsets) put16(offset);
  return out + table;
}

// The colour count is the fourteenth standard number; the rest except the first are absent.
// Fifteen numbers put one more after it.
std::vector<int> coloursAt13(int colours) {
  std::vector<int> numbers(15, -1);
  numbers[0] = 80;
  numbers[13] = colours;
  return numbers;
}

TEST(Terminfo, ColoursAndTwentyFourBitsFromTheEntry) {
  const TerminfoColours plain = parseTerminfo(entry(false, coloursAt13(256)));
  EXPECT_TRUE(plain.found);
  EXPECT_EQ(plain.colours, 256);
  EXPECT_FALSE(plain.direct);

  // This count does not fit 16 bits, so it needs the wide form; it marks the terminal as direct
  // without any extended flag.
  const TerminfoColours wide = parseTerminfo(entry(true, coloursAt13(1 << 24)));
  EXPECT_EQ(wide.colours, 1 << 24);
  EXPECT_TRUE(wide.direct);

  // Tc stands second here, so it must be found by its name. RGB is given as a number behind a
  // single boolean, which also exercises the padding; a Tc of 0 does not count.
  EXPECT_TRUE(parseTerminfo(entry(false, coloursAt13(256), {{"AX", 1}, {"Tc", 1}})).direct);
  EXPECT_TRUE(parseTerminfo(entry(true, coloursAt13(8), {{"AX", 1}}, {{"RGB", 8}})).direct);
  EXPECT_FALSE(parseTerminfo(entry(false, coloursAt13(8), {{"Tc", 0}, {"XT", 1}})).direct);

  // An entry may end before the colour count; it is still found, with the count unknown.
  const TerminfoColours fewNumbers = parseTerminfo(entry(false, {80, 24}));
  EXPECT_TRUE(fewNumbers.found);
  EXPECT_EQ(fewNumbers.colours, -1);

  EXPECT_FALSE(parseTerminfo("").found);
  EXPECT_FALSE(parseTerminfo("not an entry at all").found);
  const std::string whole = entry(false, coloursAt13(256));
  // Cutting three bytes from the 60 leaves only the first half of the colour count, though the
  // header still promises fifteen numbers.
  EXPECT_FALSE(parseTerminfo(whole.substr(0, whole.size() - 3)).found);
  // A broken extended part keeps what the standard part said.
  const std::string extended = entry(false, coloursAt13(256), {{"Tc", 1}});
  // The cut leaves just the T of the name table, so the flag is lost but the colour count is kept.
  const TerminfoColours cut = parseTerminfo(extended.substr(0, extended.size() - 2));
  EXPECT_EQ(cut.colours, 256);
  EXPECT_FALSE(cut.direct);
}

TEST(Terminfo, EntriesAreLookedUpInTheFoldersTerminfoUses) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("spin-terminfo-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder / "m");
  // Entries lie in a subfolder named after their first letter. The temporary stream closes at the
  // end of this statement, so the file is complete before it is read.
  std::ofstream(folder / "m" / "madeup-88", std::ios::binary) << entry(false, coloursAt13(88));
  setenv("TERMINFO", folder.c_str(), 1);
  EXPECT_EQ(readTerminfo("madeup-88").colours, 88);
  EXPECT_FALSE(readTerminfo("../m/madeup-88").found);
  unsetenv("TERMINFO");
  // The file still exists here, so finding nothing shows that the variable alone led to it; the
  // folder must be removed only afterwards.
  EXPECT_FALSE(readTerminfo("madeup-88").found);
  std::filesystem::remove_all(folder);

  // The system's own entry, where the system has one.
  for (const char* system : {"/usr/share/terminfo", "/lib/terminfo"}) {
    if (std::filesystem::exists(std::string(system) + "/x/xterm-256color")) {
      EXPECT_EQ(readTerminfo("xterm-256color").colours, 256);
      return;
    }
  }
  GTEST_SKIP() << "no xterm-256color entry on this system";
}

}  // namespace
}  // namespace spin
