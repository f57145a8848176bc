// Reads the window's events: keys into the key queue, Alt+Enter and window
// changes to the screen, the close button (or, on X11, the window destroyed
// by another program) as the end of the program.
#pragma once

#include <SDL.h>

#include "hosts/live/live_keyboard.h"
#include "hosts/window/sdl_screen.h"

namespace spin {

class WindowEvents {
 public:
  WindowEvents(LiveKeyboard& keys, SdlScreen& screen) : keys_(keys), screen_(screen) {}

  // Handles what is pending, first waiting up to timeoutMs for an event.
  // Throws ProgramExit{0} once the window was closed.
  void pump(int timeoutMs);
  // The window was closed: nothing may be drawn any more.
  bool closed() const { return closed_; }
  // On X11, once the window is open: its destruction by another program
  // (xdotool windowclose, say) closes it too.
  void watchDestruction();

 private:
  void handle(const SDL_Event& event);

  LiveKeyboard& keys_;
  SdlScreen& screen_;
  bool closed_ = false;
  unsigned long xWindow_ = 0;  // the X11 window watched, or 0
};

}  // namespace spin
