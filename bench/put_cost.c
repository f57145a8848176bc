// Puts COUNT rectangles of W x H pixels, at random places, from a shared
// image into a window the size of the screen, FRAMES times (a sync after
// each frame); prints the X server's CPU a frame and a put (from
// /proc/SERVER_PID/stat) and the client's own CPU a frame.
// usage: put_cost SERVER_PID COUNT W H FRAMES (DISPLAY from the environment)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>
#include <unistd.h>

// User + system seconds of a process.
static double cpuOf(int pid) {
  char path[64], text[1024];
  snprintf(path, sizeof path, "/proc/%d/stat", pid);
  FILE* file = fopen(path, "r");
  if (!file) return -1;
  const size_t n = fread(text, 1, sizeof text - 1, file);
  fclose(file);
  text[n] = 0;
  unsigned long user = 0, system = 0;
  // Fields 14 and 15, counted after the command's closing bracket (field 2).
  if (sscanf(strrchr(text, ')') + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user,
             &system) != 2) {
    return -1;
  }
  return (double)(user + system) / (double)sysconf(_SC_CLK_TCK);
}

static double ownCpu(void) {
  struct timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

int main(int argc, char** argv) {
  if (argc != 6) {
    fprintf(stderr, "usage: put_cost SERVER_PID COUNT W H FRAMES\n");
    return 2;
  }
  const int server = atoi(argv[1]), count = atoi(argv[2]), w = atoi(argv[3]), h = atoi(argv[4]);
  const int frames = atoi(argv[5]);
  Display* display = XOpenDisplay(NULL);
  if (!display || !XShmQueryExtension(display)) return 1;
  const int screen = DefaultScreen(display);
  const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
  if (w < 1 || h < 1 || w >= width || h >= height) return 2;
  XSetWindowAttributes attributes;
  attributes.override_redirect = True;
  attributes.background_pixel = 0;
  const Window window =
      XCreateWindow(display, RootWindow(display, screen), 0, 0, width, height, 0, 24, InputOutput,
                    DefaultVisual(display, screen), CWOverrideRedirect | CWBackPixel, &attributes);
  XMapWindow(display, window);
  GC gc = XCreateGC(display, window, 0, NULL);
  XShmSegmentInfo segment;
  XImage* image = XShmCreateImage(display, DefaultVisual(display, screen), 24, ZPixmap, NULL,
                                  &segment, width, height);
  const size_t bytes = (size_t)image->bytes_per_line * (size_t)image->height;
  segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  segment.shmaddr = image->data = shmat(segment.shmid, NULL, 0);
  segment.readOnly = False;
  XShmAttach(display, &segment);
  XSync(display, False);
  shmctl(segment.shmid, IPC_RMID, NULL);
  memset(image->data, 0x55, bytes);
  srand(1);
  const double serverBefore = cpuOf(server), ownBefore = ownCpu();
  for (int frame = 0; frame < frames; ++frame) {
    for (int i = 0; i < count; ++i) {
      const int x = rand() % (width - w), y = rand() % (height - h);
      XShmPutImage(display, window, gc, image, x, y, x, y, (unsigned)w, (unsigned)h, False);
    }
    XSync(display, False);
  }
  const double server_us = (cpuOf(server) - serverBefore) * 1e6 / frames;
  const double own_us = (ownCpu() - ownBefore) * 1e6 / frames;
  printf(
      "%4d puts of %4d x %-4d: server %6.1f us a frame, %6.3f us a put; client %5.1f us a frame\n",
      count, w, h, server_us, server_us / count, own_us);
  return 0;
}
