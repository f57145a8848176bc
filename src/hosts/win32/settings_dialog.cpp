/*
 * Shows a small modal window built from plain controls and runs its own message loop until that
 * window is destroyed. The saved choices are loaded into a Dialog, whose address travels through
 * CreateWindowExW to the window procedure; the procedure builds the controls from it and, on OK,
 * reads them back and saves. Cancel and closing destroy the window without saving. The loop and
 * the procedure share only that Dialog: done ends the loop, and saveFailed tells the caller how
 * the saving went.
 */
#include "hosts/win32/settings_dialog.h"

#include <array>
#include <iterator>
#include <string>

#include "hosts/win32/saver_choices.h"
#include "hosts/win32/saver_registry.h"

namespace spin {
namespace {

constexpr const wchar_t* kDialogClass = L"spinrings settings";
constexpr int kSkipIntroBox = 101;
constexpr int kNoSlidingBox = 102;
constexpr int kMelodyBox = 103;
constexpr int kScaleList = 104;

// The state of one dialog. It lives on the stack of runSettingsDialog and the window keeps a bare
// pointer to it, so it must outlive the window.
struct Dialog {
  std::string programName;
  SaverChoices choices;
  bool melodyOffered = false;
  bool saveFailed = false;
  bool done = false;
  // The program draws at the screen's own pixels (it is DPI aware), so the
  // dialog is laid out in pixels of 96 dpi scaled to the screen's.
  int dpi = 96;
  HFONT font = nullptr;
  // MulDiv rounds to the nearest pixel: at 144 dpi a length of 22 becomes 22 * 144 / 96 = 33.
  int px(int length) const { return MulDiv(length, dpi, 96); }
};

bool checked(HWND dialog, int box) {
  HWND control = GetDlgItem(dialog, box);
  // A box that was never made, such as the melody's where none is offered, counts as not checked.
  return control != nullptr && SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// At 96 dpi: x, y, width and height.
HWND addControl(HWND dialog, const Dialog& state, const wchar_t* kind, const wchar_t* text,
                DWORD style, int id, int x, int y, int width, int height) {
  HWND control = CreateWindowExW(0, kind, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style,
                                 state.px(x), state.px(y), state.px(width), state.px(height),
                                 dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleW(nullptr), nullptr);
  // Controls start with the old system font, so each one is given the dialog's; the font must stay
  // alive as long as they do.
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
  return control;
}

void addCheckBox(HWND dialog, const Dialog& state, const wchar_t* text, int id, int y, bool on) {
  HWND box = addControl(dialog, state, L"BUTTON", text, BS_AUTOCHECKBOX, id, 16, y, 260, 22);
  SendMessageW(box, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

// The scale modes in a list, the saved one (or the default) chosen.
void addScaleList(HWND dialog, const Dialog& state, int y) {
  addControl(dialog, state, L"STATIC", L"Scale:", 0, 0, 16, y + 4, 50, 20);
  HWND list = addControl(dialog, state, L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL, kScaleList,
                         70, y, 120, 120);
  // The list is not sorted, so an entry's index is its index in kScaleChoices, which chosenScale
  // relies on. A saved scale that is empty or unknown leaves 0, the default.
  int chosen = 0;
  for (std::size_t i = 0; i < std::size(kScaleChoices); ++i) {
    const std::wstring name(kScaleChoices[i].begin(), kScaleChoices[i].end());
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    if (kScaleChoices[i] == state.choices.scale) chosen = static_cast<int>(i);
  }
  SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
}

std::string chosenScale(HWND dialog) {
  const LRESULT chosen = SendMessageW(GetDlgItem(dialog, kScaleList), CB_GETCURSEL, 0, 0);
  // With no selection the list answers CB_ERR, which is -1; the empty result stands for the
  // default scale.
  if (chosen < 0 || chosen >= static_cast<LRESULT>(std::size(kScaleChoices))) return {};
  return std::string(kScaleChoices[static_cast<std::size_t>(chosen)]);
}

// The height of the dialog's inside at 96 dpi.
int dialogHeight(bool melodyOffered) {
  // Must follow the steps in build. Without the melody the buttons start at 14 + 28 + 28 + 32 + 10
  // = 112 and end at 138, which leaves 6 below them; the melody's row adds 28.
  return melodyOffered ? 172 : 144;
}

void build(HWND window, const Dialog& state) {
  int y = 14;
  addCheckBox(window, state, L"Skip the intro", kSkipIntroBox, y, state.choices.skipIntro);
  y += 28;
  addCheckBox(window, state, L"No colour sliding", kNoSlidingBox, y, state.choices.noColourSliding);
  y += 28;
  if (state.melodyOffered) {
    addCheckBox(window, state, L"Play the melody", kMelodyBox, y, state.choices.melody);
    y += 28;
  }
  addScaleList(window, state, y);
  y += 32;
  addControl(window, state, L"BUTTON", L"OK", BS_DEFPUSHBUTTON, IDOK, 100, y + 10, 80, 26);
  addControl(window, state, L"BUTTON", L"Cancel", BS_PUSHBUTTON, IDCANCEL, 190, y + 10, 80, 26);
}

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The pointer is stored at WM_NCCREATE, before WM_CREATE needs it to build the controls. The
  // message then goes on to DefWindowProcW, whose answer lets the creation continue.
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  auto* state = reinterpret_cast<Dialog*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Some messages arrive before WM_NCCREATE, when there is no state yet.
  if (state == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      build(window, *state);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        state->choices.skipIntro = checked(window, kSkipIntroBox);
        state->choices.noColourSliding = checked(window, kNoSlidingBox);
        // Where no melody is offered this saves it as off, whatever was loaded.
        state->choices.melody = state->melodyOffered && checked(window, kMelodyBox);
        state->choices.scale = chosenScale(window);
        // The window closes even when saving fails; runSettingsDialog reports the failure after
        // its loop.
        state->saveFailed = !saveChoices(state->programName, state->choices);
        DestroyWindow(window);
      } else if (LOWORD(wParam) == IDCANCEL) {
        DestroyWindow(window);
      }
      return 0;
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      // Clicks sent from elsewhere are handled inside the wait for a
      // message: a posted one ends that wait.
      state->done = true;
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

bool runSettingsDialog(const std::string& programName, bool melodyOffered, HWND owner,
                       std::string& error) {
  Dialog state;
  state.programName = programName;
  state.choices = loadChoices(programName);
  state.melodyOffered = melodyOffered;
  HDC screen = GetDC(nullptr);
  state.dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  // The system's message font, at the screen's scale.
  NONCLIENTMETRICSW metrics = {};
  // Windows reads cbSize to tell which layout of the structure it is given, so it must be set
  // before the call.
  metrics.cbSize = sizeof(metrics);
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0) != 0) {
    state.font = CreateFontIndirectW(&metrics.lfMessageFont);
  }
  // Only a font created here may be deleted at the end; the stock font belongs to the system.
  const bool ownFont = state.font != nullptr;
  if (!ownFont) state.font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));

  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = &procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
  // A system colour given as a class brush is passed as its index plus one, so that index 0
  // differs from no brush.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kDialogClass;
  // The class stays registered after the dialog closes, so a second dialog in the same process
  // finds it there and goes on.
  if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    error = "the settings dialog cannot be shown";
    return false;
  }
  const std::wstring title = std::wstring(programName.begin(), programName.end()) + L" settings";
  RECT rect{0, 0, state.px(290), state.px(dialogHeight(state.melodyOffered))};
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
  // Grows the rectangle by caption and borders, so that the inside keeps the size the controls are
  // laid out for.
  AdjustWindowRectEx(&rect, style, FALSE, WS_EX_DLGMODALFRAME);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  HWND dialog = CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, kDialogClass,
                                title.c_str(), style, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                                (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, owner,
                                nullptr, GetModuleHandleW(nullptr), &state);
  if (dialog == nullptr) {
    if (ownFont) DeleteObject(state.font);
    error = "the settings dialog cannot be shown";
    return false;
  }
  // Modal: the owner waits until the dialog is closed.
  if (owner != nullptr) EnableWindow(owner, FALSE);
  MSG message;
  // done is tested first, so once the window is destroyed the loop does not wait for another
  // message.
  while (!state.done && GetMessageW(&message, nullptr, 0, 0) > 0) {
    // Gives the plain window a dialog's keyboard: Tab moves between the controls and Escape
    // arrives as IDCANCEL. A message handled here must not be dispatched again.
    if (IsDialogMessageW(dialog, &message) != 0) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (owner != nullptr) {
    // The owner was disabled before the loop and would take no input if it were not enabled again
    // here.
    EnableWindow(owner, TRUE);
    SetForegroundWindow(owner);
  }
  if (ownFont) DeleteObject(state.font);
  if (state.saveFailed) {
    error = "the settings could not be saved in the registry";
    return false;
  }
  return true;
}

}  // namespace spin
