/*
 * Drains SDL's event queue and sends each event on: keys and typed text to keys_, exposure,
 * resizing and lost focus to screen_. A close request, or the destruction of the watched X11
 * window, only sets closed_; pump turns that flag into ProgramExit. watchDestruction has to run
 * after the window is open, since it takes the window's X id from SDL.
 */
#include "hosts/window/window_events.h"

#include <SDL_syswm.h>

#include <string>

#include "hosts/window/window_keys.h"
#include "services/errors.h"

namespace spin {

void WindowEvents::pump(int timeoutMs) {
  if (closed_) throw ProgramExit{0};
  SDL_Event event;
  bool got =
      timeoutMs > 0 ? SDL_WaitEventTimeout(&event, timeoutMs) != 0 : SDL_PollEvent(&event) != 0;
  while (got) {
    handle(event);
    // Checked after each event, so whatever is queued behind the close is not handled.
    if (closed_) throw ProgramExit{0};
    got = SDL_PollEvent(&event) != 0;
  }
}

void WindowEvents::watchDestruction() {
  SDL_SysWMinfo info;
  // SDL wants the version filled in before the query, which fails without it.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(screen_.window(), &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return;
  }
  xWindow_ = info.info.x11.window;
  // SDL says nothing of a destroyed window; its raw X events do.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void WindowEvents::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_SYSWMEVENT: {
      const SDL_SysWMmsg& message = *event.syswm.msg;
      if (message.subsystem == SDL_SYSWM_X11) screen_.noteXEvent(message.msg.x11.event);
      // The id is compared as well, so a DestroyNotify for some other window does not end the
      // program.
      if (message.subsystem == SDL_SYSWM_X11 && message.msg.x11.event.type == DestroyNotify &&
          message.msg.x11.event.xdestroywindow.window == xWindow_) {
        closed_ = true;
      }
      break;
    }
    case SDL_KEYDOWN: {
      const KeyAction action = keyActionOf(event.key.keysym.sym, event.key.keysym.mod);
      switch (action.kind) {
        case KeyAction::kText:
          keys_.push(action.text);
          break;
        case KeyAction::kModifier:
          if (event.key.repeat == 0) keys_.pressModifier();
          break;
        case KeyAction::kToggleFullscreen:
          // Auto-repeat is dropped: a held Alt+Enter would flip the screen back and forth.
          if (event.key.repeat == 0) screen_.toggleFullscreen();
          break;
        case KeyAction::kNothing:
          break;
      }
      break;
    }
    case SDL_TEXTINPUT:
      for (const char byte : keyBytesOfText(event.text.text)) keys_.push(std::string(1, byte));
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        screen_.markDirty();
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        screen_.focusLost();
      }
      break;
    default:
      break;
  }
}

}  // namespace spin
