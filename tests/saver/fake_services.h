// Recording fakes of the services for the saver tests: one shared log of
// calls in order, a scripted clock and keyboard, and the real generator
// (or scripted numbers) behind a counting random service.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "machine/lcg24_random.h"
#include "saver/feature.h"
#include "saver/features/key_control.h"
#include "saver/features/melody.h"
#include "saver/features/pacing.h"
#include "saver/saver_run.h"
#include "services/errors.h"
#include "services/platform.h"

namespace spin::test {

struct Call {
  std::string op;
  std::array<double, 6> args{};
  std::string text;
};

struct CallLog {
  std::vector<Call> calls;
  bool recording = true;

  void add(std::string_view op, std::array<double, 6> args = {}, std::string_view text = {}) {
    if (recording) calls.push_back(Call{std::string(op), args, std::string(text)});
  }
  int count(std::string_view op) const {
    int n = 0;
    for (const Call& call : calls) n += call.op == op ? 1 : 0;
    return n;
  }
  std::vector<Call> only(std::string_view op) const {
    std::vector<Call> picked;
    for (const Call& call : calls) {
      if (call.op == op) picked.push_back(call);
    }
    return picked;
  }
  // The ops in order, without the given noise ops.
  std::vector<std::string> ops(std::initializer_list<std::string_view> skip = {}) const {
    std::vector<std::string> names;
    for (const Call& call : calls) {
      bool skipped = false;
      for (std::string_view s : skip) skipped = skipped || call.op == s;
      if (!skipped) names.push_back(call.op);
    }
    return names;
  }
};

class FakeDisplay final : public Display {
 public:
  explicit FakeDisplay(CallLog& log) : log_(log) {}
  void setMode(int mode, int active, int visible) override {
    log_.add("setMode", {double(mode), double(active), double(visible)});
  }
  void setColour(int foreground) override { log_.add("setColour", {double(foreground)}); }
  void setColour(int foreground, int background) override {
    log_.add("setColour", {double(foreground), double(background)});
  }
  void moveCursor(int row, int column) override {
    log_.add("moveCursor", {double(row), double(column)});
  }
  void printLine(std::string_view text) override { log_.add("printLine", {}, text); }
  void clearScreen() override { log_.add("clearScreen"); }
  void defineWindow(Single x1, Single y1, Single x2, Single y2) override {
    log_.add("defineWindow", {x1, y1, x2, y2});
  }
  void drawArc(Single cx, Single cy, Single start, Single end, Single radius,
               Int16 colour) override {
    ++arcs;
    log_.add("drawArc", {cx, cy, start, end, radius, double(colour)});
  }
  void setPaletteEntry(int attribute, std::int32_t colour) override {
    log_.add("setPaletteEntry", {double(attribute), double(colour)});
  }
  void copyPage(int from, int to) override { log_.add("copyPage", {double(from), double(to)}); }
  void runTurtle(std::string_view commands) override { log_.add("runTurtle", {}, commands); }

  long arcs = 0;  // counted even when the log does not record

 private:
  CallLog& log_;
};

class FakeKeyboard final : public Keyboard {
 public:
  explicit FakeKeyboard(CallLog& log) : log_(log) {}
  std::string pollKey() override {
    if (beforePoll) beforePoll(polls);
    ++polls;
    std::string key;
    if (!keys.empty()) {
      key = keys.front();
      keys.pop_front();
    }
    log_.add("pollKey", {}, key);
    return key;
  }
  void waitKey() override { log_.add("waitKey"); }

  std::deque<std::string> keys;
  // Called with the number of polls so far, before each poll: a test
  // queues keys that arrive at a given point.
  std::function<void(int)> beforePoll;
  int polls = 0;

 private:
  CallLog& log_;
};

class FakeClock final : public Clock {
 public:
  explicit FakeClock(CallLog& log) : log_(log) {}
  Single clock() override {
    const Single value = reading ? reading(readings) : constant;
    ++readings;
    log_.add("clock", {value});
    return value;
  }
  // Called with the number of readings so far.
  std::function<Single(int)> reading;
  Single constant = 43200.0f;
  int readings = 0;

 private:
  CallLog& log_;
};

// The real generator, or scripted numbers while any are left.
class CountingRandom final : public Random {
 public:
  explicit CountingRandom(CallLog& log) : log_(log) {}
  void reseed(double value) override {
    ++reseeds;
    generator.reseed(value);
    log_.add("reseed", {value});
  }
  Single nextRandom() override {
    ++draws;
    Single r;
    if (!scripted.empty()) {
      r = scripted.front();
      scripted.pop_front();
    } else {
      r = generator.nextRandom();
    }
    log_.add("nextRandom", {r});
    return r;
  }
  Lcg24Random generator;
  std::deque<Single> scripted;
  int draws = 0;
  int reseeds = 0;

 private:
  CallLog& log_;
};

class NullMusic final : public Music {
 public:
  explicit NullMusic(CallLog& log) : log_(log) {}
  void playMusic(std::string_view text) override { log_.add("playMusic", {}, text); }

 private:
  CallLog& log_;
};

class FakeSystem final : public System {
 public:
  std::string commandTail() override {
    ++tailReads;
    return tail;
  }
  [[noreturn]] void endProgram() override { throw ProgramExit{0}; }
  std::string tail;
  int tailReads = 0;
};

class FakePresenter final : public Presenter {
 public:
  explicit FakePresenter(CallLog& log) : log_(log) {}
  void frameDone() override { log_.add("frameDone"); }
  void idle() override { log_.add("idle"); }

 private:
  CallLog& log_;
};

struct FakePlatform {
  CallLog log;
  FakeDisplay display{log};
  FakeKeyboard keyboard{log};
  FakeClock clock{log};
  CountingRandom random{log};
  NullMusic music{log};
  FakeSystem system;
  FakePresenter presenter{log};
  Platform platform{display, keyboard, clock, random, music, system, presenter};
};

// The feature the named program runs with, made fresh.
inline std::unique_ptr<Feature> featureOf(const ProgramTraits& traits) {
  if (traits.name == "spinsong") return std::make_unique<Melody>();
  if (traits.name == "spinpace") return std::make_unique<ClockPacing>();
  return std::make_unique<KeyControl>();
}

// A run of one program on the fakes, with the program's own feature unless
// the test hands one in.
struct FakeRun {
  explicit FakeRun(const ProgramTraits& traits, Feature* feature = nullptr)
      : ownFeature(feature ? nullptr : featureOf(traits)),
        run(fake.platform, traits, feature ? *feature : *ownFeature) {}
  FakePlatform fake;
  std::unique_ptr<Feature> ownFeature;
  SaverRun run;
};

}  // namespace spin::test
