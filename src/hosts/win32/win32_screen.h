// The windows the Win32 host shows the emulated screen in, and their
// messages: a window on the desktop (Alt+Enter: full screen), the whole
// screen, the screen saver's full screen on every monitor (a clear mouse
// movement or a click ends it) or a preview inside another program's
// window (following its size, ending when it goes).
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "hosts/live/live_keyboard.h"
#include "hosts/screen/scale_mode.h"
#include "hosts/screen/screen.h"
#include "hosts/win32/dib_picture.h"
#include "machine/display/emulated_display.h"

namespace spin {

enum class ScreenKind { kWindow, kFullScreen, kSaver, kPreview };

class Win32Screen final : public Screen {
 public:
  // preview: the window to draw in, for kPreview; scale: how the picture
  // fills each window.
  Win32Screen(LiveKeyboard& keys, ScreenKind kind, HWND preview, ScaleMode scale)
      : keys_(keys), kind_(kind), preview_(preview), scale_(scale) {}
  ~Win32Screen() override { close(); }
  Win32Screen(const Win32Screen&) = delete;
  Win32Screen& operator=(const Win32Screen&) = delete;

  // False with a reason when no window opens.
  bool open(const std::wstring& title, std::string& error);
  void close();
  // Handles the pending messages, first waiting up to timeoutMs for one.
  // Throws ProgramExit{0} once the window was closed (or the saver ended).
  void pump(int timeoutMs);
  // The windows were closed: nothing may be drawn any more.
  bool closed() const { return ended_; }
  void show(const EmulatedDisplay& display) override;
  const ScreenCounts& counts() const override { return counts_; }
  // The refresh rate of the main window's monitor, 0 when unknown.
  int refreshRate() const;

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  bool makeWindow(DWORD style, DWORD extendedStyle, const RECT& rect, HWND parent,
                  const std::wstring& title, std::string& error);
  void key(WPARAM virtualKey, LPARAM flags);
  void mouseAt(HWND window, LPARAM position);
  void toggleFullScreen();
  void followPreview();
  void keepClientSize(HWND window, const RECT& frame);
  void drawAll(HWND window, HDC dc);

  LiveKeyboard& keys_;
  ScreenKind kind_;
  HWND preview_;
  std::vector<HWND> windows_;
  ScaleMode scale_;
  // One picture a window, as each has its own size.
  std::vector<std::unique_ptr<DibPicture>> pictures_;
  ScreenCounts counts_;
  bool ended_ = false;
  bool cursorHidden_ = false;
  bool wasActive_ = false;
  POINT startMouse_{};
  bool fullScreen_ = false;
  RECT windowedRect_{};
  RECT previewRect_{};
};

}  // namespace spin
