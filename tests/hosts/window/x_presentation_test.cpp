// The window on a real X server (an Xvfb of its own), read back after
// every frame of each program in each scale mode: it shows exactly a full
// conversion of the emulated screen through the mode's scale, whichever way
// each picture went (filled rectangles, images of the changed parts, all of
// it), through colour slides, page copies, the text mode and window
// resizes to sizes of no whole factor. The same for a window of another
// client (the daemon's window), also on visuals of 16 and 30 bits.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "hosts/program_frames.h"
#include "hosts/screen/change_tracker.h"
#include "hosts/screen/full_conversion.h"
#include "hosts/screen/picture_writer.h"
#include "hosts/screen/scale_mode.h"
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
  // screen: Xvfb's WIDTHxHEIGHTxDEPTH.
  bool start(std::string& error, const char* screen = "3840x2160x24") {
    int ends[2];
    if (pipe(ends) != 0) return fail("no pipe", error);
    const std::string fd = std::to_string(ends[1]);
    const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0",
                          screen, "-nolisten",  "tcp",      nullptr};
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

// A size for each stretch of frames: no whole factor (16:9, a laptop's),
// twice 640 x 480 (fills), a 4K screen, 16:9 again.
struct SizeFrom {
  int frame, width, height;
};
constexpr SizeFrom kSizes[] = {
    {0, 1920, 1080}, {30, 1366, 768}, {60, 1280, 960}, {100, 3840, 2160}, {106, 1920, 1080}};

constexpr ScaleMode kModes[] = {ScaleMode::kSharp, ScaleMode::kSmooth, ScaleMode::kWhole};

// Every frame is shown; under the sanitizers (a build many times slower)
// every eighth is read back and compared, which still finds a wrong part,
// as what it leaves wrong stays on the screen.
#ifdef __SANITIZE_ADDRESS__
constexpr int kCompareEvery = 8;
#else
constexpr int kCompareEvery = 1;
#endif

// Where the picture goes, from the modes' definitions: the largest whole
// multiple of 640 x 480 in the whole mode (where one fits), else the 4:3
// area.
FitRect expectedArea(ScaleMode mode, int width, int height) {
  const int factor = std::min(width / 640, height / 480);
  if (mode != ScaleMode::kWhole || factor < 1) return letterbox(width, height);
  return {(width - 640 * factor) / 2, (height - 480 * factor) / 2, 640 * factor, 480 * factor};
}

// The visual's pixel layout as the image gives it, from its masks: an
// 8-bit channel keeps its top bits, or repeats them below itself.
class ImageLayout {
 public:
  explicit ImageLayout(const XImage& image)
      : image_(image),
        masks_{image.red_mask, image.green_mask, image.blue_mask},
        used_(static_cast<std::uint32_t>(image.red_mask | image.green_mask | image.blue_mask)) {}

  std::uint32_t pixelOf(std::uint32_t rgb) const {
    std::uint32_t pixel = 0;
    for (int c = 0; c < 3; ++c) {
      const unsigned value = rgb >> (16 - 8 * c) & 255;
      const int bits = std::popcount(masks_[c]);
      const unsigned scaled =
          bits <= 8 ? value >> (8 - bits) : (value << (bits - 8)) | (value >> (16 - bits));
      pixel |= scaled << std::countr_zero(masks_[c]);
    }
    return pixel;
  }

  std::uint32_t at(int x, int y) const {
    const char* from = image_.data + static_cast<std::ptrdiff_t>(y) * image_.bytes_per_line +
                       static_cast<std::ptrdiff_t>(x) * (image_.bits_per_pixel / 8);
    std::uint32_t pixel = 0;
    if (image_.bits_per_pixel == 16) {
      std::uint16_t two = 0;
      std::memcpy(&two, from, 2);
      pixel = two;
    } else {
      std::memcpy(&pixel, from, 4);
    }
    return pixel & used_;
  }

 private:
  const XImage& image_;
  std::array<unsigned long, 3> masks_;
  std::uint32_t used_;
};

// Every pixel of a window of width x height read back as image: margins
// black, the area a full conversion of the display through the mode's scale.
class WindowExpectation {
 public:
  void expectShows(const XImage& image, int width, int height, ScaleMode mode,
                   const EmulatedDisplay& display, const std::string& what) {
    const FitRect area = expectedArea(mode, width, height);
    const IndexPicture picture = indexPictureOf(display, indices_);
    const auto colours = packedColours(display.shownPalette());
    conversion_.prepare(mode, picture.height, area.w, area.h);
    const ImageLayout layout(image);
    std::uint32_t lastRgb = 0, lastPixel = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const bool inArea =
            x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
        const std::uint32_t rgb =
            inArea ? conversion_.pixel(picture.indices, colours, x - area.x, y - area.y) : 0;
        if (rgb != lastRgb) {
          lastRgb = rgb;
          lastPixel = layout.pixelOf(rgb);
        }
        const std::uint32_t shown = layout.at(x, y);
        if (shown == lastPixel) continue;
        ADD_FAILURE() << what << " (window " << width << " x " << height << ", "
                      << scaleModeName(mode) << "): pixel " << x << "," << y << " shows "
                      << std::hex << shown << ", expected " << lastPixel << " (rgb " << rgb << ")";
        return;  // the first wrong pixel tells enough
      }
    }
  }

 private:
  std::vector<std::uint8_t> indices_;
  FullConversion conversion_;
};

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
    SDL_SetWindowPosition(screen.window(), 0, 0);
  }
  bool ready() const { return display_ != nullptr; }

  // As the window host does between frames: resized when the frame says
  // so, events read, then the frame shown.
  void show(const EmulatedDisplay& display, int frame) {
    for (const SizeFrom& size : kSizes) {
      if (size.frame == frame) resize(size.width, size.height);
    }
    pump();
    screen_.show(display);
  }

  void expectExact(const EmulatedDisplay& display, ScaleMode mode, const char* name, int frame) {
    int width = 0, height = 0;
    SDL_GetWindowSize(screen_.window(), &width, &height);
    XImage* image = XGetImage(display_, window_, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr) << name << ", frame " << frame;
    const std::uint64_t filled = screen_.counts().filled;
    const char* way = filled != filledBefore_ ? "filled" : "as images";
    filledBefore_ = filled;
    expectation_.expectShows(*image, width, height, mode, display,
                             std::string(name) + ", frame " + std::to_string(frame) + ", " + way);
    XDestroyImage(image);
  }

 private:
  void resize(int width, int height) {
    SDL_SetWindowSize(screen_.window(), width, height);
    // The new size arrives with the server's notice of it.
    for (int wait = 0; wait < 200; ++wait) {
      pump();
      int w = 0, h = 0;
      SDL_GetWindowSize(screen_.window(), &w, &h);
      XWindowAttributes attributes{};
      XGetWindowAttributes(display_, window_, &attributes);
      if (w == width && h == height && attributes.width == width && attributes.height == height) {
        return;
      }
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
  WindowExpectation expectation_;
};

// A virtual X server and SDL's video on it, for each test.
class XWindowPresentation : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(server_.start(error)) << error;
    setenv("DISPLAY", server_.name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_Quit(); }

 private:
  VirtualX server_;
};

TEST_F(XWindowPresentation, EveryFrameReadBackFromTheServerIsExact) {
  const ProgramRun runs[] = {
      {"spinsong -i", spinsong, {"-i"}, {}, 130},
      {"spinsong -i -s", spinsong, {"-i", "-s"}, {}, 130},
      {"spinkeys -i on grid 24", spinkeys, {"-i"}, {{0.02, "="}, {0.04, "s"}, {0.06, "s"}}, 130},
  };
  for (const ScaleMode mode : kModes) {
    for (const ProgramRun& run : runs) {
      // Few fills a picture, so that pictures of more go as images now and
      // then, in between pictures filled.
      SdlScreen screen(mode, 1000);
      std::string error;
      ASSERT_TRUE(screen.open(run.name, false, 0, error)) << error;
      ReadBackWindow window(screen);
      ASSERT_TRUE(window.ready()) << "no X11 window";
      watchFrames(run, [&](const EmulatedDisplay& display, int frame) {
        if (HasFailure()) return;  // the first wrong frame tells enough
        window.show(display, frame);
        if (frame % kCompareEvery == 0) window.expectExact(display, mode, run.name, frame);
      });
      // spinsong's pictures went mostly as parts or fills (spinkeys' grid
      // changes nearly everywhere).
      const ScreenCounts& counts = screen.counts();
      if (run.program == spinsong) {
        EXPECT_GT(counts.partial + counts.filled, 100u) << run.name << ", " << scaleModeName(mode);
      }
      // Whole factors at 1280 x 960 (and in the whole mode everywhere) are
      // filled where few pixels change.
      if (mode != ScaleMode::kSmooth && run.arguments.size() == 1 && run.keys.empty()) {
        EXPECT_GT(counts.filled, 10u) << run.name << ", " << scaleModeName(mode);
      }
      screen.close();
      if (HasFailure()) return;
    }
  }
}

// A point erased by fills is gone from the window though the image still
// holds it: when a picture of too many changes goes as an image again, none
// of what the image held before the fills shows.
TEST_F(XWindowPresentation, PixelsLeftBehindByFillsNeverShow) {
  SdlScreen screen(ScaleMode::kSharp, 64);
  std::string error;
  ASSERT_TRUE(screen.open("fills", false, 0, error)) << error;
  ReadBackWindow window(screen);
  ASSERT_TRUE(window.ready());
  EmulatedDisplay display;
  display.setMode(12, 0, 0);
  const auto plot = [&](int x, int y, Int16 colour) {
    display.drawArc(static_cast<Single>(x), static_cast<Single>(y), 0, 0, 0, colour);
  };
  // Two points of one block, on rows of their own; 1280 x 960 first.
  plot(100, 100, 3);
  plot(100, 102, 3);
  window.show(display, 60);
  plot(100, 100, 0);
  window.show(display, 61);
  window.expectExact(display, ScaleMode::kSharp, "erased by fills", 1);
  // The other point's colour changes, and too many points are drawn.
  display.setPaletteEntry(3, 0x3F0000);
  for (int i = 0; i < 100; ++i) plot(16 * (i % 40), 200 + 16 * (i / 40), 5);
  window.show(display, 62);
  window.expectExact(display, ScaleMode::kSharp, "too many changes", 2);
  EXPECT_EQ(screen.counts().filled, 1u);
}

// A window of another client on a virtual X server, as the daemon's window
// is to the program: made, mapped and resized through a connection of the
// test's own, and read back through it.
class ForeignWindowPresentation : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    std::string error;
    // "+backed": the window has backing store Always, as the daemon's has.
    std::string screen = GetParam();
    const bool backed = screen.ends_with("+backed");
    if (backed) screen.resize(screen.size() - std::string("+backed").size());
    const bool depth24 = screen.ends_with("x24");
    // Other depths only where this Xvfb offers them.
    if (!server_.start(error, screen.c_str()) && !depth24) {
      GTEST_SKIP() << GetParam() << ": " << error;
    }
    ASSERT_FALSE(server_.name().empty()) << error;
    setenv("DISPLAY", server_.name().c_str(), 1);
    owner_ = XOpenDisplay(server_.name().c_str());
    ASSERT_NE(owner_, nullptr);
    window_ = XCreateSimpleWindow(owner_, DefaultRootWindow(owner_), 0, 0, 1920, 1080, 0, 0, 0);
    if (backed) {
      XSetWindowAttributes attributes{};
      attributes.backing_store = Always;
      XChangeWindowAttributes(owner_, window_, CWBackingStore, &attributes);
    }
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

  void expectExact(const EmulatedDisplay& display, ScaleMode mode, const std::string& what) {
    XImage* image = XGetImage(owner_, window_, 0, 0, static_cast<unsigned>(width_),
                              static_cast<unsigned>(height_), AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr) << what;
    expectation_.expectShows(*image, width_, height_, mode, display, what);
    XDestroyImage(image);
  }

  ::Display* owner_ = nullptr;
  Window window_ = 0;
  int width_ = 1920, height_ = 1080;

 private:
  VirtualX server_;
  WindowExpectation expectation_;
};

TEST_P(ForeignWindowPresentation, EveryFrameOfSpinsongReadBackIsExact) {
  const ProgramRun runs[] = {{"spinsong -i", spinsong, {"-i"}, {}, 130},
                             {"spinsong -i -s", spinsong, {"-i", "-s"}, {}, 130}};
  for (const ScaleMode mode : kModes) {
    for (const ProgramRun& run : runs) {
      XWindowScreen screen(mode, 1000);
      std::string error;
      ASSERT_TRUE(screen.open(ForeignWindowTarget{false, window_}, error)) << error;
      std::uint64_t filledBefore = 0;
      watchFrames(run, [&](const EmulatedDisplay& display, int frame) {
        if (HasFailure()) return;  // the first wrong frame tells enough
        for (const SizeFrom& size : kSizes) {
          if (size.frame == frame) resize(screen, size.width, size.height);
        }
        screen.pump(0);
        screen.show(display);
        const std::uint64_t filled = screen.counts().filled;
        const char* way = filled != filledBefore ? "filled" : "as images";
        filledBefore = filled;
        if (frame % kCompareEvery != 0) return;
        screen.waitUntilDrawn();
        expectExact(display, mode,
                    std::string(run.name) + ", frame " + std::to_string(frame) + ", " + way);
      });
      EXPECT_EQ(screen.shownArea(), expectedArea(mode, width_, height_));
      const ScreenCounts& counts = screen.counts();
      // Most pictures went as parts or fills; fills where whole factors
      // are (at 1280 x 960, and everywhere in the whole mode).
      EXPECT_GT(counts.partial + counts.filled, 100u) << run.name << ", " << scaleModeName(mode);
      if (mode != ScaleMode::kSmooth && run.arguments.size() == 1) {
        EXPECT_GT(counts.filled, 10u) << run.name << ", " << scaleModeName(mode);
      }
      screen.close();
      if (HasFailure()) return;
    }
  }
}

// The 24-bit visual, 5-6-5 and 10 bits a channel; and windows with
// backing store, whose parts are put joined into larger boxes.
INSTANTIATE_TEST_SUITE_P(Depths, ForeignWindowPresentation,
                         ::testing::Values("3840x2160x24", "3840x2160x16", "3840x2160x30",
                                           "3840x2160x24+backed", "3840x2160x16+backed"));

// However large the window, the picture is drawn at a bounded size in its
// middle and the margins grow.
TEST_P(ForeignWindowPresentation, AHugeWindowGetsABoundedPicture) {
  XWindowScreen screen(ScaleMode::kSharp);
  std::string error;
  ASSERT_TRUE(screen.open(ForeignWindowTarget{false, window_}, error)) << error;
  resize(screen, 32767, 32767);
  EmulatedDisplay display;
  display.setMode(12, 0, 0);
  display.drawArc(320, 240, 0, 0, 0, 3);
  screen.show(display);
  // 3840 x 2880 in the middle of 32767 x 32767.
  EXPECT_EQ(screen.shownArea(), (FitRect{(32767 - 3840) / 2, (32767 - 2880) / 2, 3840, 2880}));
  EXPECT_EQ(screen.counts().shown, 1u);
  resize(screen, 1366, 768);
  screen.show(display);
  screen.waitUntilDrawn();
  width_ = 1366;
  height_ = 768;
  expectExact(display, ScaleMode::kSharp, "after the huge size");
}

}  // namespace
}  // namespace spin::test
