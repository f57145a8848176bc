#include "platform/hosts/signal_exit.h"

#include <csignal>

#include "platform/errors.h"

namespace spin {
namespace {

// The one global of the hosts: a signal handler can reach nothing else.
volatile std::sig_atomic_t noted_signal = 0;

extern "C" void noteSignal(int number) {
  noted_signal = number;
}

void install(int number) {
  struct sigaction action = {};
  action.sa_handler = noteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  sigaction(number, &action, nullptr);
}

}  // namespace

void installExitSignals(bool withHangup) {
  install(SIGINT);
  install(SIGTERM);
  if (withHangup) install(SIGHUP);
}

int exitSignalStatus() {
  return noted_signal == 0 ? 0 : 128 + noted_signal;
}

void throwIfExitSignalled() {
  if (const int status = exitSignalStatus(); status != 0) throw ProgramExit{status};
}

}  // namespace spin
