#include "machine/trace/tracing_services.h"

#include "services/errors.h"

namespace spin {

// Calls with a result write their line after the call; when the call ends
// the run instead (time up, end of script) the line is written without one.

std::string TracingKeyboard::pollKey() {
  std::string key;
  try {
    key = inner_.pollKey();
  } catch (...) {
    trace_.call("poll-key").end();
    throw;
  }
  trace_.call("poll-key").endWith(key);
  return key;
}

void TracingKeyboard::waitKey() {
  trace_.call("wait-key").end();
  inner_.waitKey();
}

Single TracingClock::clock() {
  Single reading = 0;
  try {
    reading = inner_.clock();
  } catch (...) {
    trace_.call("clock").end();
    throw;
  }
  trace_.call("clock").endWith(reading);
  return reading;
}

void TracingRandom::reseed(double value) {
  trace_.call("reseed").arg(value).end();
  inner_.reseed(value);
}

Single TracingRandom::nextRandom() {
  const Single value = inner_.nextRandom();
  trace_.call("next-random").endWith(value);
  return value;
}

void TracingMusic::playMusic(std::string_view text) {
  trace_.call("play-music").arg(text).end();
  inner_.playMusic(text);
}

void TracingSystem::endProgram() {
  trace_.call("end-program").end();
  inner_.endProgram();
  throw ProgramExit{0};  // not reached: the compiler cannot see through the virtual call
}

void TracingPresenter::frameDone() {
  trace_.call("frame-done").end();
  inner_.frameDone();
}

void TracingPresenter::idle() {
  trace_.call("idle").end();
  inner_.idle();
}

}  // namespace spin
