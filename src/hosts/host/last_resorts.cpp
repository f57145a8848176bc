#include "hosts/host/last_resorts.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include <pthread.h>
#include <unistd.h>

#include <csignal>
#endif

namespace spin {
namespace {

// A signal handler can reach nothing passed by reference, so the list of
// files lives here, in fixed slots that need no allocation and no lock.
// More outputs than slots are never open at once.
constexpr int kSlots = 32;
constexpr std::size_t kLongestPath = 4096;

enum SlotState : int { kFree, kFilling, kNoted };

struct TemporarySlot {
  std::atomic<int> state{kFree};
  char path[kLongestPath];
};

struct LastResorts {
  TemporarySlot slots[kSlots];
  std::atomic<void (*)()> restoreScreen{nullptr};
};

LastResorts resorts;

void removeFile(const char* path) {
#if defined(_WIN32) || defined(__EMSCRIPTEN__)
  std::remove(path);
#else
  unlink(path);
#endif
}

}  // namespace

int noteTemporaryFile(const char* path) {
  const std::size_t length = std::strlen(path);
  if (length >= kLongestPath) return -1;
  for (int ticket = 0; ticket < kSlots; ++ticket) {
    TemporarySlot& slot = resorts.slots[ticket];
    int expected = kFree;
    if (!slot.state.compare_exchange_strong(expected, kFilling)) continue;
    std::memcpy(slot.path, path, length + 1);
    slot.state.store(kNoted);
    return ticket;
  }
  return -1;
}

void forgetTemporaryFile(int ticket) {
  if (ticket >= 0 && ticket < kSlots) resorts.slots[ticket].state.store(kFree);
}

void noteScreenRestorer(void (*restore)()) {
  resorts.restoreScreen.store(restore);
}

void runLastResorts() {
  for (TemporarySlot& slot : resorts.slots) {
    int expected = kNoted;
    if (slot.state.compare_exchange_strong(expected, kFilling)) removeFile(slot.path);
  }
  if (void (*restore)() = resorts.restoreScreen.exchange(nullptr)) restore();
}

#if defined(_WIN32) || defined(__EMSCRIPTEN__)

// No POSIX signals here: a Windows run ends through its console handler
// or its window, the page by its stop request.
void endBySignal(int number) {
  runLastResorts();
  std::_Exit(128 + number);
}

void installLastResortsOnFatalSignals() {}

#else

namespace {

// Every signal whose default action ends the process, beside the exit
// signals the hosts end on themselves (SIGINT, SIGTERM, SIGHUP).
constexpr int kFatalSignals[] = {SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1,
                                 SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGSTKFLT, SIGXCPU, SIGXFSZ,
                                 SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};

// What each signal did before, so that a fault still reaches a handler
// installed earlier (a sanitizer's report).
struct sigaction earlier[NSIG];

// A fault of the program's own instruction, which comes back when the
// instruction runs again.
bool isFault(int number, const siginfo_t* info) {
  const bool faultKind = number == SIGSEGV || number == SIGBUS || number == SIGFPE ||
                         number == SIGILL || number == SIGTRAP || number == SIGSYS;
  return faultKind && info != nullptr && info->si_code > 0 && info->si_code != SI_KERNEL;
}

extern "C" void cleanUpAndGoOn(int number, siginfo_t* info, void* /*context*/) {
  runLastResorts();
  sigaction(number, &earlier[number], nullptr);
  // Any other signal is sent again, delivered once this handler returns.
  if (!isFault(number, info)) raise(number);
}

void cleanUpOn(int number) {
  struct sigaction current {};
  if (sigaction(number, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;
  earlier[number] = current;
  struct sigaction action {};
  action.sa_sigaction = cleanUpAndGoOn;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO;
  sigaction(number, &action, nullptr);
}

}  // namespace

void endBySignal(int number) {
  runLastResorts();
  std::fflush(nullptr);
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(number, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, number);
  raise(number);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  _exit(128 + number);  // only when the signal could not end it
}

void installLastResortsOnFatalSignals() {
  static std::atomic<bool> installed{false};
  if (installed.exchange(true)) return;
  for (const int number : kFatalSignals) cleanUpOn(number);
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) cleanUpOn(number);
}

#endif

}  // namespace spin
