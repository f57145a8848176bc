/*
 * Opens the Win32 windows for the emulated screen, draws its pictures in them and turns their
 * messages into keys, repaints and the end of the program. open() comes first: it fills windows_
 * and pictures_, which run in parallel, so one index means one window and its picture. pump() then
 * dispatches messages, which reach handle() through procedure(), while show() brings each new
 * picture to the windows. The handlers only note an end in ended_; pump() turns it into
 * ProgramExit, and show() draws nothing from then on.
 */
#include "hosts/win32/win32_screen.h"

#include <cstdlib>

#include "hosts/screen/screen_fit.h"
#include "hosts/win32/console_interrupt.h"
#include "hosts/win32/win32_keys.h"
#include "machine/display/screen_size.h"
#include "services/errors.h"

namespace spin {
namespace {

constexpr const wchar_t* kWindowClass = L"spinrings";
// How far the mouse must move before a screen saver ends: some systems
// report a small movement when the window appears.
constexpr int kMouseSlack = 4;

// Call it right after the call that failed, as a later Win32 call may replace the error number.
std::string lastErrorText(const char* what) {
  return std::string(what) + " (error " + std::to_string(GetLastError()) + ")";
}

// rects is the address of the caller's vector, sent through EnumDisplayMonitors as a number. TRUE
// asks for the next monitor; FALSE would end the listing here.
BOOL CALLBACK addMonitor(HMONITOR, HDC, LPRECT rect, LPARAM rects) {
  reinterpret_cast<std::vector<RECT>*>(rects)->push_back(*rect);
  return TRUE;
}

// The desktop's coordinates start at the primary monitor's top left corner, so the point 0, 0
// finds it. rcMonitor includes the taskbar's area, which a full screen has to cover.
RECT primaryMonitor() {
  MONITORINFO info = {};
  info.cbSize = sizeof(info);
  GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
  return info.rcMonitor;
}

// A window of 640 x 480 times the whole factor that fits the work area.
RECT defaultWindowRect() {
  // These values stand when the system does not tell the work area.
  RECT work{0, 0, 1024, 768};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int scale = windowScale(work.right - work.left, work.bottom - work.top);
  RECT rect{0, 0, kScreenWidth * scale, kScreenHeight * scale};
  // Grows rect outwards from the client area to the whole frame, which makes left and top
  // negative: only its width and height are used from here on.
  AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, 0);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  // Centres the frame: 1296 wide in a work area of 1920, it starts 312 from the left. One larger
  // than the work area starts at its edge, which keeps the title bar on the screen.
  const int x = work.left + std::max(0L, (work.right - work.left - width) / 2);
  const int y = work.top + std::max(0L, (work.bottom - work.top - height) / 2);
  return RECT{x, y, x + width, y + height};
}

}  // namespace

// When a later window of a saver fails, those already made stay in windows_ until close(), which
// the destructor calls too.
bool Win32Screen::open(const std::wstring& title, std::string& error) {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  // The picture is fitted to the client area, so a change of width or height has to repaint all of
  // the window, not just the strip uncovered.
  windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = &Win32Screen::procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
  windowClass.lpszClassName = kWindowClass;
  if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    error = lastErrorText("no window class");
    return false;
  }
  switch (kind_) {
    case ScreenKind::kWindow:
      windowedRect_ = defaultWindowRect();
      if (!makeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, windowedRect_, nullptr, title, error)) {
        return false;
      }
      break;
    case ScreenKind::kFullScreen:
      // No window came before this one, so Alt+Enter needs a place to go back to.
      windowedRect_ = defaultWindowRect();
      fullScreen_ = true;
      if (!makeWindow(WS_POPUP | WS_VISIBLE, 0, primaryMonitor(), nullptr, title, error)) {
        return false;
      }
      break;
    case ScreenKind::kSaver: {
      std::vector<RECT> monitors;
      EnumDisplayMonitors(nullptr, nullptr, &addMonitor, reinterpret_cast<LPARAM>(&monitors));
      // At least one window has to be made, as windows_.front() is used below.
      if (monitors.empty()) monitors.push_back(primaryMonitor());
      for (const RECT& monitor : monitors) {
        if (!makeWindow(WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST, monitor, nullptr, title, error)) {
          return false;
        }
      }
      ShowCursor(FALSE);
      // ShowCursor counts its calls, so close() must undo this one exactly once.
      cursorHidden_ = true;
      // Where the mouse was when the saver started: moves are measured
      // from there (one move may be all the system reports).
      GetCursorPos(&startMouse_);
      break;
    }
    case ScreenKind::kPreview:
      if (IsWindow(preview_) == 0) {
        error = "the window to preview in is not a window";
        return false;
      }
      // A client rectangle starts at 0, 0, which is also where a child window's coordinates start
      // in its parent. followPreview() compares later sizes with this one.
      GetClientRect(preview_, &previewRect_);
      // No notes to the other program's window: it need not answer them.
      if (!makeWindow(WS_CHILD | WS_VISIBLE, WS_EX_NOPARENTNOTIFY, previewRect_, preview_, title,
                      error)) {
        return false;
      }
      break;
  }
  // A preview must not take the focus from the program it is shown in.
  if (kind_ != ScreenKind::kPreview) {
    SetForegroundWindow(windows_.front());
    SetFocus(windows_.front());
  }
  return true;
}

bool Win32Screen::makeWindow(DWORD style, DWORD extendedStyle, const RECT& rect, HWND parent,
                             const std::wstring& title, std::string& error) {
  // The last argument hands this object to procedure(). Messages already arrive while this call
  // runs, when the window is not in windows_ yet; drawAll() finds no match for it then and draws
  // nothing.
  HWND window = CreateWindowExW(extendedStyle, kWindowClass, title.c_str(), style, rect.left,
                                rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                                nullptr, GetModuleHandleW(nullptr), this);
  if (window == nullptr) {
    error = lastErrorText("no window could be opened");
    return false;
  }
  windows_.push_back(window);
  pictures_.push_back(std::make_unique<DibPicture>(scale_));
  if (kind_ == ScreenKind::kWindow) keepClientSize(window, rect);
  return true;
}

// The frame of a window on a scaled monitor is wider than the one worked
// out before the window existed: the client area is set to the size asked
// for, in the monitor's own pixels.
void Win32Screen::keepClientSize(HWND window, const RECT& frame) {
  // Around an empty client area only the borders and the title bar remain, so taking them off the
  // frame gives the client size asked for.
  RECT wanted{0, 0, 0, 0};
  AdjustWindowRectEx(&wanted, WS_OVERLAPPEDWINDOW, FALSE, 0);
  const int clientWidth = frame.right - frame.left - (wanted.right - wanted.left);
  const int clientHeight = frame.bottom - frame.top - (wanted.bottom - wanted.top);
  RECT client{}, outer{};
  GetClientRect(window, &client);
  GetWindowRect(window, &outer);
  // If 1280 x 960 was asked for and the client area came out as 1274 x 952, the window grows by 6
  // and 8.
  const int extraWidth = clientWidth - client.right, extraHeight = clientHeight - client.bottom;
  if (extraWidth == 0 && extraHeight == 0) return;
  SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left + extraWidth,
               outer.bottom - outer.top + extraHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A second call finds empty lists and does nothing, so the destructor may follow an explicit
// close(). A preview's window may have gone with its parent already, hence the IsWindow test.
void Win32Screen::close() {
  for (HWND window : windows_) {
    if (IsWindow(window) != 0) DestroyWindow(window);
  }
  windows_.clear();
  pictures_.clear();
  if (cursorHidden_) {
    ShowCursor(TRUE);
    cursorHidden_ = false;
  }
}

void Win32Screen::pump(int timeoutMs) {
  if (const int status = consoleInterruptStatus(); status != 0) throw ProgramExit{status};
  if (ended_) throw ProgramExit{0};
  if (timeoutMs > 0) {
    // This wakes only for input that is new since the queue was last looked at, so the loop below
    // has to empty the queue every time.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(timeoutMs), QS_ALLINPUT);
  }
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
    if (message.message == WM_QUIT) ended_ = true;
    // Makes WM_CHAR out of key-downs and posts it to the queue, where this same loop picks it up.
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (kind_ == ScreenKind::kPreview) followPreview();
  // Thrown here and not in handle(), since an exception must not pass through the system code that
  // calls a window procedure.
  if (ended_) throw ProgramExit{0};
}

// Asked at every pump(), because a child window gets no message when its parent changes size.
void Win32Screen::followPreview() {
  if (IsWindow(preview_) == 0 || windows_.empty() || IsWindow(windows_.front()) == 0) {
    ended_ = true;
    return;
  }
  RECT rect{};
  GetClientRect(preview_, &rect);
  if (EqualRect(&rect, &previewRect_) != 0) return;
  previewRect_ = rect;
  MoveWindow(windows_.front(), 0, 0, rect.right, rect.bottom, TRUE);
}

// Each window works out its own changes, but a picture counts once however many windows show it:
// as whole if any window drew all of it, otherwise as partial. Parts are counted for each window.
void Win32Screen::show(const EmulatedDisplay& display) {
  if (ended_) return;
  bool whole = false, parts = false;
  for (std::size_t i = 0; i < windows_.size(); ++i) {
    RECT client{};
    GetClientRect(windows_[i], &client);
    DibPicture& picture = *pictures_[i];
    const DibPicture::Change change = picture.update(display, client.right, client.bottom);
    if (change == DibPicture::Change::kNothing) continue;
    HDC dc = GetDC(windows_[i]);
    if (change == DibPicture::Change::kWhole) {
      picture.drawAll(dc, client.right, client.bottom);
      whole = true;
    } else {
      picture.drawParts(dc);
      parts = true;
      for (const FitRect& part : picture.parts()) counts_.countPart(part.w, part.h);
    }
    ReleaseDC(windows_[i], dc);
  }
  if (whole) {
    counts_.countWhole();
  } else if (parts) {
    counts_.countPartial();
  }
}

// WM_PAINT brings no display along, so this draws again what the window's picture holds from its
// last update.
void Win32Screen::drawAll(HWND window, HDC dc) {
  RECT client{};
  GetClientRect(window, &client);
  for (std::size_t i = 0; i < windows_.size(); ++i) {
    if (windows_[i] == window) pictures_[i]->drawAll(dc, client.right, client.bottom);
  }
}

int Win32Screen::refreshRate() const {
  DEVMODEW mode = {};
  mode.dmSize = sizeof(mode);
  if (EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode) == 0) return 0;
  // 0 and 1 stand for the hardware's default rate.
  return mode.dmDisplayFrequency > 1 ? static_cast<int>(mode.dmDisplayFrequency) : 0;
}

// WM_NCCREATE carries the pointer given to CreateWindowExW, which is kept in the window's user
// data. Messages that come before it, such as WM_GETMINMAXINFO, find no object and get the default
// handling.
LRESULT CALLBACK Win32Screen::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  auto* self = reinterpret_cast<Win32Screen*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return self->handle(window, message, wParam, lParam);
}

// A case that returns has dealt with the message; one that breaks leaves it to DefWindowProcW.
LRESULT Win32Screen::handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const bool saver = kind_ == ScreenKind::kSaver;
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the picture and its margins cover the whole window
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // BeginPaint also marks the window as painted; without it WM_PAINT would keep coming.
      HDC dc = BeginPaint(window, &paint);
      drawAll(window, dc);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_DPICHANGED:
      // Moved to a monitor of another scale: the window keeps its size in
      // that monitor's pixels, as Windows suggests (full screens and savers
      // cover their monitor already).
      if (kind_ == ScreenKind::kWindow && !fullScreen_) {
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    // The default handling would destroy the window at once. Here it stays until close(), and
    // pump() ends the program.
    case WM_CLOSE:
      ended_ = true;
      return 0;
    case WM_DESTROY:
      // A preview's window goes with the window it is in.
      if (kind_ == ScreenKind::kPreview) ended_ = true;
      return 0;
    // Keys pressed with Alt come as this message, so Alt+Enter reaches key() from here.
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4 && !saver) break;  // Alt+F4 closes the window
      [[fallthrough]];
    case WM_KEYDOWN:
      key(wParam, lParam);
      return 0;
    case WM_CHAR:
    case WM_SYSCHAR:
      // Enter also sends a WM_CHAR, 0x0D, but key() has pushed it by then: the empty text keeps it
      // from being typed twice.
      if (const std::string text = win32_keys::keyTextOfCharacter(static_cast<unsigned>(wParam));
          !text.empty()) {
        keys_.push(text);
      }
      return 0;
    case WM_MOUSEMOVE:
      if (saver) mouseAt(window, lParam);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (saver) ended_ = true;
      return 0;
    case WM_ACTIVATEAPP:
      // A saver that was active and loses the screen to another program
      // (the lock screen, a task switch) ends, as savers do.
      if (saver && wParam != FALSE) wasActive_ = true;
      if (saver && wParam == FALSE && wasActive_) ended_ = true;
      break;
    case WM_SETCURSOR:
      if (saver) {
        // TRUE stops the default handling, which would put the class's arrow back.
        SetCursor(nullptr);
        return TRUE;
      }
      break;
    // The system uses the low four bits of wParam itself, so they are masked off before comparing.
    case WM_SYSCOMMAND:
      // No window menu from Alt or F10; a running saver is not started again.
      if ((wParam & 0xFFF0) == SC_KEYMENU || (saver && (wParam & 0xFFF0) == SC_SCREENSAVE)) {
        return 0;
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void Win32Screen::key(WPARAM virtualKey, LPARAM flags) {
  // Bit 30 is set when the key was down already. A held key goes on typing, but a held modifier
  // counts once and a held Alt+Enter switches once.
  const bool repeated = (flags & (1L << 30)) != 0;
  const win32_keys::Modifiers modifiers{GetKeyState(VK_MENU) < 0, GetKeyState(VK_CONTROL) < 0};
  const KeyAction action = win32_keys::keyActionOf(static_cast<unsigned>(virtualKey), modifiers);
  switch (action.kind) {
    case KeyAction::kText:
      keys_.push(action.text);
      break;
    case KeyAction::kModifier:
      if (!repeated) keys_.pressModifier();
      break;
    case KeyAction::kToggleFullscreen:
      if (!repeated && (kind_ == ScreenKind::kWindow || kind_ == ScreenKind::kFullScreen)) {
        toggleFullScreen();
      }
      break;
    case KeyAction::kNothing:
      break;
  }
}

void Win32Screen::mouseAt(HWND window, LPARAM position) {
  // The casts to short keep the sign of negative coordinates. Each window has its own origin, so
  // the point is turned into desktop coordinates, as startMouse_ is. From x = 500, 504 is still
  // within the slack and 505 ends the saver.
  POINT point{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
  ClientToScreen(window, &point);
  if (std::abs(point.x - startMouse_.x) > kMouseSlack ||
      std::abs(point.y - startMouse_.y) > kMouseSlack) {
    ended_ = true;
  }
}

void Win32Screen::toggleFullScreen() {
  HWND window = windows_.front();
  if (!fullScreen_) {
    // Saved before the style and size change, for the way back.
    GetWindowRect(window, &windowedRect_);
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
    SetWindowLongPtrW(window, GWL_STYLE, WS_POPUP | WS_VISIBLE);
    const RECT& rect = info.rcMonitor;
    // A new style shows in the frame only after SWP_FRAMECHANGED, so the style is set first.
    SetWindowPos(window, HWND_TOP, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, SWP_FRAMECHANGED);
  } else {
    SetWindowLongPtrW(window, GWL_STYLE, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const RECT& rect = windowedRect_;
    SetWindowPos(window, HWND_TOP, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, SWP_FRAMECHANGED);
  }
  fullScreen_ = !fullScreen_;
  InvalidateRect(window, nullptr, FALSE);
}

}  // namespace spin
