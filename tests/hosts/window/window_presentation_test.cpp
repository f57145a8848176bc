// The window shows, frame after frame, exactly what a full conversion of
// the emulated screen gives, though only the changed parts are written,
// or, on two frames in three, only the changed pixels filled in.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "hosts/program_frames.h"
#include "hosts/screen/change_tracker.h"
#include "hosts/screen/picture_expectations.h"
#include "hosts/screen/picture_writer.h"
#include "hosts/screen/presentation_policy.h"
#include "hosts/screen/screen_fit.h"

namespace spin::test {
namespace {

// The window as SdlScreen drives it, on a buffer of its own; resized now
// and then.
class ShownWindow {
 public:
  ShownWindow() { runs_.reserve(4096); }
  void show(const EmulatedDisplay& display, int frame) {
    // A new size every 100 frames: twice, once, three times 640 x 480.
    static constexpr int kSizes[][2] = {{1280, 960}, {640, 480}, {1920, 1440}};
    const auto& size = kSizes[frame / 100 % 3];
    const ScreenFit fit = fitScreen(size[0], size[1], display.width(), display.height());
    ASSERT_TRUE(!fit.smooth || fit.blendRows);
    const bool all = !(fit == fit_);
    if (all) {
      fit_ = fit;
      pitch_ = fit.area.w + 5;  // rows wider than the picture, as windows have
      pixels_.assign(static_cast<std::size_t>(pitch_) * fit.area.h, 0xDEADBEEFu);
    }
    const auto palette = display.shownPalette();
    std::array<std::uint32_t, 16> colours{};
    for (std::size_t i = 0; i < 16; ++i) {
      colours[i] = 0xFF000000u | std::uint32_t{palette[i].r} << 16 |
                   std::uint32_t{palette[i].g} << 8 | palette[i].b;
    }
    const bool collected = changes_.collect(display, colours, all);
    Presentation presentation = policy_.decide(collected, changes_, frame % 3 != 0 && !fit.smooth);
    if (presentation == Presentation::kNothing) {
      ++unchanged;
      return;
    }
    writer_.startPicture(colours, policy_.keep());
    if (display.isTextMode()) display.renderIndices(indices_);
    const IndexPicture picture{display.isTextMode() ? indices_.data() : display.shownPixels(),
                               display.width(), display.height()};
    if (presentation == Presentation::kFills) {
      runs_.clear();
      if (writer_.collectChanged(picture, changes_.blocks(), runs_)) {
        fill(colours);
        writer_.takeChanged(picture, changes_.blocks());
        ++filled;
        return;
      }
      presentation = policy_.fillsRefused();
    }
    auto* out = reinterpret_cast<std::uint8_t*>(pixels_.data());
    const auto write = [&](const FitRect& part) {
      return fit.blendRows
                 ? writer_.writeBlended(picture, part, fit.scaleX, fit.area.h, out, pitch_ * 4)
                 : writer_.writeScaled(picture, part, fit.scaleX, fit.scaleY, out, pitch_ * 4);
    };
    if (presentation == Presentation::kWhole) {
      write(picture.whole());
      ++whole;
    } else {
      for (const FitRect& part : policy_.rects(changes_)) write(part);
      ++partial;
    }
  }

  // Every pixel against the display's own colours, scaled or mixed.
  void expectExact(const EmulatedDisplay& display, const char* name, int frame) {
    display.renderRgb(rgb_);
    const int height = display.height();
    expected_.resize(static_cast<std::size_t>(fit_.area.w));
    for (int y = 0; y < fit_.area.h; ++y) {
      const RowMix mix = fit_.blendRows ? rowMix(y, fit_.area.h, height) : RowMix{y / fit_.scaleY};
      const bool mixed = mix.weight < 256 && mix.first + 1 < height;
      for (int x = 0; x < 640; ++x) {
        const auto at = [&](int row) {
          return 0xFF000000u | rgb_[static_cast<std::size_t>(row * 640 + x)];
        };
        const std::uint32_t pixel =
            mixed ? expectedMix(at(mix.first), at(mix.first + 1), mix.weight) : at(mix.first);
        for (int copy = 0; copy < fit_.scaleX; ++copy) {
          expected_[static_cast<std::size_t>(x * fit_.scaleX + copy)] = pixel;
        }
      }
      const std::uint32_t* shown = pixels_.data() + static_cast<std::size_t>(y * pitch_);
      if (std::equal(expected_.begin(), expected_.end(), shown)) continue;
      const auto wrong = std::mismatch(expected_.begin(), expected_.end(), shown);
      FAIL() << name << ", frame " << frame << ": pixel " << (wrong.first - expected_.begin())
             << "," << y << " shows " << std::hex << *wrong.second << ", expected " << *wrong.first;
    }
  }

  int whole = 0, partial = 0, unchanged = 0, filled = 0;

 private:
  // Each run's rectangle of window pixels in its colour, as X fills it.
  void fill(const std::array<std::uint32_t, 16>& colours) {
    for (const IndexRun& run : runs_) {
      for (int y = run.y * fit_.scaleY; y < (run.y + run.h) * fit_.scaleY; ++y) {
        std::uint32_t* row = pixels_.data() + static_cast<std::size_t>(y * pitch_);
        std::fill(row + run.x * fit_.scaleX, row + (run.x + run.w) * fit_.scaleX,
                  colours[run.index]);
      }
    }
  }

  ScreenFit fit_{{-1, -1, -1, -1}};
  int pitch_ = 0;
  std::vector<std::uint32_t> pixels_, rgb_, expected_;
  std::vector<std::uint8_t> indices_;
  ChangeTracker changes_;
  PresentationPolicy policy_;
  PictureWriter writer_;
  std::vector<IndexRun> runs_;
};

TEST(WindowPresentation, EveryFrameOfEveryProgramIsExact) {
  for (const ProgramRun& run : programRuns()) {
    ShownWindow window;
    watchFrames(run, [&](const EmulatedDisplay& display, int frame) {
      if (HasFailure()) return;  // the first wrong frame tells enough
      window.show(display, frame);
      window.expectExact(display, run.name, frame);
    });
    if (HasFailure()) return;
    // Every run had frames drawn by their changed parts alone (a grid of
    // rings changes too much of the picture once it is full), and those of
    // whole factors (not the pages of 640 x 350) by their changed pixels.
    EXPECT_GT(window.partial, 25) << run.name;
    if (std::string(run.name) != "spinsong -i -s") {
      EXPECT_GT(window.filled, 15) << run.name;
    }
  }
}

}  // namespace
}  // namespace spin::test
