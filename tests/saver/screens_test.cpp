// The help and exit screens of the three programs, read back cell by cell
// from the text screen they leave, and the help screen's key handling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "programs/programs.h"

namespace spin::test {
namespace {

constexpr int kColumns = 80;
constexpr int kTextRows = 25;

// What a finished run left behind, copied out of the host so that it outlives it. The vectors
// count from 0 while the screen counts from 1, so row 3, column 1 is rows[2][0]; cursorRow and
// cursorColumn keep the screen's own count.
struct Screen {
  std::vector<std::string> rows;  // 25 rows of 80 characters
  std::vector<std::vector<int>> foreground;
  std::vector<std::vector<int>> background;
  std::vector<std::uint8_t> picture;  // the shown text mode as palette indices
  int cursorRow = 0, cursorColumn = 0;
  bool textMode = false;
  std::vector<std::string> trace;
  std::string finalText;
  double elapsed = 0;
  int status = -1;
};

// Runs one program to its end on a fresh host and only then reads the display, so cells, picture
// and cursor are those of the last screen shown.
Screen runProgram(ProgramMain program, std::vector<std::string> arguments,
                  std::vector<ScriptedKey> keys) {
  HeadlessSettings settings;
  settings.recordTrace = true;
  settings.printFinalText = false;
  settings.arguments = std::move(arguments);
  settings.keys = std::move(keys);
  settings.until = 30.0;
  HeadlessHost host(settings);
  Screen screen;
  screen.status = runOnHost(host, program);
  const EmulatedDisplay& display = host.display();
  screen.textMode = display.isTextMode();
  for (int row = 1; row <= kTextRows; ++row) {
    std::string text;
    std::vector<int> fg, bg;
    for (int column = 1; column <= kColumns; ++column) {
      const TextCell& cell = display.cell(row, column);
      text += cell.character;
      fg.push_back(cell.foreground);
      bg.push_back(cell.background);
    }
    screen.rows.push_back(text);
    screen.foreground.push_back(fg);
    screen.background.push_back(bg);
  }
  display.renderIndices(screen.picture);
  screen.cursorRow = display.cursorRow();
  screen.cursorColumn = display.cursorColumn();
  screen.trace = host.trace();
  screen.finalText = host.finalText();
  screen.elapsed = host.elapsed();
  return screen;
}

// A banner is centred in the 80 columns of row 1: the blanks left over
// split evenly, the odd one on the right.
std::string centred(std::string_view text) {
  // Integer division drops the half: a text of 35 characters leaves 45 blanks, 22 before it and 23
  // after. The subtraction is unsigned, so the text must not be longer than 80 characters.
  const std::size_t left = (kColumns - text.size()) / 2;
  std::string row(left, ' ');
  row += text;
  row.resize(kColumns, ' ');
  return row;
}

// A row as the text left behind shows it: trailing blanks removed.
std::string trimmed(const std::string& row) {
  // In an all-blank row find_last_not_of gives npos, and adding 1 wraps it to 0, so the result is
  // the empty string.
  return row.substr(0, row.find_last_not_of(' ') + 1);
}

// Fills a text up to the full width, since a row read back holds one character for each of the 80
// columns; an empty text gives a blank row. A text over 80 characters would be cut.
std::string padded(std::string_view text) {
  std::string row(text);
  row.resize(kColumns, ' ');
  return row;
}

// Row 1 in bright white on blue: the cells say 15 on 9 (or the 1 that 9
// shows as), and the picture of the first, blank cell is all blue.
void expectBannerRow(const Screen& screen, std::string_view banner, const char* what) {
  EXPECT_EQ(screen.rows[0], centred(banner)) << what;
  for (int column = 0; column < kColumns; ++column) {
    EXPECT_EQ(screen.foreground[0][column], 15) << what << " column " << column + 1;
    EXPECT_EQ(screen.background[0][column] & 7, 1) << what << " column " << column + 1;
  }
  // The pixel check below needs a cell without a glyph, or foreground pixels would show among the
  // blue. An ASSERT that fails leaves only this helper, and the calling test goes on.
  ASSERT_EQ(screen.rows[0][0], ' ') << what;
  ASSERT_FALSE(screen.picture.empty());
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      // The picture is 640 pixels wide, 80 cells of 8, so y * 640 + x runs over the 8 by 16 pixels
      // of the top left cell.
      EXPECT_EQ(screen.picture[static_cast<std::size_t>(y * 640 + x)], 1) << what;
    }
  }
}

struct HelpCase {
  const char* name;
  ProgramMain program;
  const ProgramTraits& traits;
  std::vector<const char*> lines;  // rows from 3 on
};

// The lines are spelled out here, so a change to a program's help text must be made here too. An
// empty string is a blank row and counts towards the length that gives the last row.
std::vector<HelpCase> helpCases() {
  const char* params = "  Command line parameters:";
  const char* intro = "  -i                         skip the intro";
  const char* sliding = "  -s                         no color sliding";
  const char* sound = "  -m                         sound effects";
  const char* smash = "Smash the keyboard...";
  const char* fullScreen = "  Alt+Enter switches between a window and the full screen";
  return {
      {"spinsong",
       &spinsong,
       spinsongTraits(),
       {params, "", intro, sliding, sound, "", "  spinsong 1.0 - spinning rings of points",
        fullScreen, "", smash}},
      {"spinpace",
       &spinpace,
       spinpaceTraits(),
       {params, "", intro, sliding, "", "  spinpace 1.0 - spinning rings of points", fullScreen, "",
        smash}},
      {"spinkeys",
       &spinkeys,
       spinkeysTraits(),
       {params, "", intro, sliding, "", "  spinkeys 1.0 - spinning rings of points", fullScreen, "",
        " Special KeyVersion: ESC (quit)", " q/as (divisions)", " d/fgh (directions)",
        " z + xcvbnmwertyuiop (color)", " 1 + 234567890-= (dimensions)", "", smash}},
  };
}

TEST(HelpScreen, BannerAndHelpLinesRowByRow) {
  for (const HelpCase& c : helpCases()) {
    const Screen screen = runProgram(c.program, {"?"}, {{0.5, "x"}});
    EXPECT_EQ(screen.status, 0) << c.name;
    ASSERT_TRUE(screen.textMode) << c.name;
    expectBannerRow(screen, c.traits.helpBanner, c.name);
    EXPECT_EQ(screen.rows[1], padded("")) << c.name;
    // Lines start at row 3, so the ten of spinsong end at 2 + 10 = 12.
    const int last = 2 + static_cast<int>(c.lines.size());  // 12, 11 or 17
    for (int row = 3; row <= kTextRows; ++row) {
      const std::size_t i = static_cast<std::size_t>(row - 3);
      std::string expected;
      // Below the last line expected stays empty, so the loop also checks that the rest of the
      // screen is blank.
      if (row <= last) expected = c.lines[i];
      EXPECT_EQ(screen.rows[row - 1], padded(expected)) << c.name << " row " << row;
      // The help text is written in bright white on black.
      for (std::size_t column = 0; column < expected.size(); ++column) {
        if (expected[column] == ' ') continue;
        EXPECT_EQ(screen.foreground[row - 1][column], 15) << c.name << " row " << row;
        EXPECT_EQ(screen.background[row - 1][column], 0) << c.name << " row " << row;
      }
    }
    EXPECT_EQ(screen.cursorRow, last + 1) << c.name;
    EXPECT_EQ(screen.cursorColumn, 1) << c.name;
    EXPECT_EQ(screen.finalText.substr(0, screen.finalText.find('\n')),
              trimmed(centred(c.traits.helpBanner)))
        << c.name;
  }
}

// The only mode set is the text mode; no window, no music, nothing drawn.
TEST(HelpScreen, SetsNoModeButTheTextMode) {
  for (const char* tail : {"?", "-s?", "/?", "-i -m ?"}) {
    const Screen screen = runProgram(&spinsong, {tail}, {{0.5, "x"}});
    int modes = 0;
    for (const std::string& line : screen.trace) {
      // rfind with position 0 looks only at the start of the line, so this is a test for a prefix.
      if (line.rfind("set-mode(", 0) == 0) {
        ++modes;
        EXPECT_EQ(line, "set-mode(0, 0, 0)") << tail;
      }
      EXPECT_NE(line.rfind("define-window(", 0), 0u) << tail;
      EXPECT_NE(line.rfind("play-music(", 0), 0u) << tail;
      EXPECT_NE(line.rfind("run-turtle(", 0), 0u) << tail;
    }
    EXPECT_EQ(modes, 1) << tail;
  }
}

// The polls and waits of a help screen, in order, and when it ended.
std::vector<std::string> keyCalls(const Screen& screen) {
  // Keeps each line whole, with the key a poll returned, so comparing the lists checks order,
  // number and results at once.
  std::vector<std::string> calls;
  for (const std::string& line : screen.trace) {
    if (line.rfind("poll-key(", 0) == 0 || line.rfind("wait-key(", 0) == 0) calls.push_back(line);
  }
  return calls;
}

// The expected order is the same in each case: poll until a poll returns nothing, wait, then poll
// again until empty. The first round throws away old keys so that they cannot end the wait, and
// the second takes the key that ended it so that it is not left in the queue.
TEST(HelpScreen, WaitsForANewKeyAndConsumesIt) {
  struct Case {
    const char* name;
    std::vector<ScriptedKey> keys;
    std::vector<std::string> calls;
    double endsAt;
  };
  const Case cases[] = {
      {"a key waiting before the screen is discarded",
       {{0.0, "a"}, {0.5, "x"}},
       {"poll-key() -> \"a\"", "poll-key() -> \"\"", "wait-key()", "poll-key() -> \"x\"",
        "poll-key() -> \"\""},
       0.5},
      {"a bare shift ends the wait and queues nothing",
       {{0.5, ""}},
       {"poll-key() -> \"\"", "wait-key()", "poll-key() -> \"\""},
       0.5},
      {"two keys at once are both consumed",
       {{0.5, "x"}, {0.5, "y"}},
       {"poll-key() -> \"\"", "wait-key()", "poll-key() -> \"x\"", "poll-key() -> \"y\"",
        "poll-key() -> \"\""},
       0.5},
  };
  for (const Case& c : cases) {
    const Screen screen = runProgram(&spinkeys, {"?"}, c.keys);
    EXPECT_EQ(screen.status, 0) << c.name;
    EXPECT_EQ(keyCalls(screen), c.calls) << c.name;
    EXPECT_GE(screen.elapsed, c.endsAt) << c.name;
    // A run that waited on after its key would pass 1.5 and fail here.
    EXPECT_LT(screen.elapsed, c.endsAt + 1.0) << c.name;
    // size() is unsigned, so size() - 2 below needs at least two lines.
    ASSERT_GE(screen.trace.size(), 2u);
    EXPECT_EQ(screen.trace[screen.trace.size() - 2], "set-colour(7, 0)") << c.name;
    EXPECT_EQ(screen.trace.back(), "end-program()") << c.name;
  }
}

TEST(ExitScreen, BannerOnRowOneAndTheCursorBelowIt) {
  struct Case {
    const char* name;
    ProgramMain program;
    const ProgramTraits& traits;
    // spinsong leaves the cursor a row lower than the other two, so the row is given by case.
    int cursorRow;
  };
  const Case cases[] = {
      {"spinsong", &spinsong, spinsongTraits(), 4},
      {"spinpace", &spinpace, spinpaceTraits(), 3},
      {"spinkeys", &spinkeys, spinkeysTraits(), 3},
  };
  for (const Case& c : cases) {
    const Screen screen = runProgram(c.program, {"-i"}, {{0.5, "\x1b"}});
    EXPECT_EQ(screen.status, 0) << c.name;
    ASSERT_TRUE(screen.textMode) << c.name;
    expectBannerRow(screen, c.traits.exitBanner, c.name);
    for (int row = 2; row <= kTextRows; ++row) {
      EXPECT_EQ(screen.rows[row - 1], padded("")) << c.name << " row " << row;
    }
    EXPECT_EQ(screen.cursorRow, c.cursorRow) << c.name;
    EXPECT_EQ(screen.cursorColumn, 1) << c.name;
    // Left behind: the banner is the one line of text after the run.
    EXPECT_EQ(screen.finalText, trimmed(centred(c.traits.exitBanner)) + "\n") << c.name;
    EXPECT_EQ(screen.trace.back(), "end-program()") << c.name;
  }
}

// The exit test above compares with each program's own exitBanner, so this is where a split of the
// two texts would show. spinkeys is left out, as nothing here asks its banners to match.
TEST(ExitScreen, SpinsongAndSpinpaceReuseTheirHelpBanner) {
  EXPECT_EQ(spinsongTraits().exitBanner, spinsongTraits().helpBanner);
  EXPECT_EQ(spinpaceTraits().exitBanner, spinpaceTraits().helpBanner);
}

}  // namespace
}  // namespace spin::test
