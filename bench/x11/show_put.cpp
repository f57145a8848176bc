// The sliding show (spinsong past its first trail, headless and so the same
// every run) put into a window of the X server on DISPLAY as the window
// hosts put it, FRAMES pictures at 60 a second; prints the X server's CPU
// and this program's a picture, with the parts and pixels put.
// usage: show_put SERVER_PID FRAMES [backed|direct] (backed: the window
// has backing store Always, as the saver daemon's has; direct: a direct
// colour visual with a colour map of its own, as SDL's full screen takes)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "../running_show.h"
#include "hosts/x11/x_scaled_window.h"

namespace {

// User + system seconds of a process.
double cpuOf(int pid) {
  char path[64], text[1024];
  std::snprintf(path, sizeof path, "/proc/%d/stat", pid);
  FILE* file = std::fopen(path, "r");
  if (file == nullptr) return -1;
  const size_t n = std::fread(text, 1, sizeof text - 1, file);
  std::fclose(file);
  text[n] = 0;
  unsigned long user = 0, system = 0;
  // Fields 14 and 15, counted after the command's closing bracket (field 2).
  if (std::sscanf(std::strrchr(text, ')') + 2,
                  "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system) != 2) {
    return -1;
  }
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double ownCpu() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: show_put SERVER_PID FRAMES [backed|direct]\n");
    return 2;
  }
  const int server = std::atoi(argv[1]), frames = std::atoi(argv[2]);
  const bool backed = argc == 4 && std::strcmp(argv[3], "backed") == 0;
  const bool direct = argc == 4 && std::strcmp(argv[3], "direct") == 0;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  const int screen = DefaultScreen(display);
  const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = 0;
  attributes.backing_store = backed ? Always : NotUseful;
  unsigned long mask = CWOverrideRedirect | CWBackPixel | CWBackingStore;
  Visual* visual = DefaultVisual(display, screen);
  XVisualInfo info{};
  if (direct) {
    if (XMatchVisualInfo(display, screen, 24, DirectColor, &info) == 0) return 1;
    visual = info.visual;
    attributes.colormap = XCreateColormap(display, RootWindow(display, screen), visual, AllocNone);
    attributes.border_pixel = 0;
    mask |= CWColormap | CWBorderPixel;
  }
  const Window window =
      XCreateWindow(display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(width),
                    static_cast<unsigned>(height), 0, 24, InputOutput, visual, mask, &attributes);
  XMapWindow(display, window);
  XSync(display, False);
  spin::RunningShow show(spin::ShowKind::kSliding);
  spin::XScaledWindow picture;
  if (!picture.open(display, window, spin::ScaleMode::kSharp)) return 1;
  picture.resize(width, height);
  // The first pictures (the whole one, the image's memory) are not counted.
  const int warmUp = 30;
  double serverBefore = 0, ownBefore = 0;
  auto due = std::chrono::steady_clock::now();
  for (int frame = 0; frame < warmUp + frames; ++frame) {
    if (frame == warmUp) {
      XSync(display, False);
      serverBefore = cpuOf(server);
      ownBefore = ownCpu();
    }
    show.step();
    picture.show(show.display());
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      picture.noteEvent(event);
    }
    due += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(due);
  }
  XSync(display, False);
  const double serverUs = (cpuOf(server) - serverBefore) * 1e6 / frames;
  const double ownUs = (ownCpu() - ownBefore) * 1e6 / frames;
  const spin::ScreenCounts& counts = picture.counts();
  std::printf(
      "%dx%d%s%s: server %6.1f us a picture, client %6.1f (with the show); %.0f parts, %.0f K "
      "pixels a picture\n",
      width, height, backed ? " backed" : "", direct ? " direct" : "", serverUs, ownUs,
      static_cast<double>(counts.rectangles) / static_cast<double>(counts.partial),
      static_cast<double>(counts.pixels) / static_cast<double>(counts.partial) / 1000.0);
  picture.close();
  XCloseDisplay(display);
  return 0;
}
