// The intro screen: what it shows, in order, and how its wait ends.
#include "saver/intro.h"

#include <gtest/gtest.h>

#include "programs/programs.h"
#include "saver/fake_services.h"

namespace spin::test {
namespace {

// Runs showIntro on fakes and reads the call log twice over: once for what is drawn, once for how
// the wait behaves. This helper turns the calls before the first clock reading into text lines,
// because that reading marks the start of the wait. Calls with no special handling still leave
// their name, so an extra or misplaced call makes the comparison fail. The wait tests script the
// clock and the keyboard instead, then let runIntroWait count readings, polls and idles on either
// side of the clear-screen.
std::vector<std::string> describe(const std::vector<Call>& calls) {
  std::vector<std::string> out;
  for (const Call& call : calls) {
    if (call.op == "clock") break;
    std::string line = call.op;
    if (call.op == "setColour") line += " " + std::to_string(int(call.args[0]));
    if (call.op == "moveCursor") {
      line += " " + std::to_string(int(call.args[0])) + "," + std::to_string(int(call.args[1]));
    }
    if (call.op == "copyPage") line += " 1,0";
    if (!call.text.empty()) line += " " + call.text;
    out.push_back(line);
  }
  return out;
}

TEST(Intro, ShowsTextsLogoAndKeyHelpInOrder) {
  const std::vector<std::string> logo = {
      "runTurtle bm84,95 c9 u3 r1 u2 r1 u1 e2 r1 u1 r2 u1 r3 u1",
      "runTurtle r3 d1 r2 d1 r1 f2 d1 r1 d2 r1 d3 r1",
      "runTurtle l20",
      "runTurtle d4 r1 d2 r1 d1 f1 d1 r1 d1 r3 d1 r1 d1 r1",
      "runTurtle r3 u1 r2 u1 r1 e5 ",
      "runTurtle f7 bh2 l4 bu18 r20 g14 bd6 r14 bl8 h8 l4 bd8 bl3r6",
  };
  struct Case {
    const ProgramTraits& traits;
    Int16 sliding;
    int yearRow;
  };
  for (const Case& c : {Case{spinsongTraits(), 1, 8}, Case{spinkeysTraits(), 0, 9}}) {
    FakeRun f(c.traits);
    f.run.options.colourSliding = c.sliding;
    // With a clock that stands still the intro time can never run out, so the waiting key is what
    // ends the wait and lets showIntro return.
    f.fake.clock.constant = 100.0f;
    f.fake.keyboard.keys = {"x"};
    showIntro(f.run);
    std::vector<std::string> expected = {
        "setColour 9",
        "moveCursor " + std::to_string(c.yearRow) + ",9",
        "printLine " + std::string(c.traits.yearLine),
        "moveCursor 12,9",
        "setColour 15",
        "printLine Rings of single points that turn, breathe and change colour.",
        "moveCursor 13,9",
        "printLine " + std::string(c.traits.secondNotice),
    };
    expected.insert(expected.end(), logo.begin(), logo.end());
    if (!c.traits.keyLines.empty()) {
      for (const char* line :
           {"moveCursor 17,1", "printLine                     Special KeyVersion:",
            "printLine                            ESC (quit)",
            "printLine                            q/as (divisions)",
            "printLine                            d/fgh (directions)",
            "printLine                            z + xcvbnmwertyuiop (color)",
            "printLine                            1 + 234567890-= (dimensions)"}) {
        expected.push_back(line);
      }
    }
    if (c.sliding == 0) expected.push_back("copyPage 1,0");
    EXPECT_EQ(describe(f.fake.log.calls), expected) << c.traits.name;
  }
}

struct WaitResult {
  int clockReads = 0;
  int waitPolls = 0;  // polls before clear-screen
  // Counts the closing poll that finds no key, so it is one more than the number of keys thrown
  // away after the wait.
  int discardPolls = 0;
  int idles = 0;
  std::size_t keysLeft = 0;
};

// Splits the polls at clear-screen: those before it belong to the wait, those after it empty the
// keyboard. The last logged call must be a poll with empty text, which shows that polling went on
// until no key was left.
WaitResult runIntroWait(FakeRun& f) {
  showIntro(f.run);
  WaitResult result;
  bool cleared = false;
  for (const Call& call : f.fake.log.calls) {
    if (call.op == "clearScreen") cleared = true;
    if (call.op == "clock") ++result.clockReads;
    if (call.op == "idle") ++result.idles;
    if (call.op == "pollKey") ++(cleared ? result.discardPolls : result.waitPolls);
  }
  EXPECT_TRUE(cleared);
  EXPECT_EQ(f.fake.log.calls.back().op, "pollKey");
  EXPECT_EQ(f.fake.log.calls.back().text, "");
  result.keysLeft = f.fake.keyboard.keys.size();
  return result;
}

// Readings t0 + step * i for the i-th reading (t0 is reading 0).
std::function<Single(int)> steadyClock(Single t0, Single step) {
  return [=](int i) { return t0 + step * static_cast<Single>(i); };
}

// With spinsong and a step of 0.5, the fourth pass reads 103.5 and 104.0 and still polls; the
// fifth reads 104.5 and 105.0 and ends without polling or idling. That makes 4 polls and 1 + 2 * 5
// = 11 readings. The one poll after the wait finds the keyboard empty.
TEST(IntroWait, EndsWhenTheIntroTimeIsUp) {
  struct Case {
    const ProgramTraits& traits;
    Single step;
    int passes;  // passes that poll
  };
  // A pass reads the clock twice; the time is up once a reading is t0 + length.
  for (const Case& c : {Case{spinsongTraits(), 0.5f, 4}, Case{spinkeysTraits(), 1.0f, 4},
                        Case{spinsongTraits(), 1.0f, 2}}) {
    FakeRun f(c.traits);
    f.fake.clock.reading = steadyClock(100.0f, c.step);
    const WaitResult r = runIntroWait(f);
    EXPECT_EQ(r.waitPolls, c.passes) << c.traits.name;
    EXPECT_EQ(r.idles, c.passes);
    // t0, two readings per pass, and both readings of the last pass.
    EXPECT_EQ(r.clockReads, 1 + 2 * (c.passes + 1));
    EXPECT_EQ(r.discardPolls, 1);
  }
}

// In "waiting" the first poll takes "a" and ends the wait, then two more polls remove "b" and find
// nothing. In "during" the key arrives just before the third poll. In "after" it arrives at
// reading 9, the first of the last pass, when the wait has already made its four polls.
TEST(IntroWait, KeysBeforeDuringAndAfterTheWaitAreAllDiscarded) {
  struct Case {
    const char* name;
    std::vector<std::string> waiting;  // before the intro
    int keyAtPoll;                     // -1: none
    int keyAtClockReading;             // -1: none
    int waitPolls;
    int discardPolls;
  };
  const Case cases[] = {
      {"waiting", {"a", "b"}, -1, -1, 1, 2},
      {"during", {}, 2, -1, 3, 1},
      // Typed during the last pass: not polled by the wait, removed after.
      {"after", {}, -1, 9, 4, 2},
  };
  for (const Case& c : cases) {
    FakeRun f(spinsongTraits());
    // The key is pushed from inside the clock reading because that is the way to place it between
    // two polls, in a pass that makes no poll of its own.
    f.fake.clock.reading = [&](int i) {
      if (i == c.keyAtClockReading) f.fake.keyboard.keys.push_back("k");
      return 100.0f + 0.5f * static_cast<Single>(i);
    };
    f.fake.keyboard.keys.assign(c.waiting.begin(), c.waiting.end());
    f.fake.keyboard.beforePoll = [&](int polls) {
      if (polls == c.keyAtPoll) f.fake.keyboard.keys.push_back("k");
    };
    const WaitResult r = runIntroWait(f);
    EXPECT_EQ(r.waitPolls, c.waitPolls) << c.name;
    EXPECT_EQ(r.discardPolls, c.discardPolls) << c.name;
    EXPECT_EQ(r.keysLeft, 0u) << c.name;
  }
}

// A reading of 1.0 or less ends the wait, whatever the start time was. In "wraps" the pass at
// 86399.0 and 86399.5 polls once and the pass at 0.3 and 0.8 ends it. An intro that starts in the
// first second of the day therefore ends in its first pass, without a poll.
TEST(IntroWait, EndsWhenTheClockWrapsAtMidnight) {
  struct Case {
    const char* name;
    std::vector<Single> readings;
    int waitPolls;
  };
  const Case cases[] = {
      {"wraps", {86398.0f, 86399.0f, 86399.5f, 0.3f, 0.8f}, 1},
      {"in the first second", {0.5f, 0.55f, 0.6f}, 0},
      {"at exactly 1.0", {1.0f, 1.0f, 1.0f}, 0},
  };
  for (const Case& c : cases) {
    FakeRun f(spinsongTraits());
    f.fake.clock.reading = [&](int i) {
      // Readings past the end of the list repeat the last one, so a wait that runs too long shows
      // up as a wrong reading count and not as an access out of range.
      return c.readings[std::min<std::size_t>(i, c.readings.size() - 1)];
    };
    const WaitResult r = runIntroWait(f);
    EXPECT_EQ(r.waitPolls, c.waitPolls) << c.name;
    EXPECT_EQ(r.clockReads, static_cast<int>(c.readings.size())) << c.name;
  }
}

}  // namespace
}  // namespace spin::test
