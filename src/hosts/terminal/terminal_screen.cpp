/*
 * Drives the terminal during a run: it paces frames, passes typed keys to the keyboard and redraws
 * the display when it changed. frameDone() waits for the frame's turn while pump() only draws if
 * one is due, but both check for an exit signal, read keys, poll the recording and then try to
 * draw. The pacer's next frame time and the display's change count decide whether drawIfDue()
 * draws.
 */
#include "hosts/terminal/terminal_screen.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "hosts/capture/recording.h"
#include "hosts/host/signal_exit.h"

namespace spin {

TerminalScreen::TerminalScreen(const EmulatedDisplay& display, TerminalMode& terminal,
                               LiveKeyboard& keys, LiveRecording& recording, int framesPerSecond)
    : display_(display),
      terminal_(terminal),
      keys_(keys),
      recording_(recording),
      pacer_(framesPerSecond),
      cells_(terminal) {}

void TerminalScreen::frameDone() {
  throwIfExitSignalled();
  // Wait for the frame's turn, still reading keys meanwhile.
  for (auto now = Clock::now(); now < pacer_.nextFrame(); now = Clock::now()) {
    // Rounded up: 0.4 ms left waits 1 ms, where 0 would make the loop spin.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(pacer_.nextFrame() - now);
    readKeys(static_cast<int>(left.count()));
    throwIfExitSignalled();
  }
  // A late frame skips the loop above, so keys are read here at least once.
  readKeys(0);
  recording_.poll();
  // A frame that changed nothing still takes its turn.
  const auto now = Clock::now();
  if (!drawIfDue(now)) pacer_.frameShown(now);
}

void TerminalScreen::pump(int timeoutMs) {
  throwIfExitSignalled();
  readKeys(timeoutMs);
  recording_.poll();
  drawIfDue(Clock::now());
}

void TerminalScreen::readKeys(int timeoutMs) {
  if (!inputOpen_) {
    // Still takes the time asked for, so that waiting callers do not spin.
    if (timeoutMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
    return;
  }
  // A started sequence must not wait longer than its timeout.
  if (parser_.pending()) timeoutMs = std::min(timeoutMs, TerminalKeyParser::kEscapeTimeoutMs);
  pollfd input{terminal_.inputFd(), POLLIN, 0};
  const int ready = poll(&input, 1, timeoutMs);
  parsed_.clear();
  const auto now = Clock::now();
  if (ready > 0) {
    char bytes[256];
    const ssize_t n = read(terminal_.inputFd(), bytes, sizeof bytes);
    if (n > 0) {
      parser_.feed(std::string_view(bytes, static_cast<std::size_t>(n)), parsed_);
      lastByte_ = now;
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      inputOpen_ = false;  // the terminal is gone; the hang-up signal ends the run
    }
  }
  // Bytes read just now have reset lastByte_, so only silence ends an unfinished sequence.
  if (parser_.pending() &&
      now - lastByte_ >= std::chrono::milliseconds(TerminalKeyParser::kEscapeTimeoutMs)) {
    parser_.timeout(parsed_);
  }
  for (std::string& key : parsed_) keys_.push(std::move(key));
}

bool TerminalScreen::drawIfDue(Clock::time_point now) {
  if (TerminalMode::takeResize()) {
    // takeResize() reports a resize once, so it is remembered until a frame is due.
    resized_ = true;
    cells_.markDirty();
  }
  if (now < pacer_.nextFrame()) return false;
  if (drawnOnce_ && !resized_ && display_.changeCount() == drawnChange_) return false;
  draw(now);
  return true;
}

void TerminalScreen::draw(Clock::time_point now) {
  drawnChange_ = display_.changeCount();
  cells_.show(display_);
  drawnOnce_ = true;
  resized_ = false;
  pacer_.frameShown(now);
}

}  // namespace spin
