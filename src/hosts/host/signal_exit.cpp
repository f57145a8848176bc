#include "hosts/host/signal_exit.h"

#if defined(_WIN32) || defined(__EMSCRIPTEN__)

namespace spin {

// No POSIX exit signals here: a Windows console run ends on Ctrl+C
// through the console's own handler, which the Win32 host takes, and the
// page ends a run by its stop request; nothing is ever noted.
void installExitSignals(std::string_view /*programName*/) {}
int exitSignalStatus() {
  return 0;
}
void throwIfExitSignalled() {}
void endByNotedSignal() {}

}  // namespace spin

#else

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <thread>

#include "hosts/host/last_resorts.h"
#include "services/errors.h"

namespace spin {
namespace {

// The one global of the hosts: the signal is noted by a thread of its own.
std::atomic<int> noted_signal{0};

// How long after a repeat a third signal ends the process at once: two
// quick presses of Ctrl+C after the first mean "now".
constexpr std::chrono::seconds kImpatience{2};

void sayStillFinishing(const std::string& programName) {
  const std::string line = programName +
                           ": still finishing the outputs; a third signal within 2 s ends at "
                           "once and removes them\n";
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
}

// Takes the exit signals on a thread of their own. No other thread ever
// sees them, so no system call of the program or of the libraries it uses
// is cut short by one (the display connection treats an interrupted read
// as fatal). The first is noted for the host; a repeat is only said.
void watchSignals(sigset_t signals, std::string programName) {
  using Clock = std::chrono::steady_clock;
  std::optional<Clock::time_point> repeated;
  while (true) {
    int number = 0;
    if (sigwait(&signals, &number) != 0) continue;
    int expected = 0;
    if (noted_signal.compare_exchange_strong(expected, number)) continue;
    const Clock::time_point now = Clock::now();
    if (repeated && now - *repeated < kImpatience) endBySignal(number);
    repeated = now;
    sayStillFinishing(programName);
  }
}

}  // namespace

void installExitSignals(std::string_view programName) {
  installLastResortsOnFatalSignals();
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // A hang-up ignored by whoever started the program (nohup) stays so.
  struct sigaction hangup {};
  if (sigaction(SIGHUP, nullptr, &hangup) != 0 || hangup.sa_handler != SIG_IGN) {
    sigaddset(&signals, SIGHUP);
  }
  // Blocked here, before the host starts its threads, so they all inherit
  // the block.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::thread(watchSignals, signals, std::string(programName)).detach();
}

int exitSignalStatus() {
  const int number = noted_signal.load();
  return number == 0 ? 0 : 128 + number;
}

void throwIfExitSignalled() {
  if (const int status = exitSignalStatus(); status != 0) throw ProgramExit{status};
}

void endByNotedSignal() {
  if (const int number = noted_signal.load(); number != 0) endBySignal(number);
}

}  // namespace spin

#endif
