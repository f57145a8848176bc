/*
 * Runs small programs, written as functions that take a Platform, on a HeadlessHost and checks the
 * exit status, the error text, the virtual time and the recorded trace. runOnHost drives such a
 * function from start to end, while some tests call the services of host.platform() directly with
 * no program around them. Time is virtual: idling and waiting for keys move host.elapsed()
 * forward, and reaching settings.until ends the run even inside a program that never returns.
 */
#include "hosts/headless/headless_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/errors.h"

namespace spin {
namespace {

HeadlessSettings quietSettings() {
  HeadlessSettings settings;
  settings.recordTrace = true;
  settings.printFinalText = false;
  return settings;
}

void endsThroughEndProgram(Platform& platform) {
  platform.system.endProgram();
}
void returnsWithoutEnding(Platform&) {}
void playsAnUnknownLetter(Platform& platform) {
  platform.music.playMusic("o1x");
}
void handsAnOutOfRangeMode(Platform& platform) {
  platform.display.setMode(7, 0, 0);
}
void idlesForever(Platform& platform) {
  while (true) platform.presenter.idle();
}
// The quiet settings script no keys, so under runOnHost this wait lasts until the time limit ends
// the run.
void waitsForAKey(Platform& platform) {
  platform.keyboard.waitKey();
  platform.system.endProgram();
}

// A plain return, endProgram and reaching the time limit all give status 0; an illegal argument to
// a service gives 1 and its message on stderr.
TEST(RunOnHost, StatusOfEachWayOfEnding) {
  struct Case {
    const char* name;
    ProgramMain program;
    int status;
    const char* errorText;
  };
  const std::vector<Case> cases{
      {"end-program", &endsThroughEndProgram, 0, ""},
      {"return", &returnsWithoutEnding, 0, ""},
      {"music letter", &playsAnUnknownLetter, 1, "Illegal function call\n"},
      {"display mode", &handsAnOutOfRangeMode, 1, "Illegal function call\n"},
      {"time up", &idlesForever, 0, ""},
      {"no key before the end", &waitsForAKey, 0, ""},
  };
  for (const Case& c : cases) {
    HeadlessSettings settings = quietSettings();
    settings.until = 0.5;
    HeadlessHost host(settings);
    testing::internal::CaptureStderr();
    const int status = runOnHost(host, c.program);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.errorText) << c.name;
    EXPECT_EQ(status, c.status) << c.name;
  }
}

TEST(HeadlessHost, TheRunEndsAtUntilInVirtualTime) {
  HeadlessSettings settings = quietSettings();
  // 0.001 has no exact binary form, so the running sum of idle steps may reach 0.25 one call early
  // or late; hence the tolerance of 1 on the trace's length.
  settings.until = 0.25;
  HeadlessHost host(settings);
  EXPECT_EQ(runOnHost(host, &idlesForever), 0);
  EXPECT_DOUBLE_EQ(host.elapsed(), 0.25);
  // 1 ms per idle: the call that reaches 0.25 s is the last one.
  EXPECT_NEAR(static_cast<double>(host.trace().size()), 250, 1);
  EXPECT_EQ(host.trace().back(), "idle()");
}

void callsEveryKindOfService(Platform& platform) {
  platform.display.setMode(12, 0, 0);
  platform.display.defineWindow(-410, -410, 410, 410);
  // Noon, 43200 s, is 786521.34 timer ticks. The 786521 whole ticks make 43199.981 s, and the
  // nearest Single is 43199.98046875, the value the trace then shows for reseed.
  const Single now = platform.clock.clock();
  platform.random.reseed(now);
  platform.random.nextRandom();
  platform.display.drawArc(0, 0, 0.1f, 0.1f, 1, 7);
  platform.display.setPaletteEntry(1, 263726);
  platform.keyboard.pollKey();
  platform.music.playMusic("o1f");
  platform.presenter.frameDone();
  platform.display.setMode(0, 0, 0);
  platform.display.setColour(15, 9);
  platform.display.printLine("say \"hi\"\\\x1b");
  platform.display.runTurtle("bm10,10u5");
  platform.system.endProgram();
}

TEST(HeadlessHost, TraceHasEveryCallInOrder) {
  HeadlessHost host(quietSettings());
  EXPECT_EQ(runOnHost(host, &callsEveryKindOfService), 0);
  // reseed(43199.98046875): state 0x571A00 (0x40E5 ^ 0x17FF in bits 8..23);
  // next state 10899651, / 2^24 = 0.6496698.
  const std::vector<std::string> expected{
      "set-mode(12, 0, 0)",
      "define-window(-410, -410, 410, 410)",
      "clock() -> 43199.98",
      "reseed(43199.98046875)",
      "next-random() -> 0.6496698",
      "draw-arc(0, 0, 0.1, 0.1, 1, 7)",
      "set-palette-entry(1, 263726)",
      "poll-key() -> \"\"",
      "play-music(\"o1f\")",
      "frame-done()",
      "set-mode(0, 0, 0)",
      "set-colour(15, 9)",
      "print-line(\"say \\\"hi\\\"\\\\\\x1B\")",
      "run-turtle(\"bm10,10u5\")",
      "end-program()",
  };
  EXPECT_EQ(host.trace(), expected);
}

TEST(HeadlessHost, NoTraceUnlessAskedFor) {
  HeadlessSettings settings = quietSettings();
  settings.recordTrace = false;
  HeadlessHost host(settings);
  runOnHost(host, &callsEveryKindOfService);
  EXPECT_TRUE(host.trace().empty());
}

TEST(HeadlessHost, CommandTailOfTheArguments) {
  HeadlessSettings settings = quietSettings();
  // The arguments are joined with a blank, the leading blanks are dropped and the letters become
  // capitals.
  settings.arguments = {"  -s", "x?"};
  HeadlessHost host(settings);
  EXPECT_EQ(host.platform().system.commandTail(), "-S X?");
}

TEST(HeadlessHost, ScriptedKeysReachTheProgramThroughTheHost) {
  HeadlessSettings settings = quietSettings();
  // An empty text is a key that ends a wait but leaves nothing to poll, as the shift at 1.5 s
  // does; the "b" at 2.0 s both ends the second wait and stays queued for the poll after it.
  settings.keys = {{0.0, "a"}, {1.5, ""}, {2.0, "b"}};
  HeadlessHost host(settings);
  Keyboard& keyboard = host.platform().keyboard;
  EXPECT_EQ(keyboard.pollKey(), "a");
  keyboard.waitKey();  // the shift at 1.5 s
  EXPECT_EQ(host.elapsed(), 1.5);
  EXPECT_EQ(keyboard.pollKey(), "");
  keyboard.waitKey();
  EXPECT_EQ(keyboard.pollKey(), "b");
}

}  // namespace
}  // namespace spin
