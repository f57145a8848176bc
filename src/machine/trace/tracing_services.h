// The keyboard, clock, random-number, music, system and presenter services
// with every call written to the trace.
#pragma once

#include "machine/lcg24_random.h"
#include "machine/trace/trace_format.h"
#include "services/clock.h"
#include "services/keyboard.h"
#include "services/music.h"
#include "services/presenter.h"
#include "services/system.h"

namespace spin {

// pollKey() can only be written once its key is known, while waitKey() has no result and is
// written before the wait starts.
class TracingKeyboard final : public Keyboard {
 public:
  TracingKeyboard(Keyboard& inner, TraceWriter& trace) : inner_(inner), trace_(trace) {}
  std::string pollKey() override;
  void waitKey() override;

 private:
  Keyboard& inner_;
  TraceWriter& trace_;
};

// The reading is passed on unchanged after being written, so the trace holds the same value that
// the program goes on to use.
class TracingClock final : public Clock {
 public:
  TracingClock(Clock& inner, TraceWriter& trace) : inner_(inner), trace_(trace) {}
  Single clock() override;

 private:
  Clock& inner_;
  TraceWriter& trace_;
};

// Reseeding is written with its argument before the call, a draw with its value after it, so the
// trace shows which draws followed which seed.
class TracingRandom final : public Random {
 public:
  TracingRandom(Random& inner, TraceWriter& trace) : inner_(inner), trace_(trace) {}
  void reseed(double value) override;
  Single nextRandom() override;

 private:
  Random& inner_;
  TraceWriter& trace_;
};

class TracingMusic final : public Music {
 public:
  TracingMusic(Music& inner, TraceWriter& trace) : inner_(inner), trace_(trace) {}
  void playMusic(std::string_view text) override;

 private:
  Music& inner_;
  TraceWriter& trace_;
};

// command-tail is not traced: it is read once and is no service of the run.
class TracingSystem final : public System {
 public:
  TracingSystem(System& inner, TraceWriter& trace) : inner_(inner), trace_(trace) {}
  std::string commandTail() override { return inner_.commandTail(); }
  // Must not return to its caller: the attribute lets the compiler drop whatever follows a call.
  // The entry therefore has to be written before the inner call.
  [[noreturn]] void endProgram() override;

 private:
  System& inner_;
  TraceWriter& trace_;
};

class TracingPresenter final : public Presenter {
 public:
  TracingPresenter(Presenter& inner, TraceWriter& trace) : inner_(inner), trace_(trace) {}
  void frameDone() override;
  void idle() override;

 private:
  Presenter& inner_;
  TraceWriter& trace_;
};

}  // namespace spin
