/*
 * Wraps JavaScript bodies, which call the page object or the browser's clock, in plain C++
 * functions. Flags cross as 0 or 1, and strings as pointers that UTF8ToString copies into
 * JavaScript strings during the call, so the C++ string need not outlive it. Only the two waits
 * suspend the program; the other calls return directly.
 */
#include "hosts/web/page_bridge.h"

#include <emscripten.h>

// Each forwards to the page object the script passed to the module.
EM_JS(int, spin_page_wants_rgba, (), { return Module.page.wantsRgba() ? 1 : 0; });
// Both pointers are byte offsets into HEAPU8, the module's memory. The view is passed with each
// draw because memory growth replaces it.
EM_JS(void, spin_page_draw,
      (const std::uint8_t* pixels, const std::uint8_t* palette, int newColours, int width,
       int height, int top, int bottom),
      {
        Module.page.draw(Module.HEAPU8, pixels, palette, newColours != 0, width, height, top,
                         bottom);
      });
// The C++ stack is suspended until the promise settles. Page events can call into the module
// meanwhile, so state they touch may differ afterwards.
EM_ASYNC_JS(void, spin_page_wait_frame, (), { await Module.page.nextFrame(); });
EM_ASYNC_JS(void, spin_page_sleep, (int ms), { await Module.page.sleep(ms); });
// performance.now() counts milliseconds: 1500 becomes 1.5 seconds.
EM_JS(double, spin_page_now, (), { return performance.now() / 1000; });
EM_JS(void, spin_page_play_tone, (int frequency, double start, double end),
      { Module.page.tone(frequency, start, end); });
EM_JS(void, spin_page_hush, (), { Module.page.hush(); });
EM_JS(void, spin_page_attach, (void* host), { Module.page.attach(Module, host); });
EM_JS(void, spin_page_end, (int status, const char* text, int textMode),
      { Module.page.ended(status, UTF8ToString(text), textMode != 0); });
EM_JS(void, spin_page_error, (const char* message), { Module.page.failed(UTF8ToString(message)); });

namespace spin::page {

bool wantsRgba() {
  return spin_page_wants_rgba() != 0;
}
void draw(const std::uint8_t* pixels, const std::uint8_t* palette, bool newColours, int width,
          int height, int top, int bottom) {
  spin_page_draw(pixels, palette, newColours ? 1 : 0, width, height, top, bottom);
}
void waitForFrame() {
  spin_page_wait_frame();
}
void sleepFor(int ms) {
  spin_page_sleep(ms);
}
double nowSeconds() {
  return spin_page_now();
}
void playTone(int frequency, double start, double end) {
  spin_page_play_tone(frequency, start, end);
}
void hushTones() {
  spin_page_hush();
}
void attachHost(void* host) {
  spin_page_attach(host);
}
void reportEnd(int status, const std::string& text, bool textMode) {
  spin_page_end(status, text.c_str(), textMode ? 1 : 0);
}
void reportError(const std::string& message) {
  spin_page_error(message.c_str());
}

}  // namespace spin::page
