#include "hosts/terminal/terminal_mode.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "hosts/host/last_resorts.h"
#include "hosts/terminal/colour_depth.h"

namespace spin {
namespace {

constexpr char kEnterSequence[] = "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[0m\x1b[2J";
constexpr char kLeaveSequence[] = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";

// What a signal handler or exit handler needs to put the terminal back;
// only async-signal-safe calls touch it there.
struct SavedTerminal {
  volatile std::sig_atomic_t active = 0;
  volatile std::sig_atomic_t suspended = 0;  // stopped by SIGTSTP, screen left
  int inputFd = -1, outputFd = -1;
  struct termios mode {};
  struct termios raw {};  // the mode the program runs in
  bool haveMode = false;
  int savedStderr = -1;  // the real standard error while it is held back
  int heldStderr = -1;   // the file it is held in
};
SavedTerminal saved;
volatile std::sig_atomic_t resized = 0;

extern "C" void noteResize(int) {
  resized = 1;
}

// Safe in a signal handler.
void putBack() {
  if (saved.active == 0) return;
  saved.active = 0;
  writeAll(saved.outputFd, kLeaveSequence, sizeof kLeaveSequence - 1);
  if (saved.haveMode) tcsetattr(saved.inputFd, TCSAFLUSH, &saved.mode);
  if (saved.savedStderr >= 0) {
    dup2(saved.savedStderr, STDERR_FILENO);
    close(saved.savedStderr);
    saved.savedStderr = -1;
    // Replay what was written meanwhile.
    char buffer[512];
    lseek(saved.heldStderr, 0, SEEK_SET);
    for (ssize_t n; (n = read(saved.heldStderr, buffer, sizeof buffer)) > 0;) {
      writeAll(STDERR_FILENO, buffer, static_cast<std::size_t>(n));
    }
    close(saved.heldStderr);
    saved.heldStderr = -1;
  }
}

extern "C" void putBackAtExit() {
  putBack();
}

// The screen as the user had it, while the program is stopped (safe in a
// signal handler).
void leaveForNow() {
  writeAll(saved.outputFd, kLeaveSequence, sizeof kLeaveSequence - 1);
  if (saved.haveMode) tcsetattr(saved.inputFd, TCSAFLUSH, &saved.mode);
}

// The program's screen again, redrawn whole at the next frame.
void enterAgain() {
  if (saved.haveMode) tcsetattr(saved.inputFd, TCSAFLUSH, &saved.raw);
  writeAll(saved.outputFd, kEnterSequence, sizeof kEnterSequence - 1);
  resized = 1;
}

void handle(int number, void (*handler)(int), int flags) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(number, &action, nullptr);
}

// Ctrl+Z or SIGTSTP: the user's screen back, then stop as usual; going on
// (fg) sets the program's screen up again.
extern "C" void suspendTerminal(int) {
  const int savedErrno = errno;
  const bool wasActive = saved.active != 0;
  if (wasActive) {
    saved.suspended = 1;
    leaveForNow();
  }
  std::signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  std::raise(SIGTSTP);  // stops here until SIGCONT
  sigprocmask(SIG_BLOCK, &stop, nullptr);
  handle(SIGTSTP, suspendTerminal, SA_RESTART);
  if (wasActive && saved.active != 0) enterAgain();
  saved.suspended = 0;
  errno = savedErrno;
}

// Stopped some other way (SIGSTOP): the shell may have reset the terminal.
extern "C" void continueTerminal(int) {
  const int savedErrno = errno;
  if (saved.active != 0 && saved.suspended == 0) enterAgain();
  errno = savedErrno;
}

void installLastResorts() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::atexit(putBackAtExit);
  // Every signal that ends the process puts it back too.
  installLastResortsOnFatalSignals();
  handle(SIGWINCH, noteResize, SA_RESTART);
  handle(SIGTSTP, suspendTerminal, SA_RESTART);
  handle(SIGCONT, continueTerminal, SA_RESTART);
}

// Standard error on the same terminal would be lost with the alternate
// screen: hold it in an unnamed file until the screen is back.
void holdStandardError() {
  if (isatty(STDERR_FILENO) != 1) return;
  std::FILE* file = std::tmpfile();
  if (file == nullptr) return;
  const int held = dup(fileno(file));
  std::fclose(file);
  if (held < 0) return;
  std::fflush(stderr);
  saved.savedStderr = dup(STDERR_FILENO);
  saved.heldStderr = held;
  dup2(held, STDERR_FILENO);
}

}  // namespace

void writeAll(int fd, const char* text, std::size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, text, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    length -= static_cast<std::size_t>(n);
  }
}

bool TerminalMode::enter(std::string& error) {
  if (isatty(STDOUT_FILENO) != 1) {
    error = "standard output is not a terminal";
    return false;
  }
  if (!colourDepthFromEnvironment(colourDepth_, error)) return false;
  outputFd_ = STDOUT_FILENO;
  inputFd_ = STDIN_FILENO;
  if (isatty(inputFd_) != 1) {
    inputFd_ = open("/dev/tty", O_RDONLY | O_CLOEXEC);
    if (inputFd_ < 0) {
      error = "no terminal to read keys from";
      return false;
    }
    ownInput_ = true;
  }
  installLastResorts();
  saved.inputFd = inputFd_;
  saved.outputFd = outputFd_;
  saved.haveMode = tcgetattr(inputFd_, &saved.mode) == 0;
  if (saved.haveMode) {
    struct termios raw = saved.mode;
    raw.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    // ISIG stays: Ctrl+C interrupts and Ctrl+Z suspends, each putting the
    // terminal back first. Quit would leave a core file for a key press,
    // so it becomes a plain key.
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    raw.c_cc[VQUIT] = _POSIX_VDISABLE;
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    saved.raw = raw;
    tcsetattr(inputFd_, TCSAFLUSH, &raw);
  }
  saved.active = 1;
  noteScreenRestorer(putBack);
  writeAll(outputFd_, kEnterSequence, sizeof kEnterSequence - 1);
  holdStandardError();
  return true;
}

void TerminalMode::restore() {
  putBack();
  if (ownInput_) close(inputFd_);
  ownInput_ = false;
}

TerminalSize TerminalMode::size() const {
  struct winsize window {};
  TerminalSize size;
  if (ioctl(outputFd_, TIOCGWINSZ, &window) == 0 && window.ws_col > 0 && window.ws_row > 0) {
    size = boundedSize(window.ws_col, window.ws_row);
  }
  return size;
}

TerminalSize boundedSize(int columns, int rows) {
  return {std::min(columns, TerminalSize::kLargestColumns),
          std::min(rows, TerminalSize::kLargestRows)};
}

bool TerminalMode::takeResize() {
  if (resized == 0) return false;
  resized = 0;
  return true;
}

}  // namespace spin
