// The calls from the web host into its page. The page's script (Module.page)
// keeps the canvas, the Web Audio graph and the events; the waits yield to
// the browser through Asyncify and come back on the program's stack.
#pragma once

#include <cstdint>
#include <string>

namespace spin::page {

// Whether the page wants RGBA pixels rather than indices and a palette.
bool wantsRgba();
// Copies rows [top, bottom) of a width x height picture to the canvas:
// indices (palette: 16 RGBA colours, newColours when one changed) or RGBA.
void draw(const std::uint8_t* pixels, const std::uint8_t* palette, bool newColours, int width,
          int height, int top, int bottom);
// Yields until the browser's next animation frame.
void waitForFrame();
// Yields for about ms milliseconds (timers of the browser).
void sleepFor(int ms);
// Seconds on the page's steady clock.
double nowSeconds();
// A square wave of frequency Hz from start to end (seconds of nowSeconds);
// dropped while the page has no running audio.
void playTone(int frequency, double start, double end);
void hushTones();
// The handle the page passes back with key events and stop requests.
void attachHost(void* host);
// The run ended with status; text is the text screen when it ended there.
void reportEnd(int status, const std::string& text, bool textMode);
// A setting the page cannot run with; shown on the page and the console.
void reportError(const std::string& message);

}  // namespace spin::page
