/*
 * Builds the help text and answers the two arguments that ask about the program. usageText puts
 * the program's own summary, options and keys between fixed passages, one of which is chosen for
 * the platform at compile time. answerAboutRequest looks through the arguments, prints the first
 * answer asked for and returns true, or prints nothing and returns false.
 */
#include "hosts/program_about.h"

#include <cstdio>
#include <string_view>

namespace spin {
namespace {

// The leading line break leaves an empty line after the summary.
constexpr std::string_view kOptionsTitle =
    "\nOptions (found anywhere in the arguments, in either case, even inside words):\n";
// Printed exactly as it stands, spaces included. Its descriptions start after 22 characters, to
// line up with the lines usageLine makes, so a change to kColumn must be repeated here by hand.
constexpr std::string_view kAboutOptions =
    R"(  --help, -help       show this text and exit (a whole argument)
  --version           show the name and version and exit (a whole argument)
)";
#ifdef _WIN32
// The line break right after the opening parenthesis is part of the text and sets this passage
// apart from the keys above it.
constexpr std::string_view kHostPart = R"(
Screen saver arguments (taken out before the options are read; a .scr also
takes them with - in place of /):
  /s                  the full screen, on every monitor
  /p HWND             a preview inside that window (also /p:HWND)
  /c                  the settings (also a .scr started with no argument)

Host arguments (taken out before the options are read):
  -keys TEXT, --keys TEXT
                      press these keys, one a frame, once the show has started
  --scale MODE, /scale MODE, /scale:MODE
                      how the picture fills a screen of any size: sharp (the
                      default), smooth or whole (as SPIN_SCALE, and in place
                      of the settings' choice)

Host settings (environment variables):
  SPIN_HOST           window, fullscreen or headless
  SPIN_SCALE          sharp (default: fills the 4:3 area, points stay even),
                      smooth (fills it, mixed softly) or whole (the largest
                      whole factor, black margins around)
  SPIN_FPS            frames shown per second at most; 0 for no cap
  SPIN_SOUND          0 or off turns the sound off
  SPIN_SHOTS          TIME=FILE.png screenshots of the emulated screen
  SPIN_WAV            FILE.wav: the sound of the run
  SPIN_CLOCK, SPIN_KEYS, SPIN_UNTIL, SPIN_TRACE
                      the headless host's clock, keys, length and call trace

Exit status: 0 at a normal end, 1 on an error, 130 after Ctrl+C.
)";
// Leaves out the closing line that points to the manual page.
constexpr bool kHasManualPage = false;
#else
// The counterpart for the other platforms, with the same 22-character column. By its last line, an
// interrupt, which is signal 2, ends the program with status 130.
constexpr std::string_view kHostPart = R"(
Host arguments (taken out before the options are read):
  -root, --root       draw in the screen saver daemon's window
                      (XSCREENSAVER_WINDOW), or else in the root window
  -window-id ID, --window-id ID
                      draw in window ID (hex 0x... or decimal): a silent
                      preview
  -keys TEXT, --keys TEXT
                      press these keys, one a frame, once the show has started
  --scale MODE        how the picture fills a window of any size: sharp (the
                      default), smooth or whole (as SPIN_SCALE)
  --layer LAYER       on Wayland: background, bottom (a wallpaper), top or
                      overlay (a saver that ends at the first input)
  --output NAME       on Wayland: that output only
  --idle SECONDS      on Wayland: shown after SECONDS idle, hidden at input

Host settings (environment variables):
  SPIN_HOST           wayland, window, fullscreen, terminal, headless or xwindow
  SPIN_DISPLAY        the monitor of the window and the full screen: 0, 1, ...
                      (on Wayland also an output's name)
  SPIN_SCALE          sharp (default: fills the 4:3 area, points stay even),
                      smooth (fills it, mixed softly) or whole (the largest
                      whole factor, black margins around)
  SPIN_FPS            frames shown per second at most; 0 for no cap
  SPIN_SOUND          0 or off turns the sound off
  SPIN_SHOTS          TIME=FILE.png screenshots of the emulated screen
  SPIN_WAV            FILE.wav, .flac or .ogg: the sound of the run
  SPIN_VIDEO          FILE.gif, .apng, .mp4, .webm or .mkv: a video of the run
                      (SPIN_VIDEO_FPS, SPIN_VIDEO_SCALE, SPIN_VIDEO_START)
  SPIN_CLOCK, SPIN_KEYS, SPIN_UNTIL, SPIN_TRACE
                      the headless host's clock, keys, length and call trace

Exit status: 0 at a normal end, 1 on an error, 128 + N after signal N.
)";
constexpr bool kHasManualPage = true;
#endif

// Every live host's own key.
constexpr HelpItem kFullScreenKey{"Alt+Enter", "switch between the window and the full screen"};

// "  NAME                BRIEF", the brief in the column after the widest
// usual name, or on a line of its own below a wider name.
std::string usageLine(const HelpItem& item) {
  // Counted from the start of the line, so it includes the two spaces of the indent.
  constexpr std::size_t kColumn = 22;
  std::string line = "  " + std::string(item.name);
  // Keeps at least two spaces before the brief. Alt+Enter with its indent takes 11 characters and
  // gets 11 spaces; a name of 18 characters still fits, and one of 19 sends the brief to the next
  // line.
  if (line.size() + 1 < kColumn) {
    line.append(kColumn - line.size(), ' ');
  } else {
    line += '\n';
    // The new line holds nothing yet, so it takes the full width of the column.
    line.append(kColumn, ' ');
  }
  line += item.brief;
  line += '\n';
  return line;
}

// "summary" as "Summary.\n".
std::string sentence(std::string_view summary) {
  std::string text(summary);
  // Changes only the plain letters a to z, whatever the locale: "draws lines" becomes "Draws
  // lines.", while a summary that starts with a digit or a capital keeps its start. The test for
  // empty comes first, as there is no first letter to look at then.
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text + ".\n";
}

}  // namespace

std::string usageText(const std::string& name, const ProgramAbout& about) {
  std::string text = "Usage: " + name + " [OPTIONS]\n";
  text += sentence(about.summary);
  text += kOptionsTitle;
  // The shared options come before the program's own, each group in the order of its list.
  for (const HelpItem& item : about.sharedOptions) text += usageLine(item);
  for (const HelpItem& item : about.options) text += usageLine(item);
  text += kAboutOptions;
  text += "\nKeys:\n";
  for (const HelpItem& item : about.keys) text += usageLine(item);
  // Added here, after the program's own keys, so the programs need not list it themselves.
  text += usageLine(kFullScreenKey);
  text += kHostPart;
  // Section 6 of the manual is the one for games and screen savers.
  if (kHasManualPage) text += "See " + name + "(6).\n";
  return text;
}

bool answerAboutRequest(const std::string& name, const ProgramAbout& about, int argc, char** argv) {
  // Starts at 1, since argv[0] is the program's name. The first match decides: with --version
  // before --help only the version is printed.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // -help is the saver daemon's spelling.
    if (argument == "--help" || argument == "-help") {
      const std::string text = usageText(name, about);
      // Written by its length, so a percent sign in a program's texts is never taken for a format.
      std::fwrite(text.data(), 1, text.size(), stdout);
      return true;
    }
    if (argument == "--version") {
      // The precision limits printf to size() characters, so the version text need not end in a
      // null. It has to be passed as an int, hence the cast.
      std::printf("%s %.*s\n", name.c_str(), static_cast<int>(about.version.size()),
                  about.version.data());
      return true;
    }
  }
  return false;
}

}  // namespace spin
