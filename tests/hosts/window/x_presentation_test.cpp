// The window on a real X server (an Xvfb of its own), read back after
// every frame of each program: it shows exactly a full conversion of the
// emulated screen, whichever way each picture went (filled rectangles,
// the changed parts of the window's pixels, all of them), through colour
// slides, page copies, the text mode and window resizes. The same for a
// window of another client drawn in with plain Xlib (the daemon's window):
// fills, shared-memory images of the changed parts, all of it.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "hosts/program_frames.h"
#include "hosts/screen/picture_expectations.h"
#include "hosts/screen/screen_fit.h"
#include "hosts/window/sdl_screen.h"
#include "hosts/xwindow/foreign_window.h"
#include "hosts/xwindow/x_window_screen.h"

// Last: Xlib's macros (None, Bool, Status) clash with the names above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace spin::test {
namespace {

// An Xvfb on a display number it picks itself, ended with the test.
class VirtualX {
 public:
  bool start(std::string& error) {
    int ends[2];
    if (pipe(ends) != 0) return fail("no pipe", error);
    const std::string fd = std::to_string(ends[1]);
    const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                          "2048x1600x24", "-nolisten",  "tcp",      nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned =
        posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    if (spawned != 0) {
      pid_ = -1;
      close(ends[0]);
      return fail("Xvfb cannot be started (tools/test.sh installs it)", error);
    }
    // It writes its display number once it listens.
    std::string number;
    pollfd ready{ends[0], POLLIN, 0};
    char c = 0;
    while (poll(&ready, 1, 10000) == 1 && read(ends[0], &c, 1) == 1 && c != '\n') number += c;
    close(ends[0]);
    if (number.empty()) return fail("Xvfb did not tell its display", error);
    name_ = ":" + number;
    return true;
  }
  ~VirtualX() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  const std::string& name() const { return name_; }

 private:
  static bool fail(const char* why, std::string& error) {
    error = why;
    return false;
  }
  pid_t pid_ = -1;
  std::string name_;
};

// A size for each stretch of frames: twice 640 x 480, wider with margins
// on either side, once, twice again.
struct SizeFrom {
  int frame, width, height;
};
constexpr SizeFrom kSizes[] = {{0, 1280, 960}, {90, 1400, 960}, {160, 640, 480}, {220, 1280, 960}};

// Every pixel of image, width x height: margins black, the area the
// display's own colours, scaled or with rows mixed; what names the picture
// in a failure. rgb and expected are room to work in.
void expectImageShows(const XImage& image, int width, int height, const EmulatedDisplay& display,
                      const std::string& what, std::vector<std::uint32_t>& rgb,
                      std::vector<std::uint32_t>& expected) {
  ASSERT_EQ(image.bits_per_pixel, 32);
  ASSERT_EQ(image.red_mask, 0xFF0000ul);
  ASSERT_EQ(image.blue_mask, 0xFFul);
  display.renderRgb(rgb);
  const ScreenFit fit = fitScreen(width, height, display.width(), display.height());
  ASSERT_TRUE(!fit.smooth || fit.blendRows) << width << " x " << height;
  const int sourceRows = display.height();
  expected.resize(static_cast<std::size_t>(width));
  for (int y = 0; y < height; ++y) {
    std::fill(expected.begin(), expected.end(), 0u);
    const int row = y - fit.area.y;
    if (row >= 0 && row < fit.area.h) {
      const RowMix mix =
          fit.blendRows ? rowMix(row, fit.area.h, sourceRows) : RowMix{row / fit.scaleY};
      const bool mixed = mix.weight < 256 && mix.first + 1 < sourceRows;
      for (int x = 0; x < 640; ++x) {
        const auto at = [&](int r) { return rgb[static_cast<std::size_t>(r * 640 + x)]; };
        const std::uint32_t pixel =
            mixed ? expectedMix(at(mix.first), at(mix.first + 1), mix.weight) : at(mix.first);
        for (int copy = 0; copy < fit.scaleX; ++copy) {
          expected[static_cast<std::size_t>(fit.area.x + x * fit.scaleX + copy)] = pixel;
        }
      }
    }
    const auto* shown = reinterpret_cast<const std::uint32_t*>(
        image.data + static_cast<std::ptrdiff_t>(y) * image.bytes_per_line);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t pixel = shown[x] & 0xFFFFFFu;
      if (pixel == expected[static_cast<std::size_t>(x)]) continue;
      ADD_FAILURE() << what << " (window " << width << " x " << height << "): pixel " << x << ","
                    << y << " shows " << std::hex << pixel << ", expected "
                    << expected[static_cast<std::size_t>(x)];
      return;  // the first wrong pixel tells enough
    }
  }
}

class ReadBackWindow {
 public:
  explicit ReadBackWindow(SdlScreen& screen) : screen_(screen) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(screen.window(), &info) == SDL_TRUE &&
        info.subsystem == SDL_SYSWM_X11) {
      display_ = info.info.x11.display;
      window_ = info.info.x11.window;
    }
  }
  bool ready() const { return display_ != nullptr; }
  int wholeFactorFrames() const { return wholeFactorFrames_; }

  // As the window host does between frames: resized when the frame says
  // so, events read, then the frame shown.
  void show(const EmulatedDisplay& display, int frame) {
    for (const SizeFrom& size : kSizes) {
      if (size.frame == frame && frame > 0) resize(size.width, size.height);
    }
    pump();
    screen_.show(display);
  }

  // Every pixel of the window: margins black, the area the display's own
  // colours, scaled or with rows mixed.
  void expectExact(const EmulatedDisplay& display, const char* name, int frame) {
    int width = 0, height = 0;
    SDL_GetWindowSize(screen_.window(), &width, &height);
    XImage* image = XGetImage(display_, window_, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr) << name << ", frame " << frame;
    const ScreenFit fit = fitScreen(width, height, display.width(), display.height());
    if (!fit.smooth && !display.isTextMode()) ++wholeFactorFrames_;
    const std::uint64_t filled = screen_.counts().filled;
    const char* way = filled != filledBefore_ ? "filled" : "through the window's pixels";
    filledBefore_ = filled;
    expectImageShows(*image, width, height, display,
                     std::string(name) + ", frame " + std::to_string(frame) + ", " + way, rgb_,
                     expected_);
    XDestroyImage(image);
  }

 private:
  void resize(int width, int height) {
    SDL_SetWindowSize(screen_.window(), width, height);
    // The new size arrives with the server's notice of it.
    for (int wait = 0; wait < 200; ++wait) {
      pump();
      const SDL_Surface* surface = SDL_GetWindowSurface(screen_.window());
      if (surface != nullptr && surface->w == width && surface->h == height) return;
      SDL_Delay(10);
    }
    ADD_FAILURE() << "the window did not take the size " << width << " x " << height;
  }

  void pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
        screen_.markDirty();
      }
    }
  }

  SdlScreen& screen_;
  ::Display* display_ = nullptr;
  Window window_ = 0;
  std::uint64_t filledBefore_ = 0;
  int wholeFactorFrames_ = 0;
  std::vector<std::uint32_t> rgb_, expected_;
};

// A virtual X server and SDL's video on it, for each test.
class XWindowPresentation : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(server_.start(error)) << error;
    setenv("DISPLAY", server_.name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // SDL's try at a renderer behind the window's pixels fails on Xvfb and
    // leaves allocations of the libraries it then unloads (a leak to the
    // sanitizer); the pixels go to X as they do after that failure.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_Quit(); }

 private:
  VirtualX server_;
};

TEST_F(XWindowPresentation, EveryFrameReadBackFromTheServerIsExact) {
  for (const ProgramRun& run : programRuns()) {
    // Few fills a picture, so that pictures of more go through the
    // window's pixels now and then, in between pictures filled.
    SdlScreen screen(1000);
    std::string error;
    ASSERT_TRUE(screen.open(run.name, false, 0, error)) << error;
    ReadBackWindow window(screen);
    ASSERT_TRUE(window.ready()) << "no X11 window";
    watchFrames(run, [&](const EmulatedDisplay& display, int frame) {
      if (HasFailure()) return;  // the first wrong frame tells enough
      window.show(display, frame);
      window.expectExact(display, run.name, frame);
    });
    // Each run had pictures drawn through the window's pixels, and those
    // of whole factors (not the pages of 640 x 350) also as fills.
    const ScreenCounts& counts = screen.counts();
    EXPECT_GT(counts.shown - counts.filled, 1u) << run.name;
    if (window.wholeFactorFrames() > 50) {
      EXPECT_GT(counts.filled, 20u) << run.name;
    }
    screen.close();
    if (HasFailure()) break;
  }
}

// A point erased by fills is gone from the window though its pixels were
// not written: when a picture of too many changes goes through them again,
// none of what they held before the fills shows.
TEST_F(XWindowPresentation, PixelsLeftBehindByFillsNeverShow) {
  SdlScreen screen(64);
  std::string error;
  ASSERT_TRUE(screen.open("fills", false, 0, error)) << error;
  ReadBackWindow window(screen);
  ASSERT_TRUE(window.ready());
  EmulatedDisplay display;
  display.setMode(12, 0, 0);
  const auto plot = [&](int x, int y, Int16 colour) {
    display.drawArc(static_cast<Single>(x), static_cast<Single>(y), 0, 0, 0, colour);
  };
  // Two points of one block, on rows of their own.
  plot(100, 100, 3);
  plot(100, 102, 3);
  window.show(display, 0);
  plot(100, 100, 0);
  window.show(display, 1);
  window.expectExact(display, "erased by fills", 1);
  // The other point's colour changes, and too many points are drawn.
  display.setPaletteEntry(3, 0x3F0000);
  for (int i = 0; i < 100; ++i) plot(16 * (i % 40), 200 + 16 * (i / 40), 5);
  window.show(display, 2);
  window.expectExact(display, "too many changes", 2);
  EXPECT_EQ(screen.counts().filled, 1u);
}

// A window of another client on a virtual X server, as the daemon's window
// is to the program: made, mapped and resized through a connection of the
// test's own, and read back through it.
class ForeignWindowPresentation : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(server_.start(error)) << error;
    setenv("DISPLAY", server_.name().c_str(), 1);
    owner_ = XOpenDisplay(server_.name().c_str());
    ASSERT_NE(owner_, nullptr);
    window_ = XCreateSimpleWindow(owner_, DefaultRootWindow(owner_), 0, 0, 1280, 1024, 0, 0, 0);
    XSelectInput(owner_, window_, StructureNotifyMask);
    XMapWindow(owner_, window_);
    XEvent event;
    do {
      XNextEvent(owner_, &event);
    } while (event.type != MapNotify);
  }
  void TearDown() override {
    if (owner_ != nullptr) XCloseDisplay(owner_);
  }

  // The owner resizes its window; the screen hears of it between frames.
  void resize(XWindowScreen& screen, int width, int height) {
    XResizeWindow(owner_, window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(owner_, False);
    screen.pump(100);
    width_ = width;
    height_ = height;
  }

  void expectExact(const EmulatedDisplay& display, const std::string& what) {
    XImage* image = XGetImage(owner_, window_, 0, 0, static_cast<unsigned>(width_),
                              static_cast<unsigned>(height_), AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr) << what;
    expectImageShows(*image, width_, height_, display, what, rgb_, expected_);
    XDestroyImage(image);
  }

  ::Display* owner_ = nullptr;
  Window window_ = 0;
  int width_ = 1280, height_ = 1024;

 private:
  VirtualX server_;
  std::vector<std::uint32_t> rgb_, expected_;
};

TEST_F(ForeignWindowPresentation, EveryFrameOfSpinsongReadBackIsExact) {
  // The daemon's 1280 x 1024 (twice 640 x 480, letterboxed), margins on
  // either side, once, and the daemon's size again.
  constexpr SizeFrom kForeignSizes[] = {
      {0, 1280, 1024}, {90, 1400, 960}, {160, 640, 480}, {220, 1280, 1024}};
  const ProgramRun runs[] = {{"spinsong -i", spinsong, {"-i"}, {}, 300},
                             {"spinsong -i -s", spinsong, {"-i", "-s"}, {}, 300}};
  for (const ProgramRun& run : runs) {
    // Few fills a picture, so that pictures of more go as images now and
    // then, in between pictures filled.
    XWindowScreen screen(1000);
    std::string error;
    ASSERT_TRUE(screen.open(ForeignWindowTarget{false, window_}, error)) << error;
    resize(screen, 1280, 1024);
    std::uint64_t filledBefore = 0;
    watchFrames(run, [&](const EmulatedDisplay& display, int frame) {
      if (HasFailure()) return;  // the first wrong frame tells enough
      for (const SizeFrom& size : kForeignSizes) {
        if (size.frame == frame && frame > 0) resize(screen, size.width, size.height);
      }
      screen.pump(0);
      screen.show(display);
      const std::uint64_t filled = screen.counts().filled;
      const char* way = filled != filledBefore ? "filled" : "as an image";
      filledBefore = filled;
      expectExact(display, std::string(run.name) + ", frame " + std::to_string(frame) + ", " + way);
    });
    // Pictures went both ways; -s shows pages of 640 x 350, mixed to 4:3,
    // never filled.
    const ScreenCounts& counts = screen.counts();
    EXPECT_GT(counts.shown - counts.filled, 1u) << run.name;
    if (run.arguments.size() == 1) {
      EXPECT_GT(counts.filled, 20u) << run.name;
    }
    screen.close();
    if (HasFailure()) break;
  }
}

// As in our own window: a point erased by fills is gone from the window
// though the image still holds it; when a picture of too many changes goes
// as an image again, none of what the image held before the fills shows.
TEST_F(ForeignWindowPresentation, PixelsLeftBehindByFillsNeverShow) {
  XWindowScreen screen(64);
  std::string error;
  ASSERT_TRUE(screen.open(ForeignWindowTarget{false, window_}, error)) << error;
  screen.pump(100);
  EmulatedDisplay display;
  display.setMode(12, 0, 0);
  const auto plot = [&](int x, int y, Int16 colour) {
    display.drawArc(static_cast<Single>(x), static_cast<Single>(y), 0, 0, 0, colour);
  };
  // Two points of one block, on rows of their own.
  plot(100, 100, 3);
  plot(100, 102, 3);
  screen.show(display);
  plot(100, 100, 0);
  screen.show(display);
  expectExact(display, "erased by fills");
  // The other point's colour changes, and too many points are drawn.
  display.setPaletteEntry(3, 0x3F0000);
  for (int i = 0; i < 100; ++i) plot(16 * (i % 40), 200 + 16 * (i / 40), 5);
  screen.show(display);
  expectExact(display, "too many changes");
  EXPECT_EQ(screen.counts().filled, 1u);
}

}  // namespace
}  // namespace spin::test
