// Puts COUNT rectangles of W x H pixels, at random cells of a grid of that
// size (as the scaled pixels of scattered source points lie), from a shared
// image into a window the size of the screen, FRAMES times (a sync after
// each frame); prints the X server's CPU a frame and a rectangle (from
// /proc/SERVER_PID/stat) and the client's own CPU a frame.
// The rectangles go one of three ways (MODE, default puts):
//   puts    one put each, from a window-sized image at their own places
//   packed  copied side by side into a compact image first, then one put
//           each from there (the server reads sequential memory)
//   clip    the GC clipped to all of them, then one put of their bounding
//           box from the window-sized image (one request for the lot)
// usage: put_cost SERVER_PID COUNT W H FRAMES [MODE] (DISPLAY from the environment)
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

// A shared-memory image of width x height, its pixels set.
static XImage* sharedImage(Display* display, XShmSegmentInfo* segment, int width, int height) {
  const int screen = DefaultScreen(display);
  XImage* image = XShmCreateImage(display, DefaultVisual(display, screen), 24, ZPixmap, NULL,
                                  segment, (unsigned)width, (unsigned)height);
  const size_t bytes = (size_t)image->bytes_per_line * (size_t)image->height;
  segment->shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  segment->shmaddr = image->data = shmat(segment->shmid, NULL, 0);
  segment->readOnly = False;
  XShmAttach(display, segment);
  XSync(display, False);
  shmctl(segment->shmid, IPC_RMID, NULL);
  memset(image->data, 0x55, bytes);
  return image;
}

int main(int argc, char** argv) {
  if (argc != 6 && argc != 7) {
    fprintf(stderr, "usage: put_cost SERVER_PID COUNT W H FRAMES [puts|packed|clip]\n");
    return 2;
  }
  const int server = atoi(argv[1]), count = atoi(argv[2]), w = atoi(argv[3]), h = atoi(argv[4]);
  const int frames = atoi(argv[5]);
  const char* mode = argc == 7 ? argv[6] : "puts";
  const int packed = strcmp(mode, "packed") == 0, clip = strcmp(mode, "clip") == 0;
  if (!packed && !clip && strcmp(mode, "puts") != 0) return 2;
  Display* display = XOpenDisplay(NULL);
  if (!display || !XShmQueryExtension(display)) return 1;
  const int screen = DefaultScreen(display);
  const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
  if (w < 1 || h < 1 || w >= width || h >= height || count < 1) return 2;
  XSetWindowAttributes attributes;
  attributes.override_redirect = True;
  attributes.background_pixel = 0;
  const Window window =
      XCreateWindow(display, RootWindow(display, screen), 0, 0, width, height, 0, 24, InputOutput,
                    DefaultVisual(display, screen), CWOverrideRedirect | CWBackPixel, &attributes);
  XMapWindow(display, window);
  GC gc = XCreateGC(display, window, 0, NULL);
  XShmSegmentInfo segment, stripSegment;
  XImage* image = sharedImage(display, &segment, width, height);
  // The compact image: rows of rectangles side by side, as many rows as
  // they need.
  const int perRow = width / w, stripRows = (count + perRow - 1) / perRow;
  XImage* strip = packed ? sharedImage(display, &stripSegment, perRow * w, stripRows * h) : NULL;
  const int columns = width / w, cells = columns * (height / h);
  if (count > cells) return 2;
  XRectangle* rects = malloc(sizeof(XRectangle) * (size_t)count);
  char* taken = malloc((size_t)cells);
  srand(1);
  const double serverBefore = cpuOf(server), ownBefore = ownCpu();
  for (int frame = 0; frame < frames; ++frame) {
    // Cells of a grid of W x H, as the scaled output of source pixels
    // lies, taken at random and listed row by row (so the clip is banded).
    memset(taken, 0, (size_t)cells);
    for (int i = 0; i < count; ++i) {
      int cell = rand() % cells;
      while (taken[cell]) cell = (cell + 1) % cells;
      taken[cell] = 1;
    }
    int left = width, top = height, right = 0, bottom = 0;
    for (int cell = 0, i = 0; cell < cells; ++cell) {
      if (!taken[cell]) continue;
      const int x = cell % columns * w, y = cell / columns * h;
      rects[i++] = (XRectangle){(short)x, (short)y, (unsigned short)w, (unsigned short)h};
      left = x < left ? x : left, top = y < top ? y : top;
      right = x + w > right ? x + w : right, bottom = y + h > bottom ? y + h : bottom;
    }
    if (clip) {
      XSetClipRectangles(display, gc, 0, 0, rects, count, YXBanded);
      XShmPutImage(display, window, gc, image, left, top, left, top, (unsigned)(right - left),
                   (unsigned)(bottom - top), False);
    }
    for (int i = 0; !clip && i < count; ++i) {
      const int x = rects[i].x, y = rects[i].y;
      if (!packed) {
        XShmPutImage(display, window, gc, image, x, y, x, y, (unsigned)w, (unsigned)h, False);
        continue;
      }
      const int sx = i % perRow * w, sy = i / perRow * h;
      for (int row = 0; row < h; ++row) {
        memcpy(strip->data + (size_t)(sy + row) * (size_t)strip->bytes_per_line + (size_t)sx * 4,
               image->data + (size_t)(y + row) * (size_t)image->bytes_per_line + (size_t)x * 4,
               (size_t)w * 4);
      }
      XShmPutImage(display, window, gc, strip, sx, sy, x, y, (unsigned)w, (unsigned)h, False);
    }
    XSync(display, False);
  }
  const double server_us = (cpuOf(server) - serverBefore) * 1e6 / frames;
  const double own_us = (ownCpu() - ownBefore) * 1e6 / frames;
  printf(
      "%4d of %4d x %-4d %-6s: server %7.1f us a frame, %6.3f us a rectangle; client %6.1f us "
      "a frame\n",
      count, w, h, mode, server_us, server_us / count, own_us);
  free(rects);
  free(taken);
  return 0;
}
