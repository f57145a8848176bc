#include "hosts/win32/console_interrupt.h"

#include <windows.h>

#include <atomic>

namespace spin {
namespace {

constexpr int kInterruptStatus = 130;  // as after SIGINT

// The one global of this host: the console calls its handler on a thread
// of its own.
std::atomic<int> noted_status{0};

BOOL WINAPI noteInterrupt(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  noted_status.store(kInterruptStatus);
  return TRUE;
}

}  // namespace

void installConsoleInterrupt() {
  SetConsoleCtrlHandler(&noteInterrupt, TRUE);
}

int consoleInterruptStatus() {
  return noted_status.load();
}

}  // namespace spin
