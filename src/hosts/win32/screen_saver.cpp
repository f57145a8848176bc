#include "hosts/win32/screen_saver.h"

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "hosts/capture/host_messages.h"
#include "hosts/capture/settings_reader.h"
#include "hosts/screen/scale_mode.h"
#include "hosts/win32/saver_arguments.h"
#include "hosts/win32/saver_choices.h"
#include "hosts/win32/saver_registry.h"
#include "hosts/win32/settings_dialog.h"
#include "hosts/win32/win32_host.h"

namespace spin {
namespace {

// The program's file as Windows started it: its name in lower case without
// folder and extension (the long name: Windows may start a saver by its
// short one), and whether it is a .scr.
struct ProgramFile {
  std::string name;
  bool screenSaver = false;
};

ProgramFile thisProgramFile() {
  wchar_t path[MAX_PATH] = {};
  wchar_t longPath[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (GetLongPathNameW(path, longPath, MAX_PATH) == 0) lstrcpynW(longPath, path, MAX_PATH);
  std::wstring file = longPath;
  if (const auto slash = file.find_last_of(L"\\/"); slash != std::wstring::npos) {
    file.erase(0, slash + 1);
  }
  std::string name;
  for (const wchar_t c : file) {
    name += c >= L'A' && c <= L'Z' ? static_cast<char>(c - L'A' + L'a') : static_cast<char>(c);
  }
  ProgramFile program;
  if (const auto dot = name.find_last_of('.'); dot != std::string::npos) {
    program.screenSaver = name.substr(dot) == ".scr";
    name.erase(dot);
  }
  program.name = name;
  return program;
}

// A line on standard error where there is one; a message box (as in the
// settings) for a screen saver started without a console.
int fail(const ProgramFile& program, HWND owner, const std::string& message) {
  HANDLE standardError = GetStdHandle(STD_ERROR_HANDLE);
  if (standardError != nullptr && standardError != INVALID_HANDLE_VALUE) {
    reportLine(program.name, message);
  } else {
    const std::string line = program.name + ": " + message;
    const std::wstring text(line.begin(), line.end());
    MessageBoxW(owner, text.c_str(), L"Screen saver", MB_OK | MB_ICONERROR);
  }
  return 1;
}

}  // namespace

std::optional<int> runAsScreenSaver(ProgramMain program, const ProgramAbout& about, int argc,
                                    char** argv, const SaverHostArguments& hostArguments) {
  const ProgramFile file = thisProgramFile();
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  SaverCall call;
  std::string error;
  if (!readSaverCall(arguments, file.screenSaver, call, error)) return fail(file, nullptr, error);
  const auto window = reinterpret_cast<HWND>(call.window);
  switch (call.mode) {
    case SaverCall::Mode::kProgram:
      return std::nullopt;
    case SaverCall::Mode::kPassword:
      return 0;
    case SaverCall::Mode::kSettings:
      if (window != nullptr && IsWindow(window) == 0) {
        return fail(file, nullptr,
                    "the settings' owner " + std::to_string(call.window) + " is not a window");
      }
      if (!runSettingsDialog(file.name, offersMelody(about), window, error))
        return fail(file, window, error);
      return 0;
    case SaverCall::Mode::kPreview:
      if (IsWindow(window) == 0) {
        return fail(
            file, nullptr,
            "the window to preview in, " + std::to_string(call.window) + ", is not a window");
      }
      break;
    case SaverCall::Mode::kFullScreen:
      break;
  }
  // Every set setting is checked, as before any other host opens.
  if (!checkEverySettingInEnvironment(error)) return fail(file, nullptr, error);
  // The program reads the saved choices as its options, then what followed
  // the host's own arguments.
  std::vector<std::string> programArguments{argc > 0 ? argv[0] : file.name};
  const SaverChoices choices = loadChoices(file.name);
  // The saved scale, unless --scale or the environment chooses one.
  const std::optional<ScaleMode> scale = chooseScaleMode(
      hostArguments.scale, scaleSettingOf(choices, std::getenv("SPIN_SCALE")), error);
  if (!scale) return fail(file, nullptr, error);
  for (std::string& option : optionsOf(choices, offersMelody(about))) {
    programArguments.push_back(std::move(option));
  }
  programArguments.insert(programArguments.end(), call.programArguments.begin(),
                          call.programArguments.end());
  const ScreenKind kind =
      call.mode == SaverCall::Mode::kPreview ? ScreenKind::kPreview : ScreenKind::kSaver;
  auto host = makeWin32Host(kind, window, *scale, std::move(programArguments), error);
  if (!host) return fail(file, nullptr, error);
  if (!hostArguments.keys.empty()) host->pressKeysAtStart(hostArguments.keys);
  return runOnHost(*host, program);
}

}  // namespace spin
