/*
 * Replaces Xlib's two process-wide error handlers. Since they take no context, what they need lies
 * in globals: protocol errors leave their code in last_x_error, where a later one overwrites an
 * earlier, and a lost connection calls the stored callback.
 */
#include "hosts/x11/x_errors.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>

namespace spin {
namespace {

std::atomic<int> last_x_error{Success};

// Xlib's handler for a lost connection takes no context either.
struct LostConnectionEnd {
  LostXConnection end = nullptr;
  void* context = nullptr;
};
LostConnectionEnd lost_connection_end;

int endOnLostConnection(::Display* display) {
  if (lost_connection_end.end != nullptr) {
    const char* name = display == nullptr ? nullptr : DisplayString(display);
    lost_connection_end.end(lost_connection_end.context, name == nullptr ? "" : name);
  }
  // Reached when the callback returns or none is set; skips exit handlers and static destructors.
  _exit(1);
}

int noteXError(::Display* /*display*/, XErrorEvent* event) {
  last_x_error.store(event->error_code);
  return 0;
}

}  // namespace

void noteXErrors() {
  XSetErrorHandler(noteXError);
}

int syncAndTakeXError(::Display* display) {
  // Waits until the server has handled the requests sent so far, so their errors are in before the
  // code is taken; False keeps queued events.
  XSync(display, False);
  return last_x_error.exchange(Success);
}

int lastXError() {
  return last_x_error.load();
}

int takeXError() {
  return last_x_error.exchange(Success);
}

void onLostXConnection(LostXConnection end, void* context) {
  lost_connection_end = {end, context};
  XSetIOErrorHandler(end == nullptr ? nullptr : endOnLostConnection);
}

}  // namespace spin
