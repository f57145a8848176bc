// Shows the display in the terminal and reads the keys: frames are drawn
// at the end of each program frame and while the program waits, at most
// framesPerSecond times a second (0: no cap), and only when something
// changed.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "hosts/live/frame_pacer.h"
#include "hosts/live/live_keyboard.h"
#include "hosts/terminal/cell_screen.h"
#include "hosts/terminal/terminal_keys.h"
#include "hosts/terminal/terminal_mode.h"
#include "machine/display/emulated_display.h"
#include "services/presenter.h"

namespace spin {

class LiveRecording;

class TerminalScreen final : public Presenter {
 public:
  using Clock = std::chrono::steady_clock;

  TerminalScreen(const EmulatedDisplay& display, TerminalMode& terminal, LiveKeyboard& keys,
                 LiveRecording& recording, int framesPerSecond);

  // Holds the frame to the frame rate, then shows it.
  void frameDone() override;
  // Reads keys for up to 1 ms and shows a frame when one is due.
  void idle() override { pump(1); }
  // Reads the keys that came, waiting up to timeoutMs for one, and shows a
  // frame when one is due. Throws ProgramExit once an exit signal came.
  void pump(int timeoutMs);
  const ScreenCounts& counts() const { return cells_.counts(); }

 private:
  void readKeys(int timeoutMs);
  // Shows a frame when one is due and the picture changed; true if shown.
  bool drawIfDue(Clock::time_point now);
  void draw(Clock::time_point now);

  const EmulatedDisplay& display_;
  TerminalMode& terminal_;
  LiveKeyboard& keys_;
  LiveRecording& recording_;
  FramePacer pacer_;
  Clock::time_point lastByte_{};
  bool inputOpen_ = true;
  bool drawnOnce_ = false;
  bool resized_ = true;
  std::uint64_t drawnChange_ = 0;

  TerminalKeyParser parser_;
  std::vector<std::string> parsed_;
  CellScreen cells_;
};

}  // namespace spin
