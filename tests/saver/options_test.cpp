// The options: independent substring searches of the command tail, and
// what each program's start-up does with them (spinsong's melody included).
#include "saver/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "programs/programs.h"
#include "services/text.h"

namespace spin::test {
namespace {

// Checks the options at two levels. The first joins typed arguments into a command tail with
// commandTailOf, parses it and compares the three fields. The second runs whole programs on the
// headless host with real arguments and reads the recorded trace for the modes set, the intro's
// logo, the music and the palette writes. The melody appears only at the second level, because it
// is not among the fields compared at the first.
struct OptionCase {
  std::vector<const char*> typed;  // the arguments as typed
  bool showHelp, colourSliding, skipIntro;
};

// The tail goes through command-tail first, which turns letters to capitals.
SaverOptions optionsOf(const std::vector<const char*>& typed) {
  // commandTailOf takes a count and an array the way main gets them, so a program name stands in
  // slot 0, ahead of the typed words.
  std::vector<const char*> argv = {"spinsong"};
  argv.insert(argv.end(), typed.begin(), typed.end());
  return parseOptions(commandTailOf(static_cast<int>(argv.size()), argv.data()));
}

// Sliding is on unless the tail holds "-S"; the other two fields are off until their text is
// found. Position does not matter: "x-i" skips the intro and "-s?" sets two fields at once. "- s"
// changes nothing, because the space parts the dash from the letter.
TEST(ParseOptions, EachFieldIsOneSubstringSearch) {
  const OptionCase cases[] = {
      {{}, false, true, false},
      {{"?"}, true, true, false},
      {{"-s?"}, true, false, false},
      {{"/?"}, true, true, false},
      {{"-i", "?", "-m"}, true, true, true},
      {{"-S"}, false, false, false},
      {{"-sx"}, false, false, false},
      {{"x-i"}, false, true, true},
      {{"/-m"}, false, true, false},
      {{"-M"}, false, true, false},
      {{"-si"}, false, false, false},  // no "-i" in it
      {{"-is"}, false, true, true},    // no "-s" in it
      {{"-s", "-i"}, false, false, true},
      {{"-i-s-m"}, false, false, true},
      {{"- s", "i-", "m"}, false, true, false},
      {{"hello", "world"}, false, true, false},
  };
  for (const OptionCase& c : cases) {
    // Used only in the failure messages; the tail under test is built separately in optionsOf.
    std::string typed;
    for (const char* word : c.typed) typed += std::string(word) + " ";
    const SaverOptions options = optionsOf(c.typed);
    EXPECT_EQ(options.showHelp, c.showHelp) << "tail '" << typed << "'";
    EXPECT_EQ(options.colourSliding, c.colourSliding) << "tail '" << typed << "'";
    EXPECT_EQ(options.skipIntro, c.skipIntro) << "tail '" << typed << "'";
  }
}

// A whole program on the headless host, stopped by a key.
struct StartUp {
  std::vector<std::string> trace;
  // Starts at -1 so that a run whose status was never stored cannot pass for the expected 0.
  int status = -1;

  int count(const std::string& prefix) const {
    return static_cast<int>(std::count_if(
        trace.begin(), trace.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }
  std::vector<std::string> starting(const std::string& prefix) const {
    std::vector<std::string> lines;
    for (const std::string& line : trace) {
      if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    }
    return lines;
  }
};

// When the intro is shown, the Escape at 1.0 ends its wait and the one at 2.0 ends the show. With
// "-i" the first already ends the show. The trace is copied into the result because the host is
// gone once this returns.
StartUp startUp(ProgramMain program, std::vector<std::string> arguments) {
  HeadlessSettings settings;
  settings.recordTrace = true;
  settings.printFinalText = false;
  settings.arguments = std::move(arguments);
  // The first key may only cut the intro short; Escape ends every program.
  settings.keys = {{1.0, "\x1b"}, {2.0, "\x1b"}};
  settings.until = 30.0;
  HeadlessHost host(settings);
  StartUp result;
  result.status = runOnHost(host, program);
  result.trace = host.trace();
  return result;
}

struct ProgramCase {
  const char* name;
  ProgramMain program;
  std::vector<std::string> arguments;
  // Also tells the test whether colours slide: mode 12 is expected with palette writes, mode 9
  // without.
  const char* firstMode;  // the first set-mode of the run
  bool intro;
  bool melody;
};

// "-si" sets mode 9 but keeps the intro, since "-SI" contains "-S" and no "-I"; "-is" does the
// reverse. "-m" starts music in spinsong alone, and the other two programs must run silently with
// it.
TEST(StartUp, TheOptionsSelectModeIntroAndMelody) {
  const ProgramCase cases[] = {
      {"spinsong, no tail", &spinsong, {}, "set-mode(12, 0, 0)", true, false},
      {"spinsong -m", &spinsong, {"-m"}, "set-mode(12, 0, 0)", true, true},
      {"spinsong -M", &spinsong, {"-M"}, "set-mode(12, 0, 0)", true, true},
      {"spinsong -S", &spinsong, {"-S"}, "set-mode(9, 1, 0)", true, false},
      {"spinsong -si", &spinsong, {"-si"}, "set-mode(9, 1, 0)", true, false},
      {"spinsong -is", &spinsong, {"-is"}, "set-mode(12, 0, 0)", false, false},
      {"spinsong -s -i -m", &spinsong, {"-s", "-i", "-m"}, "set-mode(9, 1, 0)", false, true},
      {"spinpace -m", &spinpace, {"-m"}, "set-mode(12, 0, 0)", true, false},
      {"spinpace -i -m", &spinpace, {"-i", "-m"}, "set-mode(12, 0, 0)", false, false},
      {"spinkeys -m", &spinkeys, {"-m"}, "set-mode(12, 0, 0)", true, false},
      {"spinkeys -s -m", &spinkeys, {"-s", "-m"}, "set-mode(9, 1, 0)", true, false},
  };
  for (const ProgramCase& c : cases) {
    const StartUp run = startUp(c.program, c.arguments);
    EXPECT_EQ(run.status, 0) << c.name;
    const std::vector<std::string> modes = run.starting("set-mode(");
    // Must be an ASSERT: modes[0] and modes[1] are read next, and a shorter list would be read out
    // of range.
    ASSERT_EQ(modes.size(), 2u) << c.name;  // the saver's mode, then the text mode
    EXPECT_EQ(modes[0], c.firstMode) << c.name;
    EXPECT_EQ(modes[1], "set-mode(0, 0, 0)") << c.name;
    // The logo is drawn with run-turtle, so a single such line shows that the intro ran.
    EXPECT_EQ(run.count("run-turtle(") > 0, c.intro) << c.name;
    const std::vector<std::string> music = run.starting("play-music(");
    if (c.melody) {
      ASSERT_FALSE(music.empty()) << c.name;
      EXPECT_EQ(music[0], "play-music(\"mbmnt250l64\")") << c.name;
    } else {
      // The message is built only when the check fails, and then the list has a first element, so
      // front() is never called on an empty list.
      EXPECT_TRUE(music.empty()) << c.name << ": " << music.front();
    }
    const bool sliding = std::string(c.firstMode) == "set-mode(12, 0, 0)";
    EXPECT_EQ(run.count("set-palette-entry(") > 0, sliding) << c.name;
  }
}

}  // namespace
}  // namespace spin::test
