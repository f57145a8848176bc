/*
 * Checks which rows of an emulated screen CanvasPicture reports as changed, and what its pixels
 * and palette then hold. Each update compares the screen with what the same picture saw at its
 * previous update, so the order of drawing and updating decides every expected band. A band runs
 * from its first changed row to one past its last. Pixels are given either as attribute numbers,
 * one byte each, or as four colour bytes, and a palette change affects the two forms differently.
 */
#include "hosts/web/canvas_picture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace spin {
namespace {

using Form = CanvasPicture::Form;

// One point of attribute `colour` at pixel (x, y), drawn with an arc of
// radius 0 around it in the pixel window.
void plot(EmulatedDisplay& display, int x, int y, Int16 colour) {
  display.drawArc(static_cast<Single>(x), static_cast<Single>(y), 0, 0, 0, colour);
}

// Has the byte order of an RGBA pixel in memory, so that rgbaAt can copy four bytes straight over
// it.
struct Pixel {
  std::uint8_t r, g, b, a;
};

Pixel rgbaAt(const CanvasPicture& picture, int x, int y) {
  Pixel p{};
  // Valid only after an update with Form::kRgba. Rows are 640 pixels without padding: (10, 100)
  // starts at byte (100 * 640 + 10) * 4 = 256040.
  std::memcpy(&p, picture.pixels() + (static_cast<std::size_t>(y) * 640 + x) * 4, 4);
  return p;
}

TEST(CanvasPicture, FirstFrameGivesEveryRowThenOnlyTheRowsThatChanged) {
  for (const Form form : {Form::kIndices, Form::kRgba}) {
    EmulatedDisplay display;
    display.setMode(12, 0, 0);
    CanvasPicture picture;
    CanvasPicture::Band band = picture.update(display, form);
    EXPECT_EQ(band.top, 0);
    EXPECT_EQ(band.bottom, 480);
    EXPECT_TRUE(picture.paletteChanged());
    // Nothing was drawn in between, so the band is empty; this second update also clears the
    // palette flag.
    EXPECT_TRUE(picture.update(display, form).empty());
    EXPECT_FALSE(picture.paletteChanged());

    plot(display, 10, 100, 4);
    plot(display, 600, 140, 4);
    band = picture.update(display, form);
    EXPECT_EQ(band.top, 100);
    // A single band spans both points, including the untouched rows between them; the last changed
    // row is 140, so bottom is 141.
    EXPECT_EQ(band.bottom, 141);
    if (form == Form::kIndices) {
      EXPECT_EQ(picture.pixels()[100 * 640 + 10], 4);
    } else {
      // Attribute 4 of the default palette: red 42 of 63, shown as 170.
      const Pixel p = rgbaAt(picture, 10, 100);
      // 42 * 255 / 63 = 170.
      EXPECT_EQ(p.r, 170);
      EXPECT_EQ(p.g, 0);
      EXPECT_EQ(p.b, 0);
      EXPECT_EQ(p.a, 255);
    }
  }
}

TEST(CanvasPicture, ANewColourRewritesOnlyTheRowsShowingItWhenPixelsAreGivenAsRgba) {
  EmulatedDisplay display;
  display.setMode(12, 0, 0);
  plot(display, 5, 20, 2);
  plot(display, 635, 300, 3);
  // Each picture remembers the screen for itself, so updating one doesn't use up the changes the
  // other has yet to report.
  CanvasPicture indices, rgba;
  indices.update(display, Form::kIndices);
  rgba.update(display, Form::kRgba);

  // Red is in the low byte and green in the next, each from 0 to 63.
  display.setPaletteEntry(3, 63 + 256 * 63);  // yellow
  const CanvasPicture::Band byIndex = indices.update(display, Form::kIndices);
  EXPECT_TRUE(byIndex.empty()) << "the page looks the new colour up itself";
  EXPECT_TRUE(indices.paletteChanged());
  EXPECT_EQ(indices.palette()[3 * 4 + 0], 255);
  EXPECT_EQ(indices.palette()[3 * 4 + 1], 255);
  EXPECT_EQ(indices.palette()[3 * 4 + 2], 0);

  const CanvasPicture::Band byColour = rgba.update(display, Form::kRgba);
  // Only row 300 shows attribute 3; the point in row 20 has attribute 2 and keeps its colour.
  EXPECT_EQ(byColour.top, 300);
  EXPECT_EQ(byColour.bottom, 301);
  const Pixel p = rgbaAt(rgba, 635, 300);
  EXPECT_EQ(p.r, 255);
  EXPECT_EQ(p.g, 255);
  EXPECT_EQ(p.b, 0);
}

TEST(CanvasPicture, ANewModeOrFormGivesEveryRowAgain) {
  EmulatedDisplay display;
  display.setMode(12, 0, 0);
  CanvasPicture picture;
  picture.update(display, Form::kIndices);
  display.setMode(9, 1, 0);
  CanvasPicture::Band band = picture.update(display, Form::kIndices);
  EXPECT_EQ(band.bottom, 350);
  EXPECT_EQ(picture.height(), 350);
  // The screen is unchanged, but the pixels kept so far are in the other form, so every row must
  // be written again.
  band = picture.update(display, Form::kRgba);
  EXPECT_EQ(band.top, 0);
  EXPECT_EQ(band.bottom, 350);
  display.setMode(0, 0, 0);
  band = picture.update(display, Form::kRgba);
  EXPECT_EQ(band.bottom, 400);  // the text mode, drawn with its font
  // Without this the next update would find nothing changed and give an empty band.
  picture.forget();
  EXPECT_EQ(picture.update(display, Form::kRgba).bottom, 400);
}

}  // namespace
}  // namespace spin
