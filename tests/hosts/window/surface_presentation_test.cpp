// The window without X11 (SDL's offscreen driver stands in for any other):
// its own pixels, read back after every frame of spinsong in each scale
// mode, hold exactly a full conversion of the emulated screen through the
// mode's scale, margins black, through colour slides, -s pages and resizes
// to sizes of no whole factor.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "hosts/program_frames.h"
#include "hosts/screen/change_tracker.h"
#include "hosts/screen/full_conversion.h"
#include "hosts/screen/picture_writer.h"
#include "hosts/screen/screen_fit.h"
#include "hosts/window/sdl_screen.h"

namespace spin::test {
namespace {

FitRect expectedArea(ScaleMode mode, int width, int height) {
  const int factor = std::min(width / 640, height / 480);
  if (mode != ScaleMode::kWhole || factor < 1) return letterbox(width, height);
  return {(width - 640 * factor) / 2, (height - 480 * factor) / 2, 640 * factor, 480 * factor};
}

class SurfacePresentation : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_Quit(); }

  // Every pixel of the window's surface; the first wrong one is reported.
  void expectExact(SDL_Window* window, ScaleMode mode, const EmulatedDisplay& display,
                   const std::string& what) {
    const SDL_Surface* surface = SDL_GetWindowSurface(window);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->format->BytesPerPixel, 4);
    const FitRect area = expectedArea(mode, surface->w, surface->h);
    const IndexPicture picture = indexPictureOf(display, indices_);
    const auto palette = display.shownPalette();
    const auto colours = packedColours(palette);
    conversion_.prepare(mode, picture.height, area.w, area.h);
    for (int y = 0; y < surface->h; ++y) {
      const auto* row =
          reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * surface->pitch);
      for (int x = 0; x < surface->w; ++x) {
        const bool inArea =
            x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
        const std::uint32_t rgb =
            inArea ? conversion_.pixel(picture.indices, colours, x - area.x, y - area.y) : 0;
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(row[x], surface->format, &r, &g, &b);
        const std::uint32_t shown = std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
        if (shown == rgb) continue;
        ADD_FAILURE() << what << " (" << surface->w << " x " << surface->h << ", "
                      << scaleModeName(mode) << "): pixel " << x << "," << y << " shows "
                      << std::hex << shown << ", expected " << rgb;
        return;
      }
    }
  }

 private:
  std::vector<std::uint8_t> indices_;
  FullConversion conversion_;
};

TEST_F(SurfacePresentation, EveryFrameIsAFullConversion) {
#ifdef __SANITIZE_ADDRESS__
  // SDL's offscreen driver loads graphics libraries that leak what they
  // allocate, and a full conversion of every frame takes minutes there: the
  // plain build runs this test.
  GTEST_SKIP() << "not under the sanitizers";
#endif
  struct SizeFrom {
    int frame, width, height;
  };
  constexpr SizeFrom kSizes[] = {{0, 1366, 768}, {40, 1000, 1000}, {80, 1920, 1080}};
  const ProgramRun runs[] = {{"spinsong -i", spinsong, {"-i"}, {}, 110},
                             {"spinsong -i -s", spinsong, {"-i", "-s"}, {}, 110}};
  for (const ScaleMode mode : {ScaleMode::kSharp, ScaleMode::kSmooth, ScaleMode::kWhole}) {
    for (const ProgramRun& run : runs) {
      SdlScreen screen(mode);
      std::string error;
      ASSERT_TRUE(screen.open(run.name, false, 0, error)) << error;
      watchFrames(run, [&](const EmulatedDisplay& display, int frame) {
        if (HasFailure()) return;
        for (const SizeFrom& size : kSizes) {
          if (size.frame != frame) continue;
          SDL_SetWindowSize(screen.window(), size.width, size.height);
          screen.markDirty();
        }
        screen.show(display);
        if (frame == 100) {
          EXPECT_EQ(SDL_GetWindowSurface(screen.window())->w, 1920);
        }
        expectExact(screen.window(), mode, display,
                    std::string(run.name) + ", frame " + std::to_string(frame));
      });
      // Most pictures handed on as their changed parts.
      EXPECT_GT(screen.counts().partial, 80u) << run.name << ", " << scaleModeName(mode);
      screen.close();
      if (HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace spin::test
