/*
 * Checks how readSaverCall splits a command line into a mode, a window handle and the words left
 * for the program. Only the first word can choose a host mode: "-i" followed by "/s" goes to the
 * program whole. The first test covers calls that are accepted, the second those whose window
 * handle is missing or malformed.
 */
#include "hosts/win32/saver_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace spin {
namespace {

using Mode = SaverCall::Mode;
using Words = std::vector<std::string>;

struct CallCase {
  Words arguments;
  // True for a .scr, where "-s" means full screen and no argument means the settings; false for an
  // .exe, where both give kProgram.
  bool screenSaverFile;
  Mode mode;
  // The same handle may be joined to the letter, follow a colon or be the next word; 0 means none
  // was given.
  std::uintptr_t window;
  // What is left once the mode and its handle are taken out: "-p 99 -m" leaves "-m".
  Words programArguments;
};

TEST(SaverArguments, TheHostsArgumentsAreTakenOutTheRestIsLeftForTheProgram) {
  const CallCase cases[] = {
      {{"/s"}, true, Mode::kFullScreen, 0, {}},
      {{"/S"}, true, Mode::kFullScreen, 0, {}},
      {{"-s"}, true, Mode::kFullScreen, 0, {}},
      {{"/s", "-i"}, true, Mode::kFullScreen, 0, {"-i"}},
      {{"/p", "1234"}, true, Mode::kPreview, 1234, {}},
      {{"/P:1234"}, true, Mode::kPreview, 1234, {}},
      {{"-p", "99", "-m"}, true, Mode::kPreview, 99, {"-m"}},
      {{"/p1234"}, true, Mode::kPreview, 1234, {}},
      {{"/c"}, true, Mode::kSettings, 0, {}},
      {{"/c:5678"}, true, Mode::kSettings, 5678, {}},
      {{"/C", "5678"}, true, Mode::kSettings, 5678, {}},
      {{}, true, Mode::kSettings, 0, {}},  // a .scr opened with no argument
      {{"/a"}, true, Mode::kPassword, 0, {}},
      // The .exe runs in a window with no argument, and keeps dashes for
      // the program's own options (-s: no colour sliding).
      {{}, false, Mode::kProgram, 0, {}},
      {{"-s", "-i"}, false, Mode::kProgram, 0, {"-s", "-i"}},
      {{"/s"}, false, Mode::kFullScreen, 0, {}},
      // Not the host's: the program reads them.
      {{"-i"}, true, Mode::kProgram, 0, {"-i"}},
      {{"?"}, true, Mode::kProgram, 0, {"?"}},
      {{"/?"}, true, Mode::kProgram, 0, {"/?"}},
      {{"/speed"}, true, Mode::kProgram, 0, {"/speed"}},
      {{"-i", "/s"}, true, Mode::kProgram, 0, {"-i", "/s"}},
  };
  for (const CallCase& c : cases) {
    SaverCall call;
    std::string error;
    ASSERT_TRUE(readSaverCall(c.arguments, c.screenSaverFile, call, error)) << error;
    // The row without arguments has no first word to show, so indexing it must be avoided.
    const std::string shown = c.arguments.empty() ? "(none)" : c.arguments[0];
    EXPECT_EQ(call.mode, c.mode) << shown;
    EXPECT_EQ(call.window, c.window) << shown;
    EXPECT_EQ(call.programArguments, c.programArguments) << shown;
  }
}

TEST(SaverArguments, AMissingOrMalformedWindowHandleIsAnError) {
  // A handle must be a whole decimal number above 0: "12x" fails for its tail. The preview can't
  // do without one, whereas "/c" alone is accepted above.
  const Words bad[] = {{"/p"}, {"/p:"}, {"/p:abc"}, {"/p", "12x"}, {"/p:0"}, {"/c:-3"}};
  for (const Words& arguments : bad) {
    SaverCall call;
    std::string error;
    EXPECT_FALSE(readSaverCall(arguments, true, call, error)) << arguments.back();
    EXPECT_NE(error.find("window handle"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace spin
