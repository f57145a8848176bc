#include "hosts/x11/x_errors.h"

#include <X11/Xlib.h>

#include <atomic>

namespace spin {
namespace {

std::atomic<int> last_x_error{Success};

int noteXError(::Display* /*display*/, XErrorEvent* event) {
  last_x_error.store(event->error_code);
  return 0;
}

}  // namespace

void noteXErrors() {
  XSetErrorHandler(noteXError);
}

int syncAndTakeXError(::Display* display) {
  XSync(display, False);
  return last_x_error.exchange(Success);
}

int lastXError() {
  return last_x_error.load();
}

}  // namespace spin
