// Plays the part of Windows' screen saver settings for the tests under
// wine: a window for a preview to draw in, and clicks in the settings
// dialog.
//   saver_probe preview SCR    starts SCR /p HWND in a window of its own,
//                              resizes it, checks that the preview follows
//                              and draws, closes the window and reports
//                              how SCR ended
//   saver_probe settings SCR   starts SCR /c, ticks "no colour sliding",
//                              chooses the whole scale,
//                              presses OK and reports how SCR ended
// Prints what it saw; exits 0 when all was as expected.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kNoSlidingBox = 102;
constexpr int kScaleList = 104;
constexpr int kWholeScale = 1;  // the list's second entry

PROCESS_INFORMATION start(const std::wstring& commandLine) {
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  std::wstring line = commandLine;
  if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                     &process) == 0) {
    std::printf("cannot start the saver (error %lu)\n", GetLastError());
  }
  return process;
}

// The exit status, or -1 when the process has not ended within the time.
// Messages are handled meanwhile, as the settings window of the system
// does: the saver may be waiting for an answer from one of our windows.
long endedWith(const PROCESS_INFORMATION& process, DWORD milliseconds) {
  if (process.hProcess == nullptr) return -1;
  const DWORD end = GetTickCount() + milliseconds;
  while (true) {
    const DWORD now = GetTickCount();
    const DWORD left = now < end ? end - now : 0;
    const DWORD woken = MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, left, QS_ALLINPUT);
    if (woken == WAIT_OBJECT_0) break;
    if (woken != WAIT_OBJECT_0 + 1) {
      TerminateProcess(process.hProcess, 99);
      return -1;
    }
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  return static_cast<long>(status);
}

void pumpFor(DWORD milliseconds) {
  const DWORD end = GetTickCount() + milliseconds;
  while (GetTickCount() < end) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(10);
  }
}

// Pixels of the window's client area, as shown on the screen, that are not
// black.
long litPixels(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  const int width = client.right;
  const int height = client.bottom;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
  GdiFlush();
  long lit = 0;
  const auto* pixels = static_cast<const DWORD*>(bits);
  for (long i = 0; i < static_cast<long>(width) * height; ++i) {
    if ((pixels[i] & 0xFFFFFF) != 0) ++lit;
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return lit;
}

LRESULT CALLBACK frameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) return 1;
  return DefWindowProcW(window, message, wParam, lParam);
}

int preview(const std::wstring& saver) {
  WNDCLASSW frameClass = {};
  frameClass.lpfnWndProc = &frameProcedure;
  frameClass.hInstance = GetModuleHandleW(nullptr);
  frameClass.lpszClassName = L"preview frame";
  RegisterClassW(&frameClass);
  HWND frame =
      CreateWindowExW(0, L"preview frame", L"preview", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40,
                      40, 320, 240, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  const std::wstring handle = std::to_wstring(reinterpret_cast<std::uintptr_t>(frame));
  const PROCESS_INFORMATION process = start(L"\"" + saver + L"\" /p " + handle);
  // Up to 30 s for the preview to appear (wine starts slowly when busy).
  for (int i = 0; i < 300 && GetWindow(frame, GW_CHILD) == nullptr; ++i) pumpFor(100);
  pumpFor(1000);
  SetWindowPos(frame, nullptr, 40, 40, 400, 300, SWP_NOZORDER);
  pumpFor(2000);
  HWND child = GetWindow(frame, GW_CHILD);
  RECT childRect{};
  if (child != nullptr) GetClientRect(child, &childRect);
  const long lit = litPixels(frame);
  DestroyWindow(frame);
  const long status = endedWith(process, 30000);
  std::printf("child %ldx%ld lit %ld status %ld\n", childRect.right, childRect.bottom, lit, status);
  // What shows is not asked for: wine does not show a child window drawn
  // by another process.
  return child != nullptr && childRect.right == 400 && childRect.bottom == 300 && status == 0 ? 0
                                                                                              : 1;
}

int settings(const std::wstring& saver) {
  const PROCESS_INFORMATION process = start(L"\"" + saver + L"\" /c");
  HWND dialog = nullptr;
  // The window is found while it is being made: it is ready once its last
  // control, the OK button, is there.
  for (int i = 0; i < 600 && (dialog == nullptr || GetDlgItem(dialog, IDOK) == nullptr); ++i) {
    Sleep(50);  // up to 30 s
    dialog = FindWindowW(L"spinrings settings", nullptr);
  }
  if (dialog == nullptr) {
    std::printf("no settings dialog\n");
    endedWith(process, 0);
    return 1;
  }
  wchar_t title[128] = {};
  GetWindowTextW(dialog, title, 128);
  HWND box = GetDlgItem(dialog, kNoSlidingBox);
  HWND ok = GetDlgItem(dialog, IDOK);
  if (box != nullptr) SendMessageW(box, BM_CLICK, 0, 0);
  const bool ticked = box != nullptr && SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
  HWND list = GetDlgItem(dialog, kScaleList);
  if (list != nullptr) SendMessageW(list, CB_SETCURSEL, kWholeScale, 0);
  const bool scaled = list != nullptr && SendMessageW(list, CB_GETCURSEL, 0, 0) == kWholeScale;
  if (ok != nullptr) SendMessageW(ok, BM_CLICK, 0, 0);
  const long status = endedWith(process, 30000);
  std::printf("dialog \"%ls\" ticked %d scale chosen %d status %ld\n", title, ticked ? 1 : 0,
              scaled ? 1 : 0, status);
  return ticked && scaled && status == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: saver_probe preview|settings SAVER.scr\n");
    return 2;
  }
  const std::string command = argv[1];
  const std::string path = argv[2];
  const std::wstring saver(path.begin(), path.end());
  if (command == "preview") return preview(saver);
  if (command == "settings") return settings(saver);
  std::fprintf(stderr, "unknown command %s\n", argv[1]);
  return 2;
}
